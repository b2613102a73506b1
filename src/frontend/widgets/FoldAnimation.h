#pragma once
// A panel that folds out downwards and back, timed by the animator on its object: while the
// `show` state plays the panel grows from its top edge to its full height (eased), while the
// `hide` state plays it shrinks back, and once folded it is deactivated, so it takes no
// presses. Any other state counts as folded. The panel's RectTransform pivot should sit on its
// top edge.

#include <string>

#include "engine/Component.h"

namespace vd {

class FoldAnimation : public Component {
public:
    std::string show = "StatListShow";
    std::string hide = "StatListHide";

    // Shows the panel and plays the fold-out, or plays the fold-back (the panel hides at its end).
    void Fold(bool open);
    // 0 folded .. 1 open, as last shown.
    float openness() const { return openness_; }

    void LateUpdate() override;

private:
    float openness_ = 0.0f;
    std::string pending_;  // the state to play at the next LateUpdate
    float pendingFrom_ = 0.0f;
};

}  // namespace vd
