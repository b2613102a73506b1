/*
 * Applies an ability to the fighter it hits, or to its own caster, and runs down the timed effects
 * that follow. Impact works on the victim's component: DealDamage goes first, and only a hit that
 * lands lets the modifiers through, some to the victim and some back to the caster. SelfImpact
 * deals no damage and is where critical chance and vampirism are set. Both queue timed multipliers
 * in impactMods, which Update combines each frame, so a new one is felt only from the next Update.
 */
#include "combat/AbilitiesImpact.h"

#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "combat/Ability.h"
#include "core/Numbers.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace vd {

namespace {

using Mod = Modificator::Modification;

bool IsTimedMultiplier(Mod m) {
    return m == Mod::MoveSpeed || m == Mod::AttackSpeed || m == Mod::DamageTaken || m == Mod::DamageDone;
}

// Calls `visit` for each modifier component of the ability object, in component order,
// without building a list.
template <typename Visit>
void ForEachModificator(const Ability& ability, Visit&& visit) {
    for (const auto& component : ability.gameObject().components()) {
        if (const auto* m = dynamic_cast<const Modificator*>(component.get()); m && m->IsAlive()) visit(*m);
    }
}

// Heals `fighter` by nearest(share x its maximum health).
void HealShareOfMax(Player* fighter, float share) {
    if (!fighter || !fighter->Info) return;
    fighter->Heal(nearest(share * static_cast<float>(fighter->Info->Health)));
}

}  // namespace

AbilitiesImpact::AbilitiesImpact() { impactMods.reserve(kImpactModsReserve); }

void AbilitiesImpact::Awake() { player = GetComponent<vd::Player>(); }

void AbilitiesImpact::Start() { player = GetComponent<vd::Player>(); }

bool AbilitiesImpact::Impact(vd::Player* caster, const Ability& ability) {
    if (!caster || !caster->Info) return false;
    // Kept in a field because ApplyModificator reads it for vampirism and bleeding. An ability
    // factor of 1.5 on a caster damage of 20 gives 30.
    damage = nearest(ability.damage * static_cast<float>(caster->Info->Damage));
    if (!DealDamage(caster)) return false;
    ForEachModificator(ability, [&](const Modificator& m) { ApplyModificator(caster, m, ability.mechanic); });
    return true;
}

bool AbilitiesImpact::DealDamage(vd::Player* caster) {
    // Covers an impact that comes before Awake or Start has found the Player.
    if (!player) player = GetComponent<vd::Player>();
    vd::Player* self = player.get();
    if (!self || self == caster) return false;
    // An ability without damage still counts as landed, so its modifiers apply.
    if (damage < 1) return true;
    // A hit that takes nothing returns false, and Impact then drops the modifiers.
    return self->TakeDamage(caster, damage, false, true, glm::vec3(0.0f)) > 0;
}

void AbilitiesImpact::ApplyModificator(vd::Player* caster, const Modificator& modificator, Mechanics mechanic) {
    (void)mechanic;
    vd::Player* self = player.get();
    switch (modificator.modification) {
        case Mod::Vampirism:
            // The share is of the computed damage, not of what TakeDamage returned: 0.2 of 30
            // heals 6.
            if (caster) caster->Heal(nearest(modificator.value * static_cast<float>(damage)));
            break;
        case Mod::CriticalChance:
            break;
        case Mod::DamageOverTime:
            if (self) self->Bleed(caster, damage);
            break;
        case Mod::Stun:
            // Replaces any stun still running, even a longer one. A duration of 2 with a stunMod
            // of 0.5 stuns for 1.
            Stun = modificator.duration * (self ? self->stunMod : 1.0f);
            break;
        case Mod::MoveSpeed:
        case Mod::AttackSpeed:
        case Mod::DamageTaken:
        case Mod::DamageDone:
            AddImpactMod(modificator);
            break;
        case Mod::Heal:
            // On a hit the healing goes to the caster, not to the fighter struck.
            HealShareOfMax(caster, modificator.value);
            break;
    }
}

void AbilitiesImpact::SelfImpact(const Ability& ability) {
    if (!player) player = GetComponent<vd::Player>();
    ForEachModificator(ability, [&](const Modificator& m) {
        switch (m.modification) {
            case Mod::Vampirism:
                // A repeat overwrites the value and time left; it does not stack, unlike the
                // multipliers.
                VampirismValue = m.value;
                VampirismDuration = m.duration;
                break;
            case Mod::CriticalChance:
                CritValue = m.value;
                CritDuration = m.duration;
                break;
            // Bleeding and stun are for victims, so the caster is spared them.
            case Mod::DamageOverTime:
            case Mod::Stun:
                break;
            case Mod::MoveSpeed:
            case Mod::AttackSpeed:
            case Mod::DamageTaken:
            case Mod::DamageDone:
                AddImpactMod(m);
                break;
            case Mod::Heal:
                HealShareOfMax(player.get(), m.value);
                break;
        }
    });
}

void AbilitiesImpact::AddImpactMod(const Modificator& modificator) {
    if (!IsTimedMultiplier(modificator.modification)) return;
    impactMods.push_back(ImpactMod{modificator.modification, modificator.value, modificator.duration});
}

void AbilitiesImpact::Update() {
    const float dt = Time::deltaTime();
    if (Stun > 0.0f) Stun -= dt;
    else Stun = 0.0f;
    if (CritDuration > 0.0f) CritDuration -= dt;
    else CritValue = 0.0f;
    if (VampirismDuration > 0.0f) VampirismDuration -= dt;
    else VampirismValue = 0.0f;

    // The products are rebuilt from 1 each frame; otherwise a multiplier would compound with every
    // Update. Entries of 1.2 and 0.5 for the same figure give 0.6.
    MoveSpeedValue = 1.0f;
    AttackSpeedValue = 1.0f;
    DamageDoneValue = 1.0f;
    DamageTakenValue = 1.0f;

    // An entry still acts in the frame its time runs out and goes in the next one. Nothing
    // adds entries during this walk, so compacting in place equals walking a snapshot.
    size_t kept = 0;
    for (size_t i = 0; i < impactMods.size(); ++i) {
        ImpactMod& mod = impactMods[i];
        if (mod.duration <= 0.0f) continue;
        mod.duration -= dt;
        switch (mod.modification) {
            case Mod::MoveSpeed: MoveSpeedValue *= mod.value; break;
            case Mod::AttackSpeed: AttackSpeedValue *= mod.value; break;
            case Mod::DamageTaken: DamageTakenValue *= mod.value; break;
            case Mod::DamageDone: DamageDoneValue *= mod.value; break;
            default: break;
        }
        // Closes the gap left by ended entries: if the first of three has ended, the others move
        // to 0 and 1 and the list shrinks to 2.
        if (kept != i) impactMods[kept] = mod;
        ++kept;
    }
    impactMods.resize(kept);
}

}  // namespace vd
