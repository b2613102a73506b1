#pragma once
// The menu's coin offer as the simulated player of a career takes it between two matches: a
// menu of its own (the menu controller with its advert wait, and the advert controller) in a
// world of its own, where the player taps the coin button (MenuController::GetMoreCoins with
// the menus' placement) and waits. A watched advert pays through the menu's own callback; one
// that fails to show pays nothing; when none becomes ready the player closes the wait after
// FlowPilot's patience, as at the match's offers. The advertising service is the caller's
// (Services::SetAdvertising), so --ads decides how it turns out.

#include <cstdint>

namespace vd {

class CareerMenuAdvert {
public:
    static constexpr int kFrameRate = 60;  // frames per second of game time at the menu

    struct Outcome {
        bool offered = false;       // the coin button was tapped
        std::int32_t coins = 0;     // coins the advert paid (0 unless watched)
        double seconds = 0.0;       // game seconds spent at the menu for it
    };

    // Opens the menu, taps the coin offer and waits for its outcome.
    static Outcome Watch();
};

}  // namespace vd
