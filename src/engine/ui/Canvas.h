#pragma once
// The root of a UI tree. A screen canvas covers the window: its canvas units are the pixels of
// the 1920×1080 reference resolution scaled by the smaller of the two factors (window width ÷
// 1920, window height ÷ 1080), so nothing leaves a tall phone or a 4:3 window; the canvas is
// then as wide and as tall as the window is in those units. A world canvas (name plates,
// floating numbers) is as big as its own RectTransform's sizeDelta and is placed, facing the
// camera, with its pivot on the main camera's projection of a world point; it hides while the
// point is behind the camera.
//
// A canvas draws when its object is active. Canvases draw in ascending sortOrder (ties: the
// one created first draws first) and the pointer reaches the top-most one first.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace vd {

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;

    enum class RenderMode { ScreenSpace = 0, WorldSpace = 1 };

    RenderMode renderMode = RenderMode::ScreenSpace;
    int sortOrder = 0;
    glm::vec2 referenceResolution{kReferenceWidth, kReferenceHeight};

    // World canvases: the point the pivot sits on, or `follow`'s position plus `followOffset`
    // when `follow` is set.
    glm::vec3 worldPosition{0.0f};
    Ref<GameObject> follow;
    glm::vec3 followOffset{0.0f};
    // World units from the camera at which a world canvas shows at its size; nearer it grows,
    // farther it shrinks. 0: always its size.
    float referenceDistance = 0.0f;
    // World canvases: a band along the window's top, in screen-canvas units, that the canvas
    // keeps out of (a HUD's top bar). A canvas reaching into it slides down below it; one that
    // would have to slide more than its own height hides (its point is under the band or above
    // the window). 0: no band.
    float keepBelowTop = 0.0f;
    // World canvases: screen elements (a HUD's buttons, its kill feed rows) whose rectangles of
    // the same layout the canvas keeps out of by the band's rule: one it would overlap pushes it
    // down below it, and it hides once it would have to slide more than its own height in all.
    // An element not laid out (inactive, or on a hidden canvas) takes no room.
    std::vector<Ref<RectTransform>> keepClearOf;

    void Awake() override;
    void OnDestroy() override;

    // Canvas units → window pixels, from the last layout.
    float scaleFactor() const { return scaleFactor_; }
    // False while a world canvas's point is behind the camera (or there is no camera).
    bool visible() const { return visible_; }
    // What this canvas drew in the last UiSystem::BuildDrawLists.
    const UiDrawList& drawList() const { return drawList_; }

private:
    friend class UiSystem;
    float scaleFactor_ = 1.0f;
    bool visible_ = true;
    std::uint64_t order_ = 0;  // creation order, for ties of sortOrder
    UiDrawList drawList_;
};

}  // namespace vd
