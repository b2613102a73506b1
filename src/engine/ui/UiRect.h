#pragma once
// A rectangle in canvas units (reference pixels of a 1920×1080 canvas), y UP: min is the
// bottom-left corner, max the top-right, as RectTransform anchors count.

#include <glm/vec2.hpp>

namespace vd {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace vd
