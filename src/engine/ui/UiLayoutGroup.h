#pragma once
// Lays out its object's active children in a row (Horizontal), a column (Vertical) or a grid
// of equal cells (Grid), from the top-left corner inside the padding, in child order. It drives
// the children's RectTransforms (anchors at the top-left, offsets from it); with fitContent
// its own size along the main axis (both axes for a grid) follows what the children need,
// which is what a scroll view's content wants.

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/ui/UiRect.h"

namespace vd {

class RectTransform;

struct UiPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class UiLayoutGroup : public Component {
public:
    enum class Kind { Horizontal = 0, Vertical = 1, Grid = 2 };
    enum class Align { Start = 0, Center = 1, End = 2 };  // across the main axis

    Kind kind = Kind::Vertical;
    UiPadding padding;
    float spacing = 0.0f;             // between children (grid: between columns)
    float lineSpacing = 0.0f;         // grid: between rows
    glm::vec2 cellSize{100.0f, 100.0f};  // grid cells
    int columns = 0;                  // grid: cells per row; 0: as many as fit the width
    Align childAlignment = Align::Start;
    bool controlChildSize = false;    // rows/columns: children span the cross axis
    bool fitContent = false;

    // The size the children need (padding included), canvas units. `ownSize` gives the width
    // a grid fills when columns is 0.
    glm::vec2 ContentSize(glm::vec2 ownSize) const;
    // Places the children inside a rectangle of `ownSize`.
    void Arrange(glm::vec2 ownSize) const;

private:
    int ColumnsFor(float width) const;
};

}  // namespace vd
