/*
 * Checks what a blow, a bleeding and the zone do to a fighter's health, and what is credited and
 * shown for it. DealDamage finds the victims in front of the attacker, and TakeDamage applies the
 * victim's factors and returns what was dealt. Most expected numbers start from the 45 of a plain
 * blow. Chances are set to 2.0 to make an effect certain and to 0 to rule it out. Bleeding and
 * zone damage are read from a recorder installed in MatchTrace, which keeps the amount, cause and
 * source of each hit.
 */
#include <gtest/gtest.h>

#include "arena/PlayerUi.h"
#include "combat/ReusableFx.h"
#include "support/FighterFixture.h"

namespace vd {
namespace {

// Shared helpers for the damage tests; the bleeding tests build on them as well.
class PlayerDamageTest : public FighterFixture {
protected:
    static constexpr float kReach = 1.2f;    // metres in front of the attacker where the victim stands
    static constexpr int kToughHealth = 1000;

    // Raises the maximum together with the current health, since Lost measures from the maximum.
    // With 1000 even the strongest blow here, 232, does not kill.
    static void MakeTough(Player& p) {
        p.Info->Health = kToughHealth;
        p.Info->CurrentHealth = static_cast<float>(kToughHealth);
    }
    // Cuts the current health to a whole number, which is exact as long as damage comes in whole
    // points.
    static int Lost(const Player& p) { return p.Info->Health - static_cast<int>(p.Info->CurrentHealth); }
};

TEST_F(PlayerDamageTest, BlowDamageWithComboCriticalAndDamageRune) {
    struct Case {
        int combo;
        bool critical;
        bool rune;
        int expected;
        const char* shown;
    };
    // Rounding comes before the doublings: 1.3 x 45 rounds to 58, a critical makes it 116 and the
    // rune 232. Doubling first would give 117 for the critical.
    const Case cases[] = {
        {0, false, false, 45, "45"},
        {2, false, false, 58, "58"},  // nearest(1.3f x 45): the float product sits just below 58.5
        {2, true, false, 116, "116!"},
        {2, true, true, 232, "232!"},
        {1, false, true, 104, "104"},  // nearest(1.15 x 45) = 52, doubled
    };
    Player* attacker = Spawn({.at = {0, 0, 0}, .human = true});
    Player* victim = Spawn({.at = {0, 0, kReach}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The same two fighters serve every row, so health and the damage total start afresh each
        // time.
        MakeTough(*victim);
        attacker->Info->DamageDone = 0;
        attacker->Info->CritChance = c.critical ? 2.0f : 0.0f;
        if (c.rune) attacker->ApplyRune(Rune::Type::Damage);
        else attacker->damageRune->Deactivate();

        attacker->DealDamage(c.combo);

        EXPECT_EQ(Lost(*victim), c.expected);
        EXPECT_EQ(attacker->Info->DamageDone, c.expected);
        ASSERT_NE(victim->playerUi->LastNumber(), nullptr);
        EXPECT_EQ(victim->playerUi->LastNumber()->text, c.shown);
        EXPECT_EQ(victim->playerUi->LastNumber()->isCritical, c.critical);
        EXPECT_TRUE(victim->blood->IsShown());
    }
}

// The blow is centred in front of the attacker: two victims 0.6 to either side are both hit for
// the full 45, and the credit adds up to 90.
TEST_F(PlayerDamageTest, OneBlowHitsEveryFighterInItsSphereButNotTheAttacker) {
    Player* attacker = Spawn({.at = {0, 0, 0}});
    Player* left = Spawn({.at = {-0.6f, 0, kReach}});
    Player* right = Spawn({.at = {0.6f, 0, kReach}});
    Player* far = Spawn({.at = {0, 0, 6.0f}});
    attacker->DealDamage(0);
    EXPECT_EQ(Lost(*left), 45);
    EXPECT_EQ(Lost(*right), 45);
    EXPECT_EQ(Lost(*far), 0);
    EXPECT_EQ(Lost(*attacker), 0);
    EXPECT_EQ(attacker->Info->DamageDone, 90);
}

TEST_F(PlayerDamageTest, UnbreakableVictimTakesNothingAndShowsNothing) {
    Player* attacker = Spawn({.at = {0, 0, 0}, .human = true});
    Player* victim = Spawn({.at = {0, 0, kReach}});
    // Bleeding and vampirism are both turned up, so a blow that wrongly got through would show in
    // more than the victim's health.
    attacker->Info->BleedChance = 2.0f;
    attacker->Info->Vampirism = 1.0f;
    // Leaves room for healing. At full health a wrong heal could go unnoticed.
    attacker->Info->CurrentHealth = 10.0f;
    victim->isUnbreakable = true;

    attacker->DealDamage(0);

    EXPECT_EQ(Lost(*victim), 0);
    EXPECT_EQ(attacker->Info->DamageDone, 0);
    EXPECT_EQ(victim->dotAmount, 0);
    EXPECT_EQ(attacker->Info->CurrentHealth, 10.0f);
    EXPECT_EQ(victim->playerUi->NumbersInFlight(), 0);
}

TEST_F(PlayerDamageTest, EvadedBlowShowsMissOnlyWhenThePlayerIsInvolved) {
    struct Case {
        bool attackerHuman;
        bool victimHuman;
        bool shown;
        glm::vec4 color;
    };
    // Between two bots nothing is shown. The colour tells whether the player missed or was missed.
    const Case cases[] = {
        {false, false, false, {}},
        {true, false, true, FloatingCombatText::kMissColor},
        {false, true, true, FloatingCombatText::kSelfMissColor},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attackerHuman << c.victimHuman);
        Player* attacker = Spawn({.at = {x, 0, 0}, .human = c.attackerHuman});
        Player* victim = Spawn({.at = {x, 0, kReach}, .human = c.victimHuman, .evade = 2.0f});
        // Places the next pair 20 away, out of reach of the fighters left over from earlier rows.
        x += 20.0f;

        attacker->DealDamage(0);

        EXPECT_EQ(Lost(*victim), 0);
        EXPECT_EQ(attacker->Info->DamageDone, 0);
        const FloatingCombatText* number = victim->playerUi->LastNumber();
        ASSERT_EQ(number != nullptr, c.shown);
        // The assertion above has settled that no number is expected here, so there is nothing
        // more to read.
        if (!number) continue;
        EXPECT_EQ(number->kind, FloatingCombatText::Kind::Miss);
        EXPECT_EQ(number->text, "MISS");
        EXPECT_EQ(number->color, c.color);
    }
}

// The fourth argument of TakeDamage chooses the factor: dmgMod for a blow, 40 x 1.5 = 60, and
// admgMod for an ability, 40 x 2 = 80.
TEST_F(PlayerDamageTest, LeagueFactorsScaleBlowAndAbilityDamageTaken) {
    Player* bot = Spawn({.at = {0, 0, 0}});
    Player* hero = Spawn({.at = {5, 0, 0}, .human = true});
    MakeTough(*hero);
    hero->dmgMod = 1.5f;
    hero->admgMod = 2.0f;

    EXPECT_EQ(hero->TakeDamage(bot, 40, false, false, glm::vec3(0.0f)), 60);
    EXPECT_EQ(hero->TakeDamage(bot, 40, false, true, glm::vec3(0.0f)), 80);
    EXPECT_EQ(Lost(*hero), 140);
    EXPECT_EQ(bot->Info->DamageDone, 140);
    EXPECT_EQ(hero->playerUi->LastNumber()->color, FloatingCombatText::kSelfDamageColor);

    // Multiplies on top of the league factor: 40 x 2 x 0.25 = 20.
    hero->abilitiesImpact->DamageTakenValue = 0.25f;
    EXPECT_EQ(hero->TakeDamage(bot, 40, false, true, glm::vec3(0.0f)), 20);
    // 40 x 1.5 x 0.001 is 0.06, which rounds to 0. The total of 160 below is 60 + 80 + 20, so this
    // blow adds nothing.
    hero->abilitiesImpact->DamageTakenValue = 0.001f;
    EXPECT_EQ(hero->TakeDamage(bot, 40, false, false, glm::vec3(0.0f)), 0) << "a blow that rounds to 0 deals nothing";
    EXPECT_EQ(bot->Info->DamageDone, 160);
}

TEST_F(PlayerDamageTest, VampirismHealsAShareOfTheBlowBeforeTheVictimsModifiers) {
    for (const bool human : {true, false}) {
        SCOPED_TRACE(human);
        Player* attacker = Spawn({.at = {human ? 0.0f : 20.0f, 0, 0}, .human = human});
        Player* victim = Spawn({.at = {human ? 0.0f : 20.0f, 0, kReach}});
        attacker->Info->Vampirism = 0.05f;
        attacker->Info->CurrentHealth = 50.0f;
        // The victim loses 45 x 0.2 = 9, while the heal is taken from the full 45. Five percent of
        // 9 would round to 0 and heal nothing.
        victim->dmgMod = 0.2f;  // the victim's factor does not shrink the heal

        attacker->DealDamage(0);

        EXPECT_EQ(Lost(*victim), 9);
        EXPECT_EQ(attacker->Info->CurrentHealth, 52.0f) << "nearest(0.05 x 45) = 2";
        EXPECT_EQ(attacker->Info->Healed, 2);
        EXPECT_TRUE(attacker->redUp->IsShown());
        const FloatingCombatText* number = attacker->playerUi->LastNumber();
        ASSERT_EQ(number != nullptr, human) << "heals show only over the player's own fighter";
        if (number) {
            EXPECT_EQ(number->text, "+2");
        }
    }
}

TEST_F(PlayerDamageTest, BlowStartsBleedingWithTheDamageBeforeModifiers) {
    Player* attacker = Spawn({.at = {0, 0, 0}});
    Player* victim = Spawn({.at = {0, 0, kReach}});
    attacker->Info->BleedChance = 2.0f;
    // The blow itself is halved, but the bleeding is stored with the full 45.
    victim->dmgMod = 0.5f;
    attacker->DealDamage(0);
    EXPECT_EQ(victim->dotResponsible.get(), attacker);
    EXPECT_EQ(victim->dotAmount, 45);
    EXPECT_EQ(victim->dotTick, 7);
}

// Records hits through MatchTrace, so that ticks can be counted one by one and not only seen as
// lost health.
class BleedingTest : public PlayerDamageTest {
protected:
    void SetUp() override {
        PlayerDamageTest::SetUp();
        MatchTrace::Install(&recorder_);
    }
    // Counts only bleeding hits on the given victim, leaving out other causes and other fighters.
    int Ticks(const Player* victim) const {
        int n = 0;
        for (const auto& e : recorder_.entries) n += (e.victim == victim && e.cause == MatchTrace::Cause::Bleed) ? 1 : 0;
        return n;
    }
    DamageRecorder recorder_;
};

TEST_F(BleedingTest, FortyFiveBleedsSevenTicksOfSevenOverThreeSeconds) {
    Player* source = Spawn({.at = {0, 0, 0}});
    Player* victim = Spawn({.at = {10, 0, 0}});
    MakeTough(*victim);
    victim->Bleed(source, 45);

    // Ticks come at the first frame more than 0.5 s after the last one.
    Run(2.9f);
    // In 2.9 s there is room for five gaps of a little over 0.5 s. The sixth tick would come after
    // 3 s.
    EXPECT_EQ(Ticks(victim), 5);
    Run(1.0f);
    EXPECT_EQ(Ticks(victim), 7);
    // Six ticks make 42 and leave 3 of the 45. The seventh is not cut down to the rest, so 49 is
    // lost in total.
    EXPECT_EQ(Lost(*victim), 49);
    for (const auto& e : recorder_.entries) {
        EXPECT_EQ(e.amount, 7);
        EXPECT_EQ(e.from, source);
    }
    // When the bleeding runs out the responsible fighter is cleared and the victim is credited
    // with surviving it.
    EXPECT_EQ(victim->dotResponsible.get(), nullptr);
    EXPECT_EQ(victim->Info->BleedSurvive, 1);
    EXPECT_EQ(source->Info->BleedKills, 0);
    Run(1.0f);
    EXPECT_EQ(Ticks(victim), 7) << "a spent bleeding stops";
}

TEST_F(BleedingTest, ABleedingKillCreditsTheResponsibleFighter) {
    Player* source = Spawn({.at = {0, 0, 0}});
    Player* victim = Spawn({.at = {10, 0, 0}});
    // Five ticks of 7 take 35 of the 40, and the sixth kills. The bleeding ends by death before
    // its seventh tick, so no survival is counted.
    victim->Info->CurrentHealth = 40.0f;
    victim->Bleed(source, 45);
    Run(4.0f);
    EXPECT_TRUE(victim->IsDead);
    EXPECT_EQ(Ticks(victim), 6);
    EXPECT_EQ(source->Info->BleedKills, 1);
    EXPECT_EQ(victim->Info->BleedSurvive, 0);
}

// A tick of 0 would never use up the amount. With the minimum of 1, an amount of 4 is gone after
// four ticks.
TEST_F(BleedingTest, ASmallBleedingTicksAtLeastOneSoItEnds) {
    Player* source = Spawn({.at = {0, 0, 0}});
    Player* victim = Spawn({.at = {10, 0, 0}});
    MakeTough(*victim);
    victim->Bleed(source, 4);
    EXPECT_EQ(victim->dotTick, 1);
    Run(4.0f);
    EXPECT_EQ(Ticks(victim), 4);
    EXPECT_EQ(Lost(*victim), 4);
    EXPECT_EQ(victim->Info->BleedSurvive, 1);
}

TEST_F(BleedingTest, ANewBleedingReplacesTheRunningOne) {
    Player* first = Spawn({.at = {0, 0, 0}});
    Player* second = Spawn({.at = {5, 0, 0}});
    Player* victim = Spawn({.at = {10, 0, 0}});
    MakeTough(*victim);
    victim->Bleed(first, 60);
    // Shorter than the 0.5 s between ticks, so the first bleeding has not yet taken any health.
    Run(0.1f);
    const float lastDot = victim->lastDot;
    victim->Bleed(second, 12);
    EXPECT_EQ(victim->dotResponsible.get(), second);
    EXPECT_EQ(victim->dotAmount, 12);
    EXPECT_EQ(victim->dotTick, 2);
    // Replacing a bleeding keeps the time of the last tick, so repeated hits cannot put off the
    // next one.
    EXPECT_EQ(victim->lastDot, lastDot);
    Run(4.0f);
    EXPECT_EQ(Lost(*victim), 12) << "only the new bleeding's ticks land";
}

// Three percent is rounded to a whole number and never falls below 1: 250 gives 7.5 and so 8, 100
// gives 3, and 10 gives 0.3 and so 1.
TEST_F(BleedingTest, ZoneDamageIsThreePercentOfMaxHealthAndKillsWithoutAKiller) {
    struct Case {
        int health;
        int tick;
    };
    Player* victim = Spawn({.at = {0, 0, 0}, .human = true});
    for (const Case c : {Case{250, 8}, Case{10, 1}, Case{100, 3}}) {
        SCOPED_TRACE(c.health);
        victim->Info->Health = c.health;
        victim->Info->CurrentHealth = static_cast<float>(c.health);
        victim->ZoneDamage();
        EXPECT_EQ(Lost(*victim), c.tick);
        EXPECT_EQ(victim->playerUi->LastNumber()->text, std::to_string(c.tick));
        EXPECT_EQ(recorder_.entries.back().cause, MatchTrace::Cause::Zone);
        // The zone has no fighter behind it, so the hit is recorded without a source.
        EXPECT_EQ(recorder_.entries.back().from, nullptr);
    }
    victim->isUnbreakable = true;
    victim->Info->CurrentHealth = 1.0f;
    victim->ZoneDamage();
    EXPECT_TRUE(victim->IsDead) << "zone damage ignores protection";
}

}  // namespace
}  // namespace vd
