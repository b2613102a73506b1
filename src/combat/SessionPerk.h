#pragma once
// An in-match perk: a boost to the fighter record that lasts to the end of the match. One
// content object per offered perk; several may share a kind with different values.

#include <cstdint>
#include <string>

#include "core/EnumHelper.h"

namespace vd {

struct SessionPerk {
    // The kind of boost, stored as a 32-bit integer, with the name analytics reports for it.
    enum class Modificator : std::int32_t {
        Health = 0,
        Damage = 1,
        AttackSpeed = 2,
        CritChance = 3,
        Bleed = 4,
        Vampirism = 5,
        MoveSpeed = 6,
    };

    Modificator modificator = Modificator::Health;
    float value = 0.0f;          // fraction (0.1 means +10 %)
    std::string icon;            // sprite name of the card picture
    std::string descriptionKey;  // localisation key of the card text
};

template <>
struct EnumTable<SessionPerk::Modificator> {
    using M = SessionPerk::Modificator;
    static constexpr EnumEntry<M> entries[] = {
        {M::Health, "Health", "health"},
        {M::Damage, "Damage", "damage"},
        {M::AttackSpeed, "AttackSpeed", "attack_speed"},
        {M::CritChance, "CritChance", "crit_chance"},
        {M::Bleed, "Bleed", "bleed_chance"},
        {M::Vampirism, "Vampirism", "vampirism"},
        {M::MoveSpeed, "MoveSpeed", "move_speed"},
    };
};

}  // namespace vd
