#pragma once
// The rank-up window's controller on the result screen: opens the window for the rank just
// reached and, as it closes, offers the rate-us prompt when the prompt's own rule says so.
//
// The controller's object holds the window; both are shown through their active flags.

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class RankUpWindow;

class RankUpController : public Component {
public:
    Ref<vd::RankUpWindow> rankUpWindow;
    // The rate-us prompt: whether it shows as the window closes, and showing it. Set by the
    // scene that carries a prompt; unset parts are skipped (no prompt).
    std::function<bool()> shouldDisplayRateUs;
    std::function<void()> showRateUs;

    // Fills the window for the current rank (with the new items when the rank has any) and
    // shows it.
    void Show();
    // The window's button: the rate-us prompt if due, then hides.
    void Close();
    bool IsShown() const;
};

}  // namespace vd
