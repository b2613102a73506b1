#pragma once
// What floats in the arena, drawn on world-space canvases from the values the game keeps: a
// name plate per fighter (its PlayerUi: the nick in the record's colour over a health bar whose
// length is the health left), the floating damage, heal and miss numbers in flight, the timer
// over an empty rune spot (RuneIndicator), the bar over a chest (ChestIndicator) and each
// vendor's name (NpcUi).
//
//   "WorldHud" > "Plate<i>" (world canvas) > "Nick", "Health" > "Fill"
//             > "Number<i>" (world canvas) > "Text"
//             > "RuneTimer<i>" (world canvas) > "Text";  "ChestBar<i>" > "Fill"
//             > "VendorName<i>" (world canvas) > "Text"
//
// Every one of them keeps out of the band of the HUD's top bar and the screen elements it is
// given (the top bar itself, the pause button, the kill feed's rows): it slides down below them,
// and hides when it would have to slide more than its own height (Canvas::keepBelowTop,
// Canvas::keepClearOf).
//
// Plates and numbers are pooled: created as fighters and numbers first need them, then reused.
// Nothing is done in a world no view draws (World::viewed): the canvases are only drawn.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/vec2.hpp>

namespace vd {

class Canvas;
class GameObject;
class ChestIndicator;
class NpcUi;
class PlayerUi;
class RectTransform;
class RuneIndicator;
class UIText;
class UiImage;

class WorldHud : public Component {
public:
    static constexpr const char* kName = "WorldHud";
    static constexpr float kRescanSeconds = 0.25f;  // how often new fighters are looked for

    // Places the world HUD in `world` (a root object); its canvases keep clear of `taken`.
    static WorldHud* Place(class World& world, std::vector<Ref<RectTransform>> taken = {});

    void LateUpdate() override;

private:
    struct Plate {
        Ref<Canvas> canvas;
        Ref<UIText> nick;
        Ref<UiImage> fill;
    };
    struct Number {
        Ref<Canvas> canvas;
        Ref<UIText> text;
    };

    void Rescan();
    // A world canvas of this HUD, keeping out of the top bar and the taken rectangles.
    Canvas* AnchoredCanvas(const std::string& name, glm::vec2 size);
    Plate MakePlate(int index);
    Number MakeNumber(int index);

    Number MakeTimer(int index);
    Plate MakeChestBar(int index);
    Number MakeVendorName(int index);

    std::vector<Ref<PlayerUi>> fighters_;
    std::vector<Ref<RuneIndicator>> runes_;
    std::vector<Ref<ChestIndicator>> chests_;
    std::vector<Ref<NpcUi>> vendors_;
    std::vector<Plate> plates_;
    std::vector<Number> numbers_;
    std::vector<Number> timers_;
    std::vector<Plate> chestBars_;
    std::vector<Number> vendorNames_;
    std::vector<Ref<RectTransform>> taken_;
    float nextScan_ = 0.0f;
    std::uint64_t scannedVersion_ = 0;  // World::componentsVersion() at the last walk (0: none yet)
};

}  // namespace vd
