#pragma once
// One item perk: a small fractional bonus a character or weapon carries into the stat block.

#include <cstdint>

#include "core/EnumHelper.h"

namespace vd {

struct Perk {
    // The kind of bonus, stored as a 32-bit integer. Item perks use Crit..Vampirism; the first
    // four only key the cells of the stat panels.
    enum class Modificator : std::int32_t {
        Health = 0,
        Damage = 1,
        AttackSpeed = 2,
        MoveSpeed = 3,
        Crit = 4,       // added to critical chance
        Evasion = 5,    // added to evade chance
        Regen = 6,      // added to regeneration
        Bleed = 7,      // added to bleed chance
        Vampirism = 8,  // added to vampirism
    };

    Modificator modificator = Modificator::Health;
    float value = 0.0f;  // fraction, 0..1 in the catalogue (0.1 means 10 %)

    bool operator==(const Perk&) const = default;
};

template <>
struct EnumTable<Perk::Modificator> {
    using M = Perk::Modificator;
    static constexpr EnumEntry<M> entries[] = {
        {M::Health, "Health", ""},     {M::Damage, "Damage", ""}, {M::AttackSpeed, "AttackSpeed", ""},
        {M::MoveSpeed, "MoveSpeed", ""}, {M::Crit, "Crit", ""},     {M::Evasion, "Evasion", ""},
        {M::Regen, "Regen", ""},       {M::Bleed, "Bleed", ""},   {M::Vampirism, "Vampirism", ""},
    };
};

}  // namespace vd
