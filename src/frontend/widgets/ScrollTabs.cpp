/*
 * Colours a row of tab headers by how far the scroll content has moved, and glides that content to
 * a chosen tab. SwitchTab starts Glide as a sequence that moves the content one step per frame;
 * Update reads the same position, so the headers also recolour during a glide.
 */
#include "frontend/widgets/ScrollTabs.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/UIText.h"

namespace vd {
namespace {

const glm::vec4 kGold{237.0f / 255.0f, 187.0f / 255.0f, 25.0f / 255.0f, 1.0f};
const glm::vec4 kWhite{1.0f};

}  // namespace

void ScrollTabs::Update() {
    const UiScrollView* view = scrollView.get();
    const RectTransform* content = view ? view->content.get() : nullptr;
    if (!content) return;
    const float x = std::abs(content->anchoredPosition.x);
    int i = 0;
    for (Transform* child : transform().children()) {
        UIText* text = child->gameObject().GetComponentInChildren<UIText>(true);
        if (text) {
            const bool lit = i < kHighlightedTabs && i < static_cast<int>(ranges.size()) &&
                             InRange(x, ranges[static_cast<size_t>(i)]);
            text->color = lit ? kGold : kWhite;
        }
        // Children without a text are counted too, which keeps i in step with ranges.
        ++i;
    }
}

void ScrollTabs::SwitchTab(float position) {
    if (isScrolling) return;
    StartSequence(Glide(position));
}

Sequence ScrollTabs::Glide(float position) {
    isScrolling = true;
    while (true) {
        UiScrollView* view = scrollView.get();
        RectTransform* content = view ? view->content.get() : nullptr;
        if (!content || std::abs(std::abs(content->anchoredPosition.x) - std::abs(position)) <= kArrivedDistance) break;
        const glm::vec2 target{-position, 0.0f};
        // A fifth of the rest per frame (100 units left, then 80, then 64) only approaches the
        // target, so the loop ends by kArrivedDistance.
        content->anchoredPosition += (target - content->anchoredPosition) * kGlide;
        co_await NextFrame();
    }
    isScrolling = false;
}

}  // namespace vd
