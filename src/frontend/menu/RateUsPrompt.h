#pragma once
// Puts the rate-us prompt into an arena scene: its pop-up (five stars, the warning, rate and
// not-now buttons) on a canvas of its own, hidden, and the rank-up window's hooks that show it
// as the window closes when it is due. Paths: RateUs/Panel/Stars/Star1..Star5, RateUs/Panel/Rate,
// RateUs/Panel/Close.

namespace vd {

class RankUpController;
class RateUsController;
class World;

class RateUsPrompt {
public:
    static constexpr const char* kRoot = "RateUs";

    // Builds the prompt and wires `rankUp` to it; returns the prompt's controller.
    static RateUsController* Attach(World& world, RankUpController& rankUp);
};

}  // namespace vd
