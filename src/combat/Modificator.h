#pragma once
// One modifier of an ability: a content component on the ability object. An ability may carry
// several; they act in the order of the components, either on the fighters the ability hits
// or, for a buff, on the caster (AbilitiesImpact).

#include <cstdint>

#include "core/EnumHelper.h"
#include "engine/Component.h"

namespace vd {

class Modificator : public Component {
public:
    // What the modifier does, stored as a 32-bit integer.
    enum class Modification : std::int32_t {
        Vampirism = 0,       // the caster heals a share of the impact damage (buff: timed bonus)
        CriticalChance = 1,  // buff only: a timed bonus to the chance of critical blows
        DamageOverTime = 2,  // the hit fighter bleeds the impact damage
        Stun = 3,            // the hit fighter is stunned for `duration` x its stun factor
        MoveSpeed = 4,       // timed multiplier of movement speed
        AttackSpeed = 5,     // timed multiplier of attack speed
        DamageTaken = 6,     // timed multiplier of all damage taken
        DamageDone = 7,      // timed multiplier of melee damage dealt
        Heal = 8,            // the caster heals a share of its maximum health
    };

    Modification modification = Modification::Vampirism;
    float value = 0.0f;     // multiplier (> 0) for MoveSpeed..DamageDone; fraction 0..1 for Vampirism,
                            // CriticalChance and Heal
    float duration = 0.0f;  // seconds, >= 0: how long a timed effect or a stun lasts
};

template <>
struct EnumTable<Modificator::Modification> {
    using M = Modificator::Modification;
    static constexpr EnumEntry<M> entries[] = {
        {M::Vampirism, "Vampirism", ""},   {M::CriticalChance, "CriticalChance", ""},
        {M::DamageOverTime, "DamageOverTime", ""}, {M::Stun, "Stun", ""},
        {M::MoveSpeed, "MoveSpeed", ""},   {M::AttackSpeed, "AttackSpeed", ""},
        {M::DamageTaken, "DamageTaken", ""}, {M::DamageDone, "DamageDone", ""},
        {M::Heal, "Heal", ""},
    };
};

}  // namespace vd
