/*
 * Pins down the arithmetic that turns a character and a weapon into fighting stats and upgrade
 * prices. Some tests build Stats from catalogue entries and check the combined result, perks
 * included; others feed small hand-made records to the static functions, so that only base value,
 * level and price matter. Expected figures are written out as numbers, so a change to the growth,
 * rounding or price rules, or to the catalogue entries used, shows up here.
 */
#include <gtest/gtest.h>

#include "combat/CharactersData.h"
#include "combat/Stats.h"
#include "combat/WeaponsData.h"

namespace vd {
namespace {

// The name must be one in the initial catalogue, because the result of Find is dereferenced at
// once; the same holds for Weapon.
const CharacterData& Character(const char* name) { return *CharactersData::InitialData().Find(name); }
const WeaponData& Weapon(const char* name) { return *WeaponsData::InitialData().Find(name); }

// Armor stays at 100 and no perks are added, so a test varies only what it passes in.
CharacterData CharacterWith(int health, int lvl, int price = 0) {
    CharacterData c;
    c.health = health;
    c.armor = 100;
    c.lvl = lvl;
    c.price = price;
    return c;
}

WeaponData WeaponWith(int damage, int lvl, int price = 0) {
    WeaponData w;
    w.damage = damage;
    w.lvl = lvl;
    w.price = price;
    return w;
}

TEST(Stats, LevelZeroGivesCatalogueValues) {
    const Stats s(Character("Warrior"), Weapon("Sword1"));
    EXPECT_EQ(s.Health, 100);
    EXPECT_EQ(s.Armor, 100);
    EXPECT_EQ(s.Damage, 45);
    EXPECT_EQ(s.MoveSpeed, 5.0f);
    EXPECT_EQ(s.AttackSpeed, 1.0f);
    EXPECT_EQ(s.AttackRadius, 1.6f);
    EXPECT_EQ(s.Regeneration, 0.03f);
    EXPECT_EQ(s.CritChance, 0.0f);
    EXPECT_EQ(s.Vampirism, 0.0f);
    EXPECT_EQ(s.BleedChance, 0.0f);
    EXPECT_EQ(s.EvadeChance, 0.0f);
}

TEST(Stats, GrowthRoundsHalvesToEven) {
    // Health and damage grow by the same rule, base x 1.05^lvl, so one table serves both: 45 at
    // level 10 is about 73.3 and gives 73.
    struct Case {
        int base, lvl, want;
    };
    // 250 x 1.05 is exactly 262.5 in single precision and goes to the even 262.
    for (const Case c : {Case{250, 1, 262}, Case{100, 29, 412}, Case{45, 10, 73}, Case{45, 29, 185}, Case{100, 0, 100}}) {
        SCOPED_TRACE(testing::Message() << c.base << " at lvl " << c.lvl);
        EXPECT_EQ(Stats::CharacterHealth(CharacterWith(c.base, c.lvl)), c.want);
        EXPECT_EQ(Stats::WeaponDamage(WeaponWith(c.base, c.lvl)), c.want);
    }
    CharacterData admiral = Character("Admiral");
    admiral.lvl = 1;
    EXPECT_EQ(Stats::CharacterHealth(admiral), 262);
    EXPECT_EQ(Stats::CharacterArmor(CharacterWith(100, 1)), 105);
}

TEST(Stats, UpgradeGains) {
    EXPECT_EQ(Stats::CharacterUpgradeHealthValue(CharacterWith(100, 0)), 5);
    // 45 x 1.05 is 47.25, which rounds to 47, so the gain is 2.
    EXPECT_EQ(Stats::WeaponUpgradeValue(WeaponWith(45, 0)), 2);
    EXPECT_EQ(Stats::CharacterUpgradeArmorValue(CharacterWith(100, 0)), 5);
    // The gain is the next level's rounded value minus this level's: 412 at 29 after 392 at 28.
    EXPECT_EQ(Stats::CharacterUpgradeHealthValue(CharacterWith(100, 28)),
              Stats::CharacterHealth(CharacterWith(100, 29)) - Stats::CharacterHealth(CharacterWith(100, 28)));
}

TEST(Stats, UpgradePrices) {
    struct Case {
        int price, lvl, want;
    };
    // The price is a tenth of the purchase price times the next level: 800 at level 28 gives 80 x
    // 29 = 2320.
    for (const Case c : {Case{800, 0, 80}, Case{800, 28, 2320}, Case{30000, 0, 3000}, Case{3000, 0, 300},
                         Case{1000, 1, 200}}) {
        SCOPED_TRACE(testing::Message() << c.price << " at lvl " << c.lvl);
        EXPECT_EQ(Stats::CharacterUpgradePrice(CharacterWith(100, c.lvl, c.price)), c.want);
        EXPECT_EQ(Stats::WeaponUpgradePrice(WeaponWith(45, c.lvl, c.price)), c.want);
    }
}

TEST(Stats, PerkSums) {
    const Stats katana(Character("KungfuMaster"), Weapon("Katana"));
    EXPECT_FLOAT_EQ(katana.CritChance, 0.2f);
    EXPECT_FLOAT_EQ(katana.EvadeChance, 0.25f);

    // Three different wielders show that the bleed chance comes from the sword.
    for (const char* who : {"Warrior", "Ninja", "Admiral"}) {
        EXPECT_FLOAT_EQ(Stats(Character(who), Weapon("CrystalSword")).BleedChance, 0.5f) << who;
    }
    // Perks add to the base regeneration: 0.03 + 0.05 = 0.08.
    EXPECT_FLOAT_EQ(Stats(Character("Admiral"), Weapon("Sword1")).Regeneration, 0.08f);
    EXPECT_FLOAT_EQ(Stats(Character("Warrior"), Weapon("Spear5")).Vampirism, 0.25f);
}

TEST(Stats, OnlyTheFirstPerkOfAKindCountsAndPanelKindsAddNothing) {
    CharacterData c = CharacterWith(100, 0);
    // The second Evasion is skipped, giving 0.1 and not 0.5, and a Health perk of 0.5 leaves
    // health at 100 instead of 150.
    c.perks = {{Perk::Modificator::Evasion, 0.1f}, {Perk::Modificator::Evasion, 0.4f},
               {Perk::Modificator::Health, 0.5f}, {Perk::Modificator::Damage, 0.5f}};
    WeaponData w = WeaponWith(45, 0);
    w.perks = {{Perk::Modificator::Crit, 0.3f}, {Perk::Modificator::Crit, 0.3f}};
    const Stats s(c, w);
    EXPECT_FLOAT_EQ(s.EvadeChance, 0.1f);
    EXPECT_FLOAT_EQ(s.CritChance, 0.3f);
    EXPECT_EQ(s.Health, 100);
    EXPECT_EQ(s.Damage, 45);
}

TEST(Stats, ResetClearsAllButBaseRegeneration) {
    // This pair starts with raised regeneration and with vampirism, so the reset has something to
    // clear.
    Stats s(Character("Admiral"), Weapon("Spear5"));
    s.Reset();
    EXPECT_EQ(s.Health, 0);
    EXPECT_EQ(s.Damage, 0);
    EXPECT_EQ(s.AttackRadius, 0.0f);
    EXPECT_EQ(s.Vampirism, 0.0f);
    EXPECT_EQ(s.Regeneration, 0.03f);
}

// The ceiling 2147483520 is 2^31 - 128, the largest single-precision value that still fits a
// 32-bit int. The int maximum itself would round up to 2^31 as a float and no longer convert back.
TEST(Stats, DamagedLevelsSaturateInsteadOfOverflowing) {
    // A save edited to an absurd level must not turn into undefined arithmetic.
    EXPECT_EQ(Stats::CharacterHealth(CharacterWith(100, 1'000'000)), 2147483520);
    // A negative level shrinks the value towards zero, so this end settles at 0.
    EXPECT_EQ(Stats::WeaponDamage(WeaponWith(45, -1'000'000)), 0);
    // At the largest int, adding one to the level in int arithmetic would overflow, so only a
    // positive price is asked for.
    EXPECT_GT(Stats::WeaponUpgradePrice(WeaponWith(45, 2147483647, 30000)), 0);
}

}  // namespace
}  // namespace vd
