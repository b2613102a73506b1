#pragma once
// The human's controls as the platform reports them: the on-screen joystick's axes and the
// attack and ability buttons of core Input (fed by keyboard, mouse, touch or gamepad).

#include "arena/PlayerInput.h"

namespace vd {

class JoystickInput final : public PlayerInput {
public:
    void Read(const PlayerController& control, PlayerCommand& command) override;
};

}  // namespace vd
