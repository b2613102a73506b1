#pragma once
// The base stat block of a fighter, computed from one character and one weapon record, and
// the static growth and price rules of upgrades. All arithmetic is single precision; every
// rounding to an integer is nearest() (halves to even). Nothing keeps a block up to date:
// in-match changes go to the fighter record.

#include <cstdint>

#include "combat/CharacterData.h"
#include "combat/WeaponData.h"

namespace vd {

class Stats {
public:
    static constexpr float kBaseRegeneration = 0.03f;  // fraction of max health per regeneration tick
    static constexpr float kGrowthPerLevel = 1.05f;    // stat factor per upgrade level (as a power)
    static constexpr float kUpgradePriceShare = 0.1f;  // share of the item price per level reached

    Stats() { Reset(); }
    // Builds the block from a character and a weapon.
    Stats(const CharacterData& character, const WeaponData& weapon);

    // Every property 0, then `Regeneration` back to the base.
    void Reset();

    std::int32_t Health = 0;          // maximum health from the character, >= 0
    std::int32_t Armor = 0;           // armor from the character; no damage rule reads it
    std::int32_t Damage = 0;          // damage per hit from the weapon
    float AttackSpeed = 0.0f;         // attack animation speed multiplier
    float MoveSpeed = 0.0f;           // world units per second
    float AttackRadius = 0.0f;        // melee reach, world units
    float CritChance = 0.0f;          // fraction 0..1 (sums are not clamped)
    float Vampirism = 0.0f;           // fraction of damage dealt healed back
    float BleedChance = 0.0f;         // fraction 0..1
    float EvadeChance = 0.0f;         // fraction 0..1
    float Regeneration = kBaseRegeneration;  // fraction of max health per tick

    // Growth: nearest(1.05^lvl x base value).
    static std::int32_t WeaponDamage(const WeaponData& weapon);
    static std::int32_t CharacterHealth(const CharacterData& character);
    static std::int32_t CharacterArmor(const CharacterData& character);
    // What the next upgrade adds: the rule at lvl + 1 minus the rule at lvl.
    static std::int32_t WeaponUpgradeValue(const WeaponData& weapon);
    static std::int32_t CharacterUpgradeHealthValue(const CharacterData& character);
    static std::int32_t CharacterUpgradeArmorValue(const CharacterData& character);
    // Coin price of the next upgrade: nearest(price x 0.1 x (lvl + 1)).
    static std::int32_t WeaponUpgradePrice(const WeaponData& weapon);
    static std::int32_t CharacterUpgradePrice(const CharacterData& character);
};

}  // namespace vd
