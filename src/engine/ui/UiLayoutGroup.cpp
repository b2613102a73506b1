/*
 * Sizes and positions the active children of a layout group. ContentSize adds up what they need
 * and Arrange places them; both walk the children through ForEachChild and get grid columns from
 * ColumnsFor, so measuring and placing agree on which children count and where rows break.
 * Positions are counted downwards from the top-left corner and turned into y-up offsets in
 * PlaceChild.
 */
#include "engine/ui/UiLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace vd {
namespace {

// The active children that carry a RectTransform, in order.
template <typename F>
void ForEachChild(const GameObject& object, F&& f) {
    for (Transform* child : object.transform().children()) {
        GameObject& go = child->gameObject();
        if (!go.activeSelf()) continue;
        if (auto* rt = go.GetComponent<RectTransform>()) f(*rt);
    }
}

// `free` is negative when the child is larger than the room: at -20, Center gives -10, so it
// sticks out equally on both sides.
float AlignOffset(UiLayoutGroup::Align a, float free) {
    switch (a) {
        case UiLayoutGroup::Align::Start:
            return 0.0f;
        case UiLayoutGroup::Align::Center:
            return free * 0.5f;
        case UiLayoutGroup::Align::End:
            return free;
    }
    return 0.0f;
}

// Puts a child's top-left corner at (x, y) below and right of the parent's top-left corner.
void PlaceChild(RectTransform& rt, float x, float y, glm::vec2 size) {
    rt.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    // Offsets count up from the top edge, hence the minus signs: x 10, y 20 and size 100 x 30 give
    // (10, -50) to (110, -20).
    rt.SetOffsets({x, -y - size.y}, {x + size.x, -y});
}

}  // namespace

int UiLayoutGroup::ColumnsFor(float width) const {
    if (columns > 0) return columns;
    const float avail = width - padding.left - padding.right;
    // The last column has no gap after it, so one spacing is added before dividing: 320 wide with
    // cells of 100 and gaps of 10 is 330 / 110, exactly 3.
    const int fit = static_cast<int>(std::floor((avail + spacing) / (cellSize.x + spacing)));
    // A width too small for one cell still gets one column, which also keeps the divisions by the
    // column count valid.
    return std::max(1, fit);
}

glm::vec2 UiLayoutGroup::ContentSize(glm::vec2 ownSize) const {
    float main = 0.0f;
    float cross = 0.0f;
    int count = 0;
    ForEachChild(gameObject(), [&](RectTransform& rt) {
        const glm::vec2 s = rt.sizeDelta;
        if (kind == Kind::Vertical) {
            main += s.y;
            cross = std::max(cross, s.x);
        } else {
            main += s.x;
            cross = std::max(cross, s.y);
        }
        ++count;
    });
    const float gaps = count > 1 ? spacing * static_cast<float>(count - 1) : 0.0f;
    const float padX = padding.left + padding.right;
    const float padY = padding.top + padding.bottom;
    switch (kind) {
        case Kind::Vertical:
            return {cross + padX, main + gaps + padY};
        case Kind::Horizontal:
            return {main + gaps + padX, cross + padY};
        case Kind::Grid: {
            const int cols = ColumnsFor(ownSize.x);
            // Rounds up, so a part-filled row counts: 7 children in 3 columns make 9 / 3 = 3 rows,
            // and no children make 0.
            const int rows = (count + cols - 1) / cols;
            // A grid with fewer children than columns is only as wide as the cells it uses.
            const int usedCols = std::min(cols, count);
            const float w = static_cast<float>(usedCols) * cellSize.x +
                            static_cast<float>(std::max(0, usedCols - 1)) * spacing;
            const float h = static_cast<float>(rows) * cellSize.y +
                            static_cast<float>(std::max(0, rows - 1)) * lineSpacing;
            return {w + padX, h + padY};
        }
    }
    return {0.0f, 0.0f};
}

void UiLayoutGroup::Arrange(glm::vec2 ownSize) const {
    const float availW = ownSize.x - padding.left - padding.right;
    const float availH = ownSize.y - padding.top - padding.bottom;
    if (kind == Kind::Grid) {
        const int cols = ColumnsFor(ownSize.x);
        int i = 0;
        ForEachChild(gameObject(), [&](RectTransform& rt) {
            const int col = i % cols;
            const int row = i / cols;
            PlaceChild(rt, padding.left + static_cast<float>(col) * (cellSize.x + spacing),
                       padding.top + static_cast<float>(row) * (cellSize.y + lineSpacing), cellSize);
            ++i;
        });
        return;
    }
    float pos = kind == Kind::Vertical ? padding.top : padding.left;
    ForEachChild(gameObject(), [&](RectTransform& rt) {
        // A copy, so stretching the cross axis below leaves the child's main-axis size as it asked
        // for it.
        glm::vec2 size = rt.sizeDelta;
        if (kind == Kind::Vertical) {
            if (controlChildSize) size.x = availW;
            PlaceChild(rt, padding.left + AlignOffset(childAlignment, availW - size.x), pos, size);
            pos += size.y + spacing;
        } else {
            if (controlChildSize) size.y = availH;
            PlaceChild(rt, pos, padding.top + AlignOffset(childAlignment, availH - size.y), size);
            pos += size.x + spacing;
        }
    });
}

}  // namespace vd
