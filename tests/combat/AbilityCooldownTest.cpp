#include <gtest/gtest.h>

#include "FightFixture.h"

namespace vd {
namespace {

class AbilityCooldown : public testing::FightFixture {
protected:
    // A bare ability object (no caster needed for the cooldown rules).
    Ability* Bare(float cooldown) {
        auto* a = world.Create("ability")->AddComponent<Ability>();
        a->cooldown = cooldown;
        return a;
    }
};

TEST_F(AbilityCooldown, FullCooldownRunsDownAndSnapsToExactlyZero) {
    Ability* a = Bare(2.0f);
    a->Enqueue();
    EXPECT_FLOAT_EQ(a->CooldownValue(), 1.0f);
    Run(1.0f);
    EXPECT_NEAR(a->CooldownValue(), 0.5f, 0.01f);
    // One frame brings it to 0.02 - 1/60 s: at or below the threshold but not yet 0; the next
    // frame makes it exactly 0.
    a->cooldownValue = 0.02f;
    world.Frame(kFrame);
    EXPECT_GT(a->cooldownValue, 0.0f);
    EXPECT_LE(a->cooldownValue, Ability::kCooldownReadyThreshold);
    EXPECT_NE(a->CooldownValue(), 0.0f) << "not usable until it snaps";
    world.Frame(kFrame);
    EXPECT_EQ(a->cooldownValue, 0.0f);
    EXPECT_EQ(a->CooldownValue(), 0.0f);
    EXPECT_EQ(a->cooldownMod, 1.0f);
}

TEST_F(AbilityCooldown, GlobalCooldownCases) {
    struct Case {
        const char* name;
        float cooldown;      // the ability's own period
        float left;          // seconds of cooldown left before the global cooldown
        float wantLeft;      // seconds left right after it
        float wantFill;      // CooldownValue right after it
        float readyAfter;    // seconds until it is usable again
    };
    const Case cases[] = {
        {"ready ability waits half a second", 4.0f, 0.0f, 0.5f, 1.0f, 0.5f},
        {"0.2 s left is raised to 0.5 s", 4.0f, 0.2f, 0.5f, 1.0f, 0.5f},
        {"more than 0.5 s left is kept", 4.0f, 3.0f, 3.0f, 0.75f, 3.0f},
        {"a cooldown below 0.5 s is clamped to its own length", 0.3f, 0.0f, 0.5f, 1.0f, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ability* a = Bare(c.cooldown);
        if (c.left > 0.0f) {
            a->Enqueue();
            a->cooldownValue = c.left;
        }
        a->Gcd();
        EXPECT_FLOAT_EQ(a->cooldownValue, c.wantLeft);
        EXPECT_FLOAT_EQ(a->CooldownValue(), c.wantFill);
        Run(c.readyAfter - 2.0f * kFrame);
        EXPECT_GT(a->CooldownValue(), 0.0f);
        Run(6.0f * kFrame);
        EXPECT_EQ(a->CooldownValue(), 0.0f);
        EXPECT_EQ(a->cooldownMod, 1.0f);
    }
}

TEST_F(AbilityCooldown, UsingOneAbilityPutsTheOthersOnTheGlobalCooldown) {
    Player* fighter = MakeFighter("caster", {0.0f, 0.0f, 0.0f}, 0.0f, Player::kPlayerTag);
    Ability* first = Give(fighter, Definition("test_first", Mechanics::Melee));
    Ability* second = Give(fighter, Definition("test_second", Mechanics::Melee));
    ASSERT_EQ(fighter->Abilities.size(), 2u);
    first->Enqueue();
    first->cooldownValue = 0.2f;
    fighter->UseAbility(1);
    EXPECT_FLOAT_EQ(first->cooldownValue, Ability::kGlobalCooldown);
    EXPECT_FLOAT_EQ(second->cooldownValue, second->cooldown) << "the chosen one keeps its own full cooldown";
    EXPECT_EQ(fighter->AbilityCooldown(2), 1.0f) << "an empty slot reads as cooling down";
    // While the fill is above 0 the ability cannot be used.
    fighter->UseAbility(0);
    EXPECT_FLOAT_EQ(first->cooldownValue, Ability::kGlobalCooldown);
}

}  // namespace
}  // namespace vd
