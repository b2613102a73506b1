/*
 * Builds fighter records from the built-in character and weapon data and checks how kills, chests,
 * hits, healing and perks change them. No world is needed: the tests call PlayerInfo directly and
 * read its public fields straight after. Regeneration depends on the time since earlier hits and
 * ticks, so those tests move the shared clock by hand.
 */
#include <gtest/gtest.h>

#include <limits>

#include "arena/PlayerInfo.h"
#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "engine/Time.h"

namespace vd {
namespace {

// Time is static and outlives a test, so it is reset on both sides: a clock left at 92 s by a
// regeneration test would otherwise reach the next one.
class PlayerInfoTest : public testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    static PlayerInfo Make(int level, const char* character = "Warrior", const char* weapon = "Sword1") {
        return PlayerInfo(level, *CharactersData::InitialData().Find(character), *WeaponsData::InitialData().Find(weapon));
    }
    static SessionPerk PerkOf(SessionPerk::Modificator m, float v) {
        SessionPerk p;
        p.modificator = m;
        p.value = v;
        return p;
    }
};

TEST_F(PlayerInfoTest, CreationByLevel) {
    struct Case {
        int level, health, upgrades;
    };
    // Each level above the first adds 30 health and one pending choice: level 4 gives 100 + 3 x 30
    // = 190 health and 3 choices. Damage does not grow with the level.
    for (const Case c : {Case{1, 100, 0}, Case{4, 190, 3}}) {
        const PlayerInfo p = Make(c.level);
        SCOPED_TRACE(c.level);
        EXPECT_EQ(p.Health, c.health);
        EXPECT_EQ(p.CurrentHealth, static_cast<float>(c.health));
        EXPECT_EQ(p.Damage, 45);
        EXPECT_EQ(p.Level, c.level);
        EXPECT_EQ(p.Xp, 0.0f);
        EXPECT_EQ(p.AvailableUpgrades, c.upgrades);
        EXPECT_EQ(p.Position, 1);
        EXPECT_EQ(p.Kills, 0);
        EXPECT_TRUE(p.AbilitiesKeys().empty());
    }
    const PlayerInfo spear = Make(1, "Admiral", "Spear5");
    EXPECT_FLOAT_EQ(spear.Vampirism, 0.25f);
    EXPECT_FLOAT_EQ(spear.Stats().EvadeChance, 0.1f);
    EXPECT_FLOAT_EQ(spear.Stats().Regeneration, 0.08f);
}

// A damaged save's item level of 2147483647 puts the stats at their limits; every later gain
// holds there instead of wrapping round to a negative number.
TEST_F(PlayerInfoTest, HugeStoredItemLevelsSaturateInsteadOfWrapping) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    CharacterData character = *CharactersData::InitialData().Find("Warrior");
    WeaponData weapon = *WeaponsData::InitialData().Find("Sword1");
    character.lvl = kMax;
    weapon.lvl = kMax;
    PlayerInfo p(40, character, weapon);
    EXPECT_GT(p.Health, 0);
    EXPECT_GT(p.Damage, 0);
    // The counters are put at the limit by hand so that the very next gain would overflow, and
    // signed overflow is undefined behaviour in C++.
    p.Kills = kMax;
    p.Coins = kMax;
    p.Chests = kMax;
    p.Level = kMax;
    p.AvailableUpgrades = kMax;
    p.AddKill();
    p.OpenChest();
    p.AddXp(1e9f);
    p.AddDamageDone(kMax);
    p.AddDamageDone(kMax);
    p.Heal(kMax);
    p.Heal(kMax);
    p.AddBonusPerk();
    p.AddPerk(PerkOf(SessionPerk::Modificator::Health, 1.0f));
    p.AddPerk(PerkOf(SessionPerk::Modificator::Damage, 1.0f));
    EXPECT_GE(p.Healed, 0);
    for (const std::int32_t v : {p.Kills, p.Coins, p.Chests, p.Level, p.DamageDone, p.Health, p.Damage}) {
        EXPECT_GT(v, 0);
    }
    EXPECT_EQ(p.Kills, kMax);
    EXPECT_EQ(p.Coins, kMax);
    // As a float the largest int32 rounds up to 2147483648, so the maximum is converted too and
    // both sides carry the same rounding.
    EXPECT_LE(p.CurrentHealth, static_cast<float>(p.Health));
}

