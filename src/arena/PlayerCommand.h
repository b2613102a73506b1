#pragma once
// What the player's controls say in one frame: the joystick's two axes, the buttons pressed in
// that frame and an upgrade card tapped.

#include <array>

namespace vd {

struct PlayerCommand {
    static constexpr int kAbilityButtons = 3;  // ability buttons on the arena screen
    static constexpr int kNoCard = -1;         // no upgrade card tapped

    float horizontal = 0.0f;  // joystick right, -1..1
    float vertical = 0.0f;    // joystick up, -1..1
    bool attack = false;      // the attack button went down
    std::array<bool, kAbilityButtons> abilities{};  // ability button k went down
    int card = kNoCard;       // upgrade card 0..2 tapped, or kNoCard
};

}  // namespace vd
