#pragma once
// A source of the player's controls. The arena's player control asks it once per frame what
// the stick and the buttons say: the desktop feeds it from the window's input, the simulator
// from an autopilot (or leaves the fighter idle). A source sees only what the player sees.

#include "arena/PlayerCommand.h"

namespace vd {

class PlayerController;

class PlayerInput {
public:
    virtual ~PlayerInput() = default;
    // Fills `command` (already reset to "nothing pressed") for this frame.
    virtual void Read(const PlayerController& control, PlayerCommand& command) = 0;
};

}  // namespace vd
