#include <gtest/gtest.h>

#include <algorithm>

#include "FightFixture.h"

namespace vd {
namespace {

class AbilityMechanics : public testing::FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        caster = MakeFighter("caster", {0.0f, 0.0f, 0.0f});
        Run(1.0f);  // the game clock moves past the first aura pulse moment
    }


    Player* caster = nullptr;
};

TEST_F(AbilityMechanics, MeleeAndDashHitEachFighterOncePerCast) {
    for (Mechanics mechanic : {Mechanics::Melee, Mechanics::Dash}) {
        SCOPED_TRACE(EnumHelper::GetName(mechanic));
        Player* target = MakeFighter("target", {0.0f, 0.0f, 1.5f});
        AbilityDefinition d = Definition(std::string("test_once_") + EnumHelper::GetName(mechanic), mechanic);
        d.duration = 0.4f;  // twenty physics steps of overlap
        d.mainFxDuration = 0.4f;
        d.damage = 0.2f;
        if (mechanic == Mechanics::Dash) d.distance = 2.0f;  // a short lunge that passes through the target
        Ability* a = Give(caster, d);
        a->Cast();
        Run(0.6f);
        EXPECT_FLOAT_EQ(Lost(target), static_cast<float>(HitDamage(caster, *a)));
        if (mechanic == Mechanics::Dash) {
            EXPECT_GT(caster->transform().position().z, 1.0f) << "the dash carried the caster forward";
            EXPECT_TRUE(caster->GetComponent<Rigidbody>()->isKinematic()) << "and the body is kinematic again";
        }
        EXPECT_EQ(Lost(caster), 0.0f) << "the caster is never hurt by its own ability";
        // A second cast hits again.
        a->Cast();
        Run(0.6f);
        EXPECT_FLOAT_EQ(Lost(target), 2.0f * static_cast<float>(HitDamage(caster, *a)));
        world.Destroy(&target->gameObject());
        world.Destroy(&a->gameObject());
        caster->Abilities.clear();
        caster->transform().SetPosition({0.0f, 0.0f, 0.0f});
        Run(0.1f);
    }
}

TEST_F(AbilityMechanics, AFighterThatDidNotTakeTheHitIsTriedAgainWhileInTheVolume) {
    Player* target = MakeFighter("target", {0.0f, 0.0f, 1.5f});
    AbilityDefinition d = Definition("test_retry", Mechanics::Melee);
    d.duration = 0.5f;
    d.modifiers = {{Modificator::Modification::Stun, 0.0f, 1.0f}};
    Ability* a = Give(caster, d);
    target->isUnbreakable = true;  // the blow does not land, as with an evasion
    a->Cast();
    Run(0.2f);
    EXPECT_EQ(Lost(target), 0.0f);
    EXPECT_EQ(target->abilitiesImpact->Stun, 0.0f) << "a blow that did not land applies no modifier";
    EXPECT_TRUE(a->affected.empty());
    target->isUnbreakable = false;
    Run(0.5f);
    EXPECT_FLOAT_EQ(Lost(target), static_cast<float>(HitDamage(caster, *a)));
    EXPECT_GT(target->abilitiesImpact->Stun, 0.0f);
}

TEST_F(AbilityMechanics, AnAuraPulsesEveryHalfSecondOnEveryoneInside) {
    Player* left = MakeFighter("left", {-1.5f, 0.0f, 0.0f});
    Player* right = MakeFighter("right", {1.5f, 0.0f, 0.0f});
    Player* outside = MakeFighter("outside", {6.0f, 0.0f, 0.0f});
    AbilityDefinition d = Definition("test_aura", Mechanics::Aura, 0.0f);
    d.damage = 0.2f;
    d.range.radius = 2.5f;
    d.duration = 2.0f;
    d.mainFxDuration = 2.0f;
    Ability* a = Give(caster, d);
    a->Cast();
    Run(2.5f);
    // Pulses at the cast and then each time more than 0.5 s have passed: 4 in a 2 s window.
    const float four = 4.0f * static_cast<float>(HitDamage(caster, *a));
    EXPECT_FLOAT_EQ(Lost(left), four);
    EXPECT_FLOAT_EQ(Lost(right), four);
    EXPECT_EQ(Lost(outside), 0.0f);
    EXPECT_EQ(a->hitFxPool.size(), static_cast<size_t>(Ability::kHitFxPoolSize)) << "pulses show no hit effects";
}

