#include "frontend/hud/PanelMotion.h"

#include <algorithm>

namespace vd {

PanelMotion::Look PanelMotion::Advance(bool shown, float dt) {
    const bool wasClosed = progress_ <= 0.0f;
    const float step = std::max(dt, 0.0f) / kSeconds;
    progress_ = std::clamp(progress_ + (shown ? step : -step), 0.0f, 1.0f);
    // whole frames of motion end exactly where they should (sums of 1/60 s drift)
    constexpr float kSettle = 1e-4f;
    if (progress_ > 1.0f - kSettle) progress_ = 1.0f;
    if (progress_ < kSettle) progress_ = 0.0f;
    // a panel shown again while it fades away comes back from where it is
    if (shown && progress_ <= 0.0f) progress_ = std::min(1.0f, step);

    Look look;
    look.drawn = shown || progress_ > 0.0f;
    look.interactive = shown;
    look.opened = shown && wasClosed;
    // ease out: quick at first, settling at the end
    const float eased = 1.0f - (1.0f - progress_) * (1.0f - progress_);
    look.alpha = shown && eased <= 0.0f ? 0.0f : eased;
    look.slide = kSlide * (1.0f - eased);
    return look;
}

}  // namespace vd
