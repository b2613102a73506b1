#pragma once
// Tab headers over a horizontally scrolling view: each frame the header whose range holds the
// content's scroll distance is gold and the others white (only the first three headers can
// light up), and SwitchTab glides the content to a tab's position. The headers are this
// object's children, in tab order, each with a text.

#include <vector>

#include "core/Numbers.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/UiScrollView.h"

namespace vd {

class ScrollTabs : public Component {
public:
    static constexpr int kHighlightedTabs = 3;
    static constexpr float kGlide = 0.2f;         // of the remaining distance per frame
    static constexpr float kArrivedDistance = 1.0f;  // canvas units

    Ref<UiScrollView> scrollView;
    std::vector<Range> ranges;  // one per tab
    bool isScrolling = false;

    void Update() override;
    // A tab button's action: glides the content's x to −position.
    void SwitchTab(float position);

private:
    Sequence Glide(float position);
};

}  // namespace vd
