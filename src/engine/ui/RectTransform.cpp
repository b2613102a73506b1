/*
 * Converts edge offsets or a fixed box into anchors, pivot, position and size.
 */
#include "engine/ui/RectTransform.h"

namespace vd {

void RectTransform::SetOffsets(glm::vec2 min, glm::vec2 max) {
    sizeDelta = max - min;
    anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::Stretch(float inset) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    // The max offset is added to the parent's top-right corner, hence negative: inset 10 gives
    // sizeDelta -20.
    SetOffsets(glm::vec2(inset), glm::vec2(-inset));
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

}  // namespace vd
