/*
 * Turns a character record and a weapon record into one block of fighting numbers, and answers
 * what the next upgrade adds and costs. The integer stats pass through one growth function and one
 * rounding helper, so the block and the upgrade figures agree for the same record. Perk values are
 * then summed onto the fractional stats, weapon first and character second. The static rules read
 * just the record they are given, so they work without a Stats object.
 */
#include "combat/Stats.h"

#include <cmath>
#include <limits>

#include "core/Numbers.h"

namespace vd {
namespace {

// nearest() that stays defined for values no 32-bit stat can hold (a damaged save's huge
// level overflows the growth factor): they saturate at the integer limits, NaN reads 0.
std::int32_t StatNearest(float x) {
    constexpr float kLowest = -2147483648.0f;  // -2^31, exactly representable
    // Casting the int32 maximum to float would round it up to 2^31, which no longer fits, so the
    // upper bound is the float just below it.
    constexpr float kHighest = 2147483520.0f;  // largest float below 2^31
    // Comparisons with NaN are false, so it would slip past both bounds below. It can arise here
    // when an infinite growth factor meets a base of 0.
    if (std::isnan(x)) return 0;
    if (x <= kLowest) return std::numeric_limits<std::int32_t>::min();
    if (x >= kHighest) return static_cast<std::int32_t>(kHighest);
    return nearest(x);
}

float Growth(std::int64_t level) { return std::pow(Stats::kGrowthPerLevel, static_cast<float>(level)); }

// With base 45, level 1 gives 47.25, stored as 47, and level 2 gives about 49.61, stored as 50.
// Growth starts from the base each time, so rounding errors don't build up from level to level.
std::int32_t Grown(std::int32_t base, std::int64_t level) {
    return StatNearest(Growth(level) * static_cast<float>(base));
}

std::int32_t UpgradePrice(std::int32_t price, std::int32_t lvl) {
    // The addition is done in 64 bits because lvl + 1 would overflow at the largest 32-bit level.
    // A price of 800 gives 80 at lvl 0 and 160 at lvl 1.
    const float levelReached = static_cast<float>(static_cast<std::int64_t>(lvl) + 1);
    return StatNearest(static_cast<float>(price) * Stats::kUpgradePriceShare * levelReached);
}

// The value of the first perk of `kind` in `perks`, 0 when there is none.
float FirstPerk(const std::vector<Perk>& perks, Perk::Modificator kind) {
    // Later perks of the same kind in one list are ignored, not added.
    for (const auto& p : perks) {
        if (p.modificator == kind) return p.value;
    }
    return 0.0f;
}

}  // namespace

Stats::Stats(const CharacterData& character, const WeaponData& weapon) {
    // Must run before the perk sums, which add to what is already there: a regeneration perk of
    // 0.02 ends as 0.05, not 0.02.
    Reset();
    Health = CharacterHealth(character);
    Armor = CharacterArmor(character);
    Damage = WeaponDamage(weapon);
    AttackSpeed = weapon.speed;
    MoveSpeed = character.speed;
    AttackRadius = weapon.radius;
    using M = Perk::Modificator;
    // Takes at most one perk of the kind from each record, so a weapon crit of 0.2 and a character
    // crit of 0.1 give 0.3.
    const auto add = [&](float& stat, M kind) {
        stat += FirstPerk(weapon.perks, kind);
        stat += FirstPerk(character.perks, kind);
    };
    add(CritChance, M::Crit);
    add(Vampirism, M::Vampirism);
    add(BleedChance, M::Bleed);
    add(EvadeChance, M::Evasion);
    add(Regeneration, M::Regen);
}

void Stats::Reset() {
    Health = 0;
    Armor = 0;
    Damage = 0;
    AttackSpeed = 0.0f;
    MoveSpeed = 0.0f;
    AttackRadius = 0.0f;
    CritChance = 0.0f;
    Vampirism = 0.0f;
    BleedChance = 0.0f;
    EvadeChance = 0.0f;
    Regeneration = kBaseRegeneration;
}

std::int32_t Stats::WeaponDamage(const WeaponData& weapon) { return Grown(weapon.damage, weapon.lvl); }
std::int32_t Stats::CharacterHealth(const CharacterData& character) { return Grown(character.health, character.lvl); }
std::int32_t Stats::CharacterArmor(const CharacterData& character) { return Grown(character.armor, character.lvl); }

std::int32_t Stats::WeaponUpgradeValue(const WeaponData& weapon) {
    // Subtracts two rounded values, so the gain matches the change the player sees: base 45 gains
    // 2 at lvl 0 and 3 at lvl 1. Once both terms saturate the gain is 0.
    return Grown(weapon.damage, static_cast<std::int64_t>(weapon.lvl) + 1) - WeaponDamage(weapon);
}

std::int32_t Stats::CharacterUpgradeHealthValue(const CharacterData& character) {
    return Grown(character.health, static_cast<std::int64_t>(character.lvl) + 1) - CharacterHealth(character);
}

std::int32_t Stats::CharacterUpgradeArmorValue(const CharacterData& character) {
    return Grown(character.armor, static_cast<std::int64_t>(character.lvl) + 1) - CharacterArmor(character);
}

std::int32_t Stats::WeaponUpgradePrice(const WeaponData& weapon) { return UpgradePrice(weapon.price, weapon.lvl); }
std::int32_t Stats::CharacterUpgradePrice(const CharacterData& character) {
    return UpgradePrice(character.price, character.lvl);
}

}  // namespace vd