// A level costs its number plus one: 2 points from level 1, then 3 from level 2. A kill and a
// chest are worth 1 point each.
TEST_F(PlayerInfoTest, LevelNeedsLevelPlusOnePoints) {
    PlayerInfo p = Make(1);
    p.TakeDamage(50.0f);
    EXPECT_FALSE(p.AddKill());
    EXPECT_EQ(p.Xp, 1.0f);
    EXPECT_EQ(p.Level, 1);
    EXPECT_TRUE(p.AddKill());
    EXPECT_EQ(p.Level, 2);
    EXPECT_EQ(p.Xp, 0.0f);
    EXPECT_EQ(p.AvailableUpgrades, 1);
    EXPECT_EQ(p.Health, 130);
    // The level adds 30 to current health as well as to the maximum: 100 - 50 + 30 = 80, so the
    // fighter is still wounded.
    EXPECT_EQ(p.CurrentHealth, 80.0f);

    EXPECT_FALSE(p.OpenChest());
    EXPECT_EQ(p.Xp, 1.0f);
    EXPECT_FALSE(p.AddKill());
    EXPECT_EQ(p.Xp, 2.0f);
    EXPECT_TRUE(p.AddKill());
    EXPECT_EQ(p.Level, 3);
    EXPECT_EQ(p.Xp, 0.0f);
    EXPECT_EQ(p.Kills, 4);
    EXPECT_EQ(p.Chests, 1);
    EXPECT_EQ(p.Coins, 4 * 25 + 40);
}

TEST_F(PlayerInfoTest, LevelUpHealsAtMostToTheNewMaximum) {
    PlayerInfo p = Make(1);
    p.AddXp(1.0f);
    EXPECT_TRUE(p.AddXp(1.0f));
    EXPECT_EQ(p.CurrentHealth, 130.0f);
    // A fractional gain carries over the rest and still gains one level only.
    PlayerInfo q = Make(1);
    q.AddXp(1.5f);
    // 1.5 + 1.0 makes 2.5 points; the level costs 2 and 0.5 stays.
    EXPECT_TRUE(q.AddXp(1.0f));
    EXPECT_FLOAT_EQ(q.Xp, 0.5f);
}

TEST_F(PlayerInfoTest, DamageAndHealStayWithinHealth) {
    PlayerInfo p = Make(1);
    p.TakeDamage(250.0f);
    EXPECT_EQ(p.CurrentHealth, 0.0f);
    p.Heal(30);
    EXPECT_EQ(p.CurrentHealth, 30.0f);
    p.Heal(500);
    EXPECT_EQ(p.CurrentHealth, 100.0f);
    p.Heal(50);
    EXPECT_EQ(p.CurrentHealth, 100.0f);
    EXPECT_EQ(p.Healed, 100) << "only the health gained counts: 30, then 70, then nothing at full health";
    p.AddDamageDone(33);
    p.AddCoins(7);
    EXPECT_EQ(p.DamageDone, 33);
    EXPECT_EQ(p.Coins, 7);
}

TEST_F(PlayerInfoTest, RegenerationWaitsThreeSecondsAfterAHitThenTicksEverySecond) {
    // A 200-health fighter with the base 0.03 regeneration heals 6 per tick.
    CharacterData c = *CharactersData::InitialData().Find("Warrior");
    c.health = 200;
    PlayerInfo f(1, c, *WeaponsData::InitialData().Find("Sword1"));
    Time::SetTime(10.0);
    f.TakeDamage(100.0f);
    // The rows run in order on one fighter, since a tick is timed from the one before: 14.0 is 0.5
    // s after the tick at 13.5, and 14.6 is 1.1 s after it.
    const struct {
        double time;
        float health;
    } steps[] = {
        {12.9, 100.0f},  // less than 3 s after the hit
        {13.5, 106.0f},  // 3.5 s after: heals nearest(0.03 x 200)
        {14.0, 106.0f},  // less than 1 s since the last tick
        {14.6, 112.0f},  // one second later it heals again
    };
    for (const auto& s : steps) {
        Time::SetTime(s.time);
        f.Regenerate(true);
        EXPECT_EQ(f.CurrentHealth, s.health) << "at " << s.time;
    }
    // The last tick was 1.1 s ago, so another would be due; the fresh hit alone holds it back,
    // leaving 112 - 1 = 111.
    Time::SetTime(15.7);
    f.TakeDamage(1.0f);  // a hit stops it at once
    f.Regenerate(true);
    EXPECT_EQ(f.CurrentHealth, 111.0f);
    // 3.3 s after the hit a tick is due again. The refused call must not use it up, for the next
    // call at the same moment heals 6.
    Time::SetTime(19.0);
    f.Regenerate(false);  // dancing
    EXPECT_EQ(f.CurrentHealth, 111.0f);
    f.Regenerate(true);
    EXPECT_EQ(f.CurrentHealth, 117.0f);
    EXPECT_EQ(f.Healed, 18);

    // Standing still at full health heals nothing, however long it lasts.
    f.CurrentHealth = static_cast<float>(f.Health);
    const std::int32_t healed = f.Healed;
    // Steps of 1.5 s exceed the one-second interval, so a tick is due at every call and would show
    // in Healed if full health were counted.
    for (double t = 30.0; t < 90.0; t += 1.5) {
        Time::SetTime(t);
        f.Regenerate(true);
    }
    EXPECT_EQ(f.Healed, healed);
    // Nearly full: only the missing health counts.
    f.CurrentHealth = static_cast<float>(f.Health) - 2.0f;
    Time::SetTime(92.0);
    f.Regenerate(true);
    EXPECT_EQ(f.Healed, healed + 2);
}

