#pragma once
// Builds the menus' UI objects: nodes placed by their top-left corner in canvas units (y down
// from the parent's top, as a layout reads), images, labels translated from their keys, texts
// the screens fill, buttons with a label or an icon, bars and pop-up frames. Colours and text
// sizes of the menus live here, in one place.

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UIText.h"

namespace vd {

class GameObject;
class UiButton;
class UiImage;
class World;

struct MenuLook {
    static constexpr glm::vec4 kBackground{0.07f, 0.08f, 0.11f, 1.0f};
    static constexpr glm::vec4 kPanel{0.15f, 0.17f, 0.23f, 0.96f};
    static constexpr glm::vec4 kBar{0.05f, 0.06f, 0.08f, 0.92f};
    static constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.7f};
    static constexpr glm::vec4 kButton{0.22f, 0.47f, 0.85f, 1.0f};
    static constexpr glm::vec4 kPlay{0.95f, 0.55f, 0.12f, 1.0f};
    static constexpr glm::vec4 kSecondary{0.27f, 0.30f, 0.38f, 1.0f};
    static constexpr glm::vec4 kBuy{0.22f, 0.62f, 0.28f, 1.0f};
    static constexpr glm::vec4 kTrack{0.28f, 0.30f, 0.36f, 1.0f};
    static constexpr glm::vec4 kGold{0.96f, 0.78f, 0.2f, 1.0f};
    static constexpr glm::vec4 kText{0.95f, 0.96f, 0.98f, 1.0f};
    static constexpr glm::vec4 kMuted{0.72f, 0.75f, 0.82f, 1.0f};
    static constexpr glm::vec4 kBadge{0.86f, 0.2f, 0.2f, 1.0f};
    static constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};

    // The panels' sprite is drawn nine-sliced: corners this big (canvas units) whatever the
    // panel's size, so its round corners and rim keep their shape on a wide panel or a thin bar
    // (a smaller element rounds off at half its height) and its middle is one cheap colour.
    static constexpr const char* kPanelSprite = "ui/panel";
    static constexpr float kPanelCorner = 48.0f;

    static constexpr float kTitle = 60.0f;
    static constexpr float kButtonText = 44.0f;
    static constexpr float kBody = 34.0f;
    static constexpr float kSmall = 28.0f;  // the smallest text anywhere
    static constexpr float kNumber = 48.0f;
    static constexpr float kTouch = 140.0f;  // height of a main touch target
};

class MenuUiBuilder {
public:
    explicit MenuUiBuilder(World& world) : world_(world) {}

    World& world() const { return world_; }

    GameObject* Node(const std::string& name, GameObject* parent);
    // A node whose top-left corner sits `at` right of and below its parent's top-left.
    GameObject* At(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size);
    // A node centred in its parent, moved by `offset` (y down).
    GameObject* Centered(const std::string& name, GameObject* parent, glm::vec2 offset, glm::vec2 size);
    // A node filling its parent, inset on every side.
    GameObject* Fill(const std::string& name, GameObject* parent, float inset = 0.0f);

    // An image; the panels' sprite (MenuLook::kPanelSprite) comes nine-sliced.
    UiImage* Image(GameObject* go, const glm::vec4& color, const std::string& sprite = "", bool raycast = false);
    // A fixed text translated from `key` (with tokens) when it starts.
    UIText* Label(GameObject* go, const std::string& key, float size, UIText::HAlign align = UIText::HAlign::Center,
                  const std::vector<std::string>& tokens = {});
    // A text the screens fill while they run.
    UIText* Text(GameObject* go, float size, UIText::HAlign align = UIText::HAlign::Center);
    // A button with a translated label (or none when `key` is empty).
    UiButton* Button(GameObject* go, const std::string& key, const glm::vec4& color, std::function<void()> onClick,
                     float textSize = MenuLook::kButtonText);
    // A square button showing an icon.
    UiButton* IconButton(GameObject* go, const std::string& icon, const glm::vec4& color, std::function<void()> onClick);
    // The round back button at the top-left of a full screen.
    UiButton* BackButton(GameObject* screen, std::function<void()> onClick);
    // A horizontal bar: a track with a fill image, returned.
    UiImage* Bar(GameObject* go, const glm::vec4& fill);
    // A pop-up: a dimmed full-screen backdrop that takes every pointer, with a centred panel;
    // while it is open the keyboard and gamepad focus stays in it (UiFocusScope).
    // Returns the panel; the pop-up object is the panel's parent.
    GameObject* PopUp(const std::string& name, GameObject* parent, glm::vec2 size);

private:
    World& world_;
};

}  // namespace vd
