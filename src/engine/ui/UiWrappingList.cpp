/*
 * Keeps a row of equal-width pages under a scroll view and moves each page by whole row lengths to
 * the copy of its slot nearest the view's centre. Init must run first, as it finds the scroll view
 * and lifts its movement limits; until then LateUpdate and Wrap do nothing. Pages keep their child
 * order, which decides their slots.
 */
#include "engine/ui/UiWrappingList.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScrollView.h"

namespace vd {
namespace {

RectTransform* ViewOf(UiScrollView& s) {
    if (RectTransform* v = s.viewport.get()) return v;
    return s.GetComponent<RectTransform>();
}

}  // namespace

void UiWrappingList::Init() {
    scroll_ = GetComponent<UiScrollView>();
    if (UiScrollView* s = scroll_.get()) s->movement = UiScrollView::Movement::Unrestricted;
    Wrap();
}

int UiWrappingList::pageCount() const {
    UiScrollView* s = scroll_.get();
    RectTransform* content = s ? s->content.get() : nullptr;
    return content ? content->gameObject().transform().childCount() : 0;
}

void UiWrappingList::LateUpdate() {
    if (scroll_) Wrap();
}

void UiWrappingList::Wrap() {
    UiScrollView* s = scroll_.get();
    if (!s) return;
    RectTransform* content = s->content.get();
    RectTransform* view = ViewOf(*s);
    if (!content || !view) return;
    const int n = pageCount();
    const float pageWidth = view->localRect().width();
    // Also keeps the division by the row length below away from zero.
    if (n == 0 || pageWidth <= 0.0f) return;
    // The content is a row of n pages from the view's left edge (its pivot on that edge).
    const glm::vec2 at = content->anchoredPosition;
    content->anchorMin = {0.0f, 0.0f};
    content->anchorMax = {0.0f, 1.0f};
    content->pivot = {0.0f, 0.5f};
    content->sizeDelta = {pageWidth * static_cast<float>(n), 0.0f};
    // Puts the scroll position read above back, so resizing the content does not scroll it.
    content->anchoredPosition = at;
    const float row = pageWidth * static_cast<float>(n);
    // Where the view's centre falls along the row.
    const float viewCenter = view->localRect().width() * 0.5f - content->anchoredPosition.x;
    int i = 0;
    for (Transform* child : content->gameObject().transform().children()) {
        auto* page = child->gameObject().GetComponent<RectTransform>();
        if (!page) {
            // A child without a rectangle still uses up a slot, in step with pageCount, which
            // counts children.
            ++i;
            continue;
        }
        const float home = (static_cast<float>(i) + 0.5f) * pageWidth;
        // Three pages 100 wide with the content at 0: the centre is 50, page 2's home is 250, and
        // -200 / 300 rounds to -1, so it lands at -50, just left of page 0.
        const float laps = std::round((viewCenter - home) / row);
        page->anchorMin = {0.0f, 0.0f};
        page->anchorMax = {0.0f, 1.0f};
        page->pivot = {0.5f, 0.5f};
        page->sizeDelta = {pageWidth, 0.0f};
        page->anchoredPosition = {home + laps * row, 0.0f};
        ++i;
    }
}

}  // namespace vd