TEST_F(PlayerInfoTest, RegenerationUsesTheCurrentMaximum) {
    CharacterData c = *CharactersData::InitialData().Find("Warrior");
    c.health = 200;
    PlayerInfo f(1, c, *WeaponsData::InitialData().Find("Sword1"));
    f.AddPerk(PerkOf(SessionPerk::Modificator::Health, 0.5f));  // 300 max
    f.TakeDamage(200.0f);
    Time::SetTime(5.0);
    f.Regenerate(true);
    // The tick is 0.03 x 300 = 9 on top of the 100 left; working from the starting 200 would give
    // 106.
    EXPECT_EQ(f.CurrentHealth, 109.0f);
}

TEST_F(PlayerInfoTest, PerksByKind) {
    using M = SessionPerk::Modificator;
    // A row lists all seven values, not just the changed one, so a perk that spills into another
    // stat fails too. Chances are added, 0 + 0.15, while move speed grows by a share, 5 x 1.1 =
    // 5.5.
    struct Case {
        M kind;
        float value;
        int health, damage;
        float attackSpeed, moveSpeed, crit, bleed, vampirism;
    };
    // Warrior + Sword1: health 100, damage 45, attack speed 1, speed 5, no chances.
    const Case cases[] = {
        {M::Health, 0.1f, 110, 45, 1.0f, 5.0f, 0.0f, 0.0f, 0.0f},
        {M::Damage, 0.1f, 100, 49, 1.0f, 5.0f, 0.0f, 0.0f, 0.0f},  // 45 + nearest(4.5): the half goes to even 4
        {M::AttackSpeed, 0.2f, 100, 45, 1.2f, 5.0f, 0.0f, 0.0f, 0.0f},
        {M::CritChance, 0.15f, 100, 45, 1.0f, 5.0f, 0.15f, 0.0f, 0.0f},
        {M::Bleed, 0.2f, 100, 45, 1.0f, 5.0f, 0.0f, 0.2f, 0.0f},
        {M::Vampirism, 0.05f, 100, 45, 1.0f, 5.0f, 0.0f, 0.0f, 0.05f},
        {M::MoveSpeed, 0.1f, 100, 45, 1.0f, 5.5f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        PlayerInfo p = Make(1);
        p.AddPerk(PerkOf(c.kind, c.value));
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(p.Health, c.health);
        EXPECT_EQ(p.Damage, c.damage);
        EXPECT_FLOAT_EQ(p.AttackSpeed, c.attackSpeed);
        EXPECT_FLOAT_EQ(p.MoveSpeed, c.moveSpeed);
        EXPECT_FLOAT_EQ(p.CritChance, c.crit);
        EXPECT_FLOAT_EQ(p.BleedChance, c.bleed);
        EXPECT_FLOAT_EQ(p.Vampirism, c.vampirism);
        EXPECT_EQ(p.AvailableUpgrades, 0);  // taken with none pending: stays at 0
        EXPECT_EQ(p.Stats().Health, 100);   // the block never changes
    }
}

TEST_F(PlayerInfoTest, HealthPerkRaisesCurrentHealthByTheSameAmount) {
    CharacterData c = *CharactersData::InitialData().Find("Warrior");
    c.health = 200;
    PlayerInfo p(1, c, *WeaponsData::InitialData().Find("Sword1"));
    p.TakeDamage(150.0f);
    p.AddPerk(PerkOf(SessionPerk::Modificator::Health, 0.1f));
    EXPECT_EQ(p.Health, 220);
    EXPECT_EQ(p.CurrentHealth, 70.0f);
    // Health and damage perks compound on the current values.
    p.AddPerk(PerkOf(SessionPerk::Modificator::Health, 0.1f));
    // 10% of the current 220 is 22; taking 10% of the original 200 again would give 240.
    EXPECT_EQ(p.Health, 242);
}

TEST_F(PlayerInfoTest, ChoicesAreTakenButNeverBelowZero) {
    PlayerInfo p = Make(3);
    ASSERT_EQ(p.AvailableUpgrades, 2);
    p.AddAbility("dash");
    p.Upgrade();
    EXPECT_EQ(p.AvailableUpgrades, 0);
    // With no choice pending the count holds at 0, yet the ability is still recorded, as the key
    // list below shows.
    p.Upgrade();
    p.AddAbility("slam");
    EXPECT_EQ(p.AvailableUpgrades, 0);
    p.AddBonusPerk();
    EXPECT_EQ(p.AvailableUpgrades, 1);
    EXPECT_EQ(p.AbilitiesKeys(), (std::vector<std::string>{"dash", "slam"}));
    p.SetPosition(4);
    EXPECT_EQ(p.Position, 4);
}

}  // namespace
}  // namespace vd
