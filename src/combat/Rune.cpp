#include "combat/Rune.h"

#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

namespace vd {

bool Rune::CanBeTakenBy(const Player& fighter) const {
    if (taken_ || fighter.IsDead || !fighter.Info) return false;
    if (type == Type::MinorHeal || type == Type::MajorHeal) {
        // Left for someone else while this fighter is at full health.
        return fighter.Info->CurrentHealth < static_cast<float>(fighter.Info->Health);
    }
    return true;
}

bool Rune::TryPickUp(Player& fighter) {
    if (!CanBeTakenBy(fighter)) return false;
    taken_ = true;
    fighter.ApplyRune(type);
    world().Destroy(&gameObject());
    return true;
}

void Rune::OnTriggerEnter(Collider& other) {
    // Only a fighter's body takes runes, not its target sensor.
    if (other.isTrigger || other.gameObject().layer() != Layers::Character) return;
    if (Player* fighter = other.gameObject().GetComponentInParent<Player>()) TryPickUp(*fighter);
}

void Rune::OnDestroy() {
    if (pickUp) pickUp(*this);
}

}  // namespace vd
