/*
 * Turns each frame's controls into calls on the fighter and mirrors its ability slots into button
 * values. Update refreshes the cooldowns, reads the input into command_ and acts on buttons and
 * cards at once; the stick axes stay in command_ until FixedUpdate steers with them. Attacks,
 * casts and steering pass through CanAct, while card taps depend only on the picker being shown.
 * Icons are copied only in NewAbilityNotify, so it has to run again after the fighter's ability
 * list changes.
 */
#include "arena/PlayerController.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <limits>

#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "arena/PlayerInput.h"
#include "combat/Ability.h"
#include "combat/SessionPerk.h"
#include "combat/SessionUpgrades.h"
#include "core/EnumHelper.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"

namespace vd {

namespace {
// A cooldown fill counts as over below the smallest positive float.
bool IsOver(float fill) { return std::fabs(fill) < std::numeric_limits<float>::denorm_min(); }
}  // namespace

void PlayerController::Start() {
    // A fighter set before Start is kept; the tag lookup only fills an empty reference.
    if (!Player) {
        if (GameObject* tagged = world().FindWithTag(vd::Player::kPlayerTag)) Player = tagged->GetComponent<vd::Player>();
    }
    NewAbilityNotify();
}

void PlayerController::SetPlayer(vd::Player* player) {
    Player = player;
    NewAbilityNotify();
}

void PlayerController::NewAbilityNotify() {
    const vd::Player* fighter = Player.get();
    if (!fighter) return;
    for (int k = 0; k < kSlots; ++k) {
        if (k >= static_cast<int>(fighter->Abilities.size())) break;
        const Ability* ability = fighter->Abilities[static_cast<size_t>(k)].get();
        // An empty slot is skipped without resetting its button, so an icon shown earlier stays.
        if (!ability) continue;
        AbilityButton& button = abilityButtons[static_cast<size_t>(k)];
        button.icon = ability->icon;
        button.shown = true;
    }
}

void PlayerController::Update() {
    // the cooldown overlays first: a tap counts only on a button that shows it is ready
    const vd::Player* fighter = Player.get();
    for (int k = 0; k < kSlots; ++k) {
        AbilityButton& button = abilityButtons[static_cast<size_t>(k)];
        const float c = fighter ? fighter->AbilityCooldown(k) : 1.0f;
        button.cooldownFill = c;
        // Only a fill of exactly 0 passes, because no other float is smaller in size than the
        // smallest denormal; a fill of 0.001 still blocks the tap.
        button.interactable = IsOver(c);
    }

    // Reset first, so that without an input source the stick reads as centred and no button press
    // carries over from the previous frame.
    command_ = PlayerCommand{};
    if (input) input->Read(*this, command_);
    if (command_.attack) Attack();
    for (int k = 0; k < kSlots; ++k) {
        const AbilityButton& button = abilityButtons[static_cast<size_t>(k)];
        if (command_.abilities[static_cast<size_t>(k)] && button.shown && button.interactable) UseAbility(k);
    }
    if (command_.card != PlayerCommand::kNoCard) {
        if (SessionUpgrades* picker = upgradePicker.get(); picker && picker->shown) SubmitCard(*picker, command_.card);
    }
}

void PlayerController::FixedUpdate() {
    if (!CanAct()) return;
    vd::Player& fighter = *Player;
    // the stick's up is world +z and its right world +x, whatever the camera does
    const glm::vec3 d(command_.horizontal, 0.0f, command_.vertical);
    // A centred stick is handled apart because normalizing a zero vector divides by zero.
    // Otherwise only the direction counts: a stick at (0.3, 0.4) normalizes to (0.6, 0, 0.8),
    // which at agent speed 5 gives velocity (3, 0, 4).
    const bool moving = d != glm::vec3(0.0f);
    if (NavMeshAgent* agent = fighter.Agent.get()) {
        agent->SetVelocity(moving ? glm::normalize(d) * agent->speed : glm::vec3(0.0f));
    }
    if (moving) fighter.transform().LookAt(fighter.transform().position() + d);
    fighter.AnimateMove(moving);
}

void PlayerController::Attack() {
    if (CanAct()) Player->UseAttack();
}

void PlayerController::UseAbility(int index) {
    if (CanAct()) Player->UseAbility(index);
}

void PlayerController::TapCard(int card) {
    if (SessionUpgrades* picker = upgradePicker.get(); picker && picker->shown) SubmitCard(*picker, card);
}

void PlayerController::SubmitCard(SessionUpgrades& picker, int card) {
    // what the card offers, read before the picker clears its offer
    MatchTrace* trace = MatchTrace::Installed();
    const vd::Player* fighter = Player.get();
    std::string taken;
    MatchTrace::UpgradeKind kind = MatchTrace::UpgradeKind::Perk;
    const std::size_t index = static_cast<std::size_t>(card);
    // The sign is tested before the index is used, since a negative card cast to size_t becomes a
    // huge number.
    if (trace && card >= 0) {
        if (picker.isAbility && index < picker.abilities.size() && picker.abilities[index]) {
            kind = MatchTrace::UpgradeKind::Ability;
            taken = picker.abilities[index]->descriptionKey;
        } else if (!picker.isAbility && index < picker.perks.size() && picker.perks[index]) {
            const SessionPerk::Modificator m = picker.perks[index]->modificator;
            taken = EnumHelper::GetStringValue(m).value_or(EnumHelper::GetName(m));
        }
    }
    // The count of open choices is compared around Submit to tell whether the card was really
    // taken: 2 before and 1 after is reported to the trace, 2 and 2 is not. Submit itself runs
    // with or without a trace.
    const std::int32_t before = fighter && fighter->Info ? fighter->Info->AvailableUpgrades : 0;
    picker.Submit(card);
    const std::int32_t after = fighter && fighter->Info ? fighter->Info->AvailableUpgrades : 0;
    if (trace && fighter && !taken.empty() && after < before) trace->Upgrade(*fighter, kind, taken);
}

bool PlayerController::CanAct() const {
    const vd::Player* fighter = Player.get();
    return fighter && !fighter->IsDead && !fighter->IsDancig;
}

}  // namespace vd
