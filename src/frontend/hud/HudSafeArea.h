#pragma once
// On the HUD's root: keeps the HUD's screen panels inside the display's safe area (what a notch,
// rounded corners or a home bar leave free), as the menus' SafeAreaController keeps theirs. Each
// panel keeps the anchors it was built with, counted within the safe area instead of the whole
// screen, so its margins hold from the safe area's edges and, with no cut-outs, nothing moves.
// A panel given to it lies on the whole screen's rectangle: the root's own child, or the child of
// a full-screen cover (a modal's dim, the cards' dim, the loading panel); the covers themselves
// are not given to it and go on covering the whole screen. It applies when it starts and whenever
// the window's size or safe area changes, to shown and hidden panels alike.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace vd {

class HudSafeArea : public Component {
public:
    // Keeps `panel` inside the safe area from now on, with the anchors it has now.
    void Add(RectTransform& panel);

    void Start() override;
    void Update() override;
    void Apply();

private:
    struct Fitted {
        Ref<RectTransform> panel;
        glm::vec2 anchorMin{0.0f};  // as built, on the whole screen
        glm::vec2 anchorMax{0.0f};
    };
    std::vector<Fitted> fitted_;
    bool applied_ = false;
    glm::ivec2 appliedScreen_{0};
    UiPixelRect appliedArea_;
};

}  // namespace vd
