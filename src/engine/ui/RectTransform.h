#pragma once
// Where a UI element sits inside its parent's rectangle (every UI object carries one, next to
// its Transform). Anchors are fractions of the parent's rectangle (0, 0 bottom-left, 1, 1
// top-right); where the anchors are apart the element stretches with the parent. The pivot is
// the point of the element (0..1 of its own size) that anchoredPosition places and that scale
// (the Transform's localScale x, y) shrinks towards. All lengths are canvas units: pixels of
// the 1920×1080 reference canvas.
//
//   rect.min = parent.min + anchorMin × parent.size + offsetMin
//   rect.max = parent.min + anchorMax × parent.size + offsetMax
//   offsetMin = anchoredPosition − sizeDelta × pivot, offsetMax = anchoredPosition + sizeDelta × (1 − pivot)
//
// Objects of a UI tree without a RectTransform fill their parent. The layout pass (UiSystem)
// writes the computed rectangles; read them after a layout (every frame, or UiSystem::Layout).

#include <cstddef>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace vd {

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};  // from the anchors' reference point to the pivot
    glm::vec2 sizeDelta{100.0f, 100.0f};  // the size beyond what the anchors span

    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    // Sets the corners' offsets from the anchors, keeping the pivot.
    void SetOffsets(glm::vec2 min, glm::vec2 max);
    // Anchors min/max at once.
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent, inset by `inset` on every side.
    void Stretch(float inset = 0.0f);
    // A fixed-size box at one anchor point: anchors and pivot at `anchor`, the given position and size.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    // Computed by the layout pass.
    // The rectangle in the parent's local frame, before this element's own scale.
    const UiRect& localRect() const { return localRect_; }
    // The rectangle on its canvas (canvas units, y up), with every scale applied.
    const UiRect& canvasRect() const { return canvasRect_; }
    // The rectangle in window pixels (y down).
    const UiPixelRect& screenRect() const { return screenRect_; }
    // Canvas units → window pixels along each axis for this element (canvas scale × the
    // element's and its parents' scales).
    glm::vec2 pixelScale() const { return pixelScale_; }

private:
    friend class UiSystem;
    UiRect localRect_;
    UiRect canvasRect_;
    UiPixelRect screenRect_;
    glm::vec2 pixelScale_{1.0f};
    std::uint64_t laidOutIn_ = 0;  // the layout count that last placed it
    std::size_t elementIndex_ = 0;  // its entry in UiSystem::elements() then
};

}  // namespace vd