TEST_F(AbilityMechanics, AProjectileStopsAtTheFirstWallWithOneHitEffect) {
    MakeWall({0.0f, 1.0f, 5.0f}, {6.0f, 2.0f, 0.5f});
    Player* behind = MakeFighter("behind", {0.0f, 0.0f, 7.0f});
    AbilityDefinition d = Definition("test_bolt", Mechanics::Range, 0.8f);
    d.range.radius = 0.4f;
    d.distance = 10.0f;
    d.duration = 0.5f;
    d.mainFxDuration = 0.5f;
    d.hitFxDuration = 2.0f;
    Ability* a = Give(caster, d);
    a->Cast();
    EXPECT_NE(a->transform().parent(), &caster->transform()) << "the projectile leaves the caster";
    Run(0.4f);
    EXPECT_TRUE(a->stopMove);
    EXPECT_TRUE(a->hitTheWall);
    EXPECT_LT(a->transform().position().z, 5.0f) << "it stopped at the wall";
    EXPECT_EQ(Ability::kHitFxPoolSize - static_cast<int>(a->hitFxPool.size()), 1);
    EXPECT_FALSE(a->mainFx->activeSelf());
    const glm::vec3 stoppedAt = a->transform().position();
    Run(0.3f);
    EXPECT_EQ(Lost(behind), 0.0f);
    EXPECT_EQ(a->transform().parent(), &caster->transform()) << "brought back once its effect ran out";
    int shownNearWall = 0;
    for (GameObject* o : world.Objects()) {
        if (o->name == "HitFx" && o->activeSelf() && glm::distance(o->transform().position(), stoppedAt) < 2.0f) ++shownNearWall;
    }
    EXPECT_EQ(shownNearWall, 1) << "the burst stays at the wall";
    Run(2.0f);
    EXPECT_EQ(a->hitFxPool.size(), static_cast<size_t>(Ability::kHitFxPoolSize)) << "the hit effect came back";
}

TEST_F(AbilityMechanics, PassThroughDecidesWhetherTheBoltFliesOnAfterAFighter) {
    struct Case {
        bool passThroughPlayers;
        int hitsOnSecond;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.passThroughPlayers ? "pass through" : "stops");
        Player* first = MakeFighter("first", {0.0f, 0.0f, 3.0f});
        Player* second = MakeFighter("second", {0.0f, 0.0f, 6.0f});
        AbilityDefinition d = Definition(c.passThroughPlayers ? "test_lance" : "test_dart", Mechanics::Range, 0.8f);
        d.range.radius = 0.4f;
        d.distance = 9.0f;
        d.duration = 0.6f;
        d.mainFxDuration = 0.6f;
        d.passThroughPlayers = c.passThroughPlayers;
        Ability* a = Give(caster, d);
        a->Cast();
        Run(1.0f);
        const float hit = static_cast<float>(HitDamage(caster, *a));
        EXPECT_FLOAT_EQ(Lost(first), hit) << "each fighter on the path is hit once";
        EXPECT_FLOAT_EQ(Lost(second), static_cast<float>(c.hitsOnSecond) * hit);
        world.Destroy(&first->gameObject());
        world.Destroy(&second->gameObject());
        world.Destroy(&a->gameObject());
        caster->Abilities.clear();
        Run(0.1f);
    }
}

TEST_F(AbilityMechanics, ATrapOnlyShowsItsEffect) {
    Player* target = MakeFighter("target", {0.0f, 0.0f, 1.5f});
    AbilityDefinition d = Definition("test_trap", Mechanics::Trap);
    d.modifiers = {{Modificator::Modification::Stun, 0.0f, 2.0f}};
    d.duration = 0.0f;
    d.mainFxDuration = 1.0f;
    Ability* a = Give(caster, d);
    a->Cast();
    EXPECT_TRUE(a->mainFx->activeSelf());
    Run(0.5f);
    EXPECT_EQ(Lost(target), 0.0f);
    EXPECT_EQ(target->abilitiesImpact->Stun, 0.0f);
    Run(0.6f);
    EXPECT_FALSE(a->mainFx->activeSelf());
}

TEST_F(AbilityMechanics, ABuffActsOnTheCasterOncePerCast) {
    AbilityDefinition d = Definition("test_buff", Mechanics::Buff, 0.0f);
    d.damage = 0.0f;
    d.duration = 0.3f;
    d.modifiers = {{Modificator::Modification::DamageDone, 1.5f, 5.0f}};
    Ability* a = Give(caster, d);
    a->Cast();
    Run(0.5f);
    EXPECT_EQ(caster->abilitiesImpact->impactMods.size(), 1u);
    EXPECT_FLOAT_EQ(caster->abilitiesImpact->DamageDoneValue, 1.5f);
}

TEST_F(AbilityMechanics, AtMostFiveHitEffectsShowAndNoneOffScreen) {
    AbilityDefinition d = Definition("test_sweep", Mechanics::Melee, 2.0f);
    d.range.radius = 3.0f;
    Ability* a = Give(caster, d);
    std::vector<Player*> targets;
    for (int i = 0; i < 6; ++i) targets.push_back(MakeFighter("t", {-2.5f + static_cast<float>(i), 0.0f, 2.0f}));
    a->Cast();
    Run(0.2f);
    for (const Player* t : targets) EXPECT_GT(Lost(t), 0.0f) << "every fighter is hit";
    EXPECT_TRUE(a->hitFxPool.empty()) << "five effects show; the sixth hit shows none";
    Run(1.5f);
    EXPECT_EQ(a->hitFxPool.size(), static_cast<size_t>(Ability::kHitFxPoolSize));

    // Far off screen the hit still lands but shows nothing.
    const glm::vec3 far{400.0f, 0.0f, 0.0f};
    caster->transform().SetPosition(far);
    Player* lone = MakeFighter("lone", far + glm::vec3(0.0f, 0.0f, 2.0f));
    a->Cast();
    Run(0.2f);
    EXPECT_GT(Lost(lone), 0.0f);
    EXPECT_EQ(a->hitFxPool.size(), static_cast<size_t>(Ability::kHitFxPoolSize));
}

}  // namespace
}  // namespace vd
