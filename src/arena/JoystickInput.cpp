/*
 * Copies the current joystick axes and button presses from Input into the command it is given,
 * without using the controller argument.
 */
#include "arena/JoystickInput.h"

#include <cstddef>

#include "core/Input.h"

namespace vd {

void JoystickInput::Read(const PlayerController& control, PlayerCommand& command) {
    (void)control;
    command.horizontal = Input::Horizontal();
    command.vertical = Input::Vertical();
    command.attack = Input::ButtonDown(Input::Button::Attack);
    // The order fixes the mapping: index 0 reports Ability1 and index 2 reports Ability3.
    constexpr Input::Button kAbilityButtons[PlayerCommand::kAbilityButtons] = {
        Input::Button::Ability1, Input::Button::Ability2, Input::Button::Ability3};
    for (int k = 0; k < PlayerCommand::kAbilityButtons; ++k) {
        command.abilities[static_cast<std::size_t>(k)] = Input::ButtonDown(kAbilityButtons[k]);
    }
}

}  // namespace vd
