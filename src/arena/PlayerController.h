#pragma once
// Turns the arena screen's controls into actions of the player's fighter: the joystick steers
// (in world axes: stick up is +z, right is +x, always at the fighter's full speed), the attack
// button swings and the three ability buttons cast. It also keeps the ability buttons' icons
// and cooldown overlays up to date. The camera and the upgrade picker find the fighter here.
//
// The controls come from a PlayerInput source read once per frame; the on-screen buttons may
// also call Attack() and UseAbility() directly. Upgrade card taps are passed to the upgrade
// picker. Rhythms: Start finds the fighter, Update reads the controls and refreshes the
// overlays, FixedUpdate steers.

#include <array>
#include <memory>
#include <string>

#include "arena/PlayerCommand.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class Player;
class PlayerInput;
class SessionUpgrades;

class PlayerController : public Component {
public:
    static constexpr int kSlots = PlayerCommand::kAbilityButtons;  // ability buttons

    // One ability button with its icon and cooldown overlay, as values the UI draws.
    struct AbilityButton {
        bool shown = false;         // hidden until the slot's ability is gained; never hidden again
        bool interactable = false;  // accepts taps only while the cooldown is over
        std::string icon;           // sprite of the slot's ability; empty while hidden
        float cooldownFill = 1.0f;  // overlay fill 0..1: the share of the cooldown left (1 for an empty slot)
    };

    // ---- scene-set ----
    std::array<AbilityButton, kSlots> abilityButtons;  // slot k shows the fighter's ability k, in order of gain
    bool wasOverUi = false;                            // kept for the UI; no rule reads it
    std::shared_ptr<PlayerInput> input;                // where the stick and buttons come from; none: idle
    Ref<SessionUpgrades> upgradePicker;                // receives upgrade card taps; may be empty
    Ref<vd::Player> Player;                            // the player's fighter

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Sets the fighter and refreshes the ability buttons.
    void SetPlayer(vd::Player* player);
    // Refreshes the ability buttons (after the fighter gained an ability).
    void NewAbilityNotify();
    // The attack button.
    void Attack();
    // Ability button `index` 0..2 (taps are taken only while the button is interactable).
    void UseAbility(int index);
    // An upgrade card tapped on screen (0..2): taken while the picker shows, as a card the
    // input reports.
    void TapCard(int card);

    // The controls read this frame.
    const PlayerCommand& command() const { return command_; }

private:
    bool CanAct() const;
    // Passes an upgrade card tap to the picker (and reports what it gave).
    void SubmitCard(SessionUpgrades& picker, int card);

    PlayerCommand command_;  // the last frame's controls
};

}  // namespace vd
