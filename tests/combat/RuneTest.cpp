/*
 * Checks how runes are picked up by fighters and how a placement spawns them over time. The tests
 * drop a rune from a template or set up a placement, run the world for a set time, and read the
 * fighter's counters, the pickup count and the timer text. The spawn tests rely on time adding up
 * across Run calls, so changing one duration shifts every later check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FightFixture.h"
#include "combat/Rune.h"
#include "combat/RuneIndicator.h"
#include "combat/RunePlacement.h"
#include "content/PickupContent.h"

namespace vd {
namespace {

class Runes : public testing::FightFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, then the templates are registered, because Drop and
        // the placements create runes by template name.
        FightFixture::SetUp();
        PickupContent::Load().RegisterTemplates();
    }

    // A rune of `type` lying at `position`, counting how often its pickUp callback runs.
    Rune* Drop(const char* templateName, glm::vec3 position) {
        GameObject* o = Templates::Instantiate(templateName, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Rune* rune = o->GetComponent<Rune>();
        rune->pickUp = [this](Rune&) { ++pickUps; };
        return rune;
    }

    RunePlacement* Spot(std::vector<std::string> templates) {
        GameObject* o = world.Create("RunePlacement");
        // The spot lies away from the origin, where the other tests put their fighters.
        o->transform().SetPosition({5.0f, 0.0f, 5.0f});
        auto* spot = o->AddComponent<RunePlacement>();
        spot->runeTemplates = std::move(templates);
        spot->indicatorTemplate = "RuneTimer";
        return spot;
    }

    int pickUps = 0;
};

TEST_F(Runes, HealRunesWaitForSomeoneHurt) {
    Player* fighter = MakeFighter("f", {0.0f, 0.0f, 0.0f});
    // Held through a Ref, which tests false once the rune is gone; a plain pointer would dangle
    // after the pickup.
    Ref<Rune> rune(Drop("MajorHealRune", {0.0f, 0.0f, 0.0f}));
    Run(0.2f);
    ASSERT_TRUE(rune) << "a fighter at full health leaves a heal rune lying";
    EXPECT_EQ(pickUps, 0);

    // At 99 % health the rune is taken and heals to full. The fighter has to step in again.
    fighter->transform().SetPosition({3.0f, 0.0f, 0.0f});
    Run(0.1f);
    fighter->Info->CurrentHealth = 0.99f * static_cast<float>(fighter->Info->Health);
    fighter->transform().SetPosition({0.0f, 0.0f, 0.0f});
    Run(0.1f);
    EXPECT_FALSE(rune);
    EXPECT_EQ(fighter->Info->CurrentHealth, static_cast<float>(fighter->Info->Health));
    EXPECT_EQ(fighter->Info->Runes, 1);
    EXPECT_EQ(pickUps, 1) << "the match controller hears of it once";
}

TEST_F(Runes, OnlyTheFirstOfTwoFightersTakesARune) {
    Player* a = MakeFighter("a", {0.0f, 0.0f, 0.0f});
    Player* b = MakeFighter("b", {0.2f, 0.0f, 0.0f});
    Drop("DamageRune", {0.1f, 0.0f, 0.0f});
    Run(0.1f);
    // The sum is checked because either fighter may win: the rune lies 0.1 from both.
    EXPECT_EQ(a->Info->Runes + b->Info->Runes, 1);
    EXPECT_EQ(pickUps, 1);
}

TEST_F(Runes, ARuneAppearsFiveSecondsInThenEveryFifteenAndReplacesAnUntakenOne) {
    RunePlacement* spot = Spot({"HasteRune"});
    Run(4.9f);
    EXPECT_FALSE(spot->HasRune());
    Run(0.2f);
    ASSERT_TRUE(spot->HasRune());
    Ref<GameObject> first = spot->rune;
    EXPECT_EQ(first->transform().position(), spot->transform().position());
    // The rune appeared at 5 s and its turn ends at 20 s. This run stops at 19.9 s, and the next
    // one passes the mark.
    Run(14.8f);
    EXPECT_TRUE(first) << "an untaken rune lies for 15 s";
    Run(0.2f);
    EXPECT_FALSE(first) << "then it is replaced";
    EXPECT_TRUE(spot->HasRune());
}

TEST_F(Runes, TheTimerShowsOnlyWhileNoRuneIsThere) {
    RunePlacement* spot = Spot({"DamageRune"});
    // One frame lets the placement create its indicator before the test reads it.
    world.Frame(kFrame);
    ASSERT_TRUE(spot->indicator);
    GameObject& timer = spot->indicator->gameObject();
    Run(2.0f);
    EXPECT_TRUE(timer.activeSelf());
    EXPECT_EQ(spot->indicator->timer, "3");
    Run(3.1f);
    EXPECT_FALSE(timer.activeSelf()) << "hidden while the rune lies there";

    // The moment the rune is taken the timer shows again, already counting from the spawn.
    Run(2.0f);
    Player* taker = MakeFighter("taker", spot->transform().position());
    Run(0.1f);
    EXPECT_EQ(taker->Info->Runes, 1);
    EXPECT_TRUE(timer.activeSelf());
    // About 7.2 s have passed and the next spawn is due at 20 s, so some 12.8 s remain, shown as
    // 13.
    EXPECT_EQ(spot->indicator->timer, "13");
}

}  // namespace
}  // namespace vd
