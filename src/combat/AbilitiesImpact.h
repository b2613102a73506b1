#pragma once
// The status effects on one fighter: every fighter carries one. It receives ability impacts
// (damage and the ability's modifiers), keeps the running effects and offers the values the
// fighter reads in its movement, attack and damage rules. Nothing clears it on death or
// revival: running effects simply time out.

#include <cstdint>
#include <vector>

#include "combat/Mechanics.h"
#include "combat/Modificator.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class Ability;
class Player;

class AbilitiesImpact : public Component {
public:
    // One running timed multiplier, copied from a modifier when it takes effect.
    struct ImpactMod {
        Modificator::Modification modification = Modificator::Modification::MoveSpeed;  // MoveSpeed..DamageDone
        float value = 1.0f;     // multiplier, > 0
        float duration = 0.0f;  // seconds left; the entry goes in the frame after it reaches 0
    };

    static constexpr size_t kImpactModsReserve = 16;  // entries held without growing the list

    Ref<vd::Player> player;              // the owner: the fighter on the same object
    std::int32_t damage = 0;             // damage of the impact being applied, >= 0
    std::vector<ImpactMod> impactMods;   // running timed multipliers, oldest first

    float Stun = 0.0f;               // seconds of stun left, >= 0
    float CritDuration = 0.0f;       // seconds left of the critical-chance bonus
    float CritValue = 0.0f;          // critical-chance bonus (fraction), added to melee blows
    float VampirismDuration = 0.0f;  // seconds left of the vampirism bonus
    float VampirismValue = 0.0f;     // vampirism bonus (fraction), added on melee blows
    float MoveSpeedValue = 1.0f;     // multiplier of movement speed
    float AttackSpeedValue = 1.0f;   // multiplier of attack (animation) speed
    float DamageDoneValue = 1.0f;    // multiplier of melee damage dealt
    float DamageTakenValue = 1.0f;   // multiplier of all damage taken, melee and ability

    AbilitiesImpact();

    // An ability cast by `caster` hit this fighter. False when it hit the caster itself or its
    // positive damage did not land (then no modifier acts); otherwise the modifiers act in order.
    bool Impact(vd::Player* caster, const Ability& ability);
    // Deals the stored `damage` from `caster`: false on the caster itself; true without harm
    // when `damage` < 1; else whether the fighter took more than 0.
    bool DealDamage(vd::Player* caster);
    // One modifier's effect on this fighter after a hit. `mechanic` is not used.
    void ApplyModificator(vd::Player* caster, const Modificator& modificator, Mechanics mechanic);
    // A buff's modifiers act on this fighter, the caster.
    void SelfImpact(const Ability& ability);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void AddImpactMod(const Modificator& modificator);
};

}  // namespace vd
