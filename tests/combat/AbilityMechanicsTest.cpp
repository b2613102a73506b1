/*
 * Casts abilities in a small arena and judges them from outside: by health lost, modifiers applied
 * and effects missing from the hit pool. A test typically fills in a definition, has Give register
 * it as a template and bind an instance to a fighter, calls Cast, then runs frames into or past
 * the ability's duration. Expected losses come from HitDamage, so exact equality also counts the
 * hits. The last two tests take shipped content instead and repeat one setup for four facings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FightFixture.h"

namespace vd {
namespace {

// The caster and the fighters these tests add all get MakeFighter's default bot tag, so the hits
// asserted below also rely on fighters with the same tag being able to hurt each other.
class AbilityMechanics : public testing::FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        caster = MakeFighter("caster", {0.0f, 0.0f, 0.0f});
        Run(1.0f);  // the game clock moves past the first aura pulse moment
    }


    // Made afresh for each test but shared by the rounds inside one, so a looping test that uses
    // it has to undo what a round did to it.
    Player* caster = nullptr;
};

// Exact equality is what proves a single hit: the volume overlaps the target for many physics
// steps, and a hit on each of twenty would cost twenty times HitDamage.
TEST_F(AbilityMechanics, MeleeAndDashHitEachFighterOncePerCast) {
    for (Mechanics mechanic : {Mechanics::Melee, Mechanics::Dash}) {
        SCOPED_TRACE(EnumHelper::GetName(mechanic));
        Player* target = MakeFighter("target", {0.0f, 0.0f, 1.5f});
        // The mechanic's name goes into the key, and through it into the template name, so the two
        // rounds register under different names.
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
        // Definition sets a 5 s cooldown and only 0.6 s have passed, so this second hit depends on
        // Cast itself not checking the cooldown.
        Run(0.6f);
        // Lost measures from full health, so the second cast has to double the figure rather than
        // repeat it.
        EXPECT_FLOAT_EQ(Lost(target), 2.0f * static_cast<float>(HitDamage(caster, *a)));
        world.Destroy(&target->gameObject());
        world.Destroy(&a->gameObject());
        // The list would otherwise keep the ability just destroyed, and the next Give adds to this
        // same list.
        caster->Abilities.clear();
        caster->transform().SetPosition({0.0f, 0.0f, 0.0f});
        Run(0.1f);
    }
}

// The blow is refused for the first 0.2 s of a 0.5 s cast and allowed for the remaining 0.3 s. The
// damage at the end therefore comes from the same cast trying again, not from a new one.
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
    // An entry in affected is what stops a second hit in the same cast, so a refused blow must
    // leave none or the retry below could not happen.
    EXPECT_TRUE(a->affected.empty());
    target->isUnbreakable = false;
    Run(0.5f);
    EXPECT_FLOAT_EQ(Lost(target), static_cast<float>(HitDamage(caster, *a)));
    EXPECT_GT(target->abilitiesImpact->Stun, 0.0f);
}

// The centre has no forward offset, so left and right at 1.5 m lie within the 2.5 m radius and
// outside at 6 m does not. Unlike a melee cast, an aura may hit the same fighter again, which is
// why affected has to stay empty.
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
    Run(0.1f);
    EXPECT_EQ(Ability::kHitFxPoolSize - static_cast<int>(a->hitFxPool.size()), 2) << "one hit effect per fighter a pulse lands on";
    EXPECT_TRUE(a->affected.empty()) << "a pulse remembers nobody";
    // This brings the clock to 2.5 s, past the 2 s window. Pulses fall at the cast and just after
    // 0.5, 1.0 and 1.5 s; because each gap must exceed 0.5 s, a fifth would come after the window
    // has closed.
    Run(2.4f);
    // Pulses at the cast and then each time more than 0.5 s have passed: 4 in a 2 s window.
    const float four = 4.0f * static_cast<float>(HitDamage(caster, *a));
    // HitDamage rounds each hit to a whole number, so the total is four rounded hits, not four
    // times the damage rounded once.
    EXPECT_FLOAT_EQ(Lost(left), four);
    EXPECT_FLOAT_EQ(Lost(right), four);
    EXPECT_EQ(Lost(outside), 0.0f);
    Run(1.0f);
    EXPECT_EQ(a->hitFxPool.size(), static_cast<size_t>(Ability::kHitFxPoolSize)) << "the effects came back";
}

// The wall's near face is at z = 4.75 and the fighter behind stands at z = 7. At 10 m in 0.5 s
// from a start at z = 0.8, an unhindered bolt would be past that fighter within the first 0.4 s
// run, so zero damage there means the wall stopped it.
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
    // Kept because the ability goes back to the caster during the next run, after which its own
    // position no longer tells where the wall was struck.
    const glm::vec3 stoppedAt = a->transform().position();
    Run(0.3f);
    EXPECT_EQ(Lost(behind), 0.0f);
    EXPECT_EQ(a->transform().parent(), &caster->transform()) << "brought back once its effect ran out";
    int shownNearWall = 0;
    // Searches the whole world because an effect in use is no longer in the pool. An effect that
    // had followed the ability back to the caster would be over 2 m from the stopping point and
    // not be counted.
    for (GameObject* o : world.Objects()) {
        if (o->name == "HitFx" && o->activeSelf() && glm::distance(o->transform().position(), stoppedAt) < 2.0f) ++shownNearWall;
    }
    EXPECT_EQ(shownNearWall, 1) << "the burst stays at the wall";
    // The effect lasts 2 s from the impact, so it is still showing at 0.7 s and has run out by 2.7
    // s.
    Run(2.0f);
    EXPECT_EQ(a->hitFxPool.size(), static_cast<size_t>(Ability::kHitFxPoolSize)) << "the hit effect came back";
}

// Flight starts at 0.8 m and covers 9 m, so both fighters, at 3 m and 6 m, are within range. Only
// passThroughPlayers can make the difference for the second one.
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

// The steps up to the last check on walker and late add up to 1.4 s of the trap's 2 s, so they all
// happen in one cast. Lengthening a run here can push a later step past the end of the trap.
TEST_F(AbilityMechanics, ATrapStaysWhereItWasLaidAndHitsEachOpponentWhoStepsInOnce) {
    Player* walker = MakeFighter("walker", {8.0f, 0.0f, 0.0f});
    Player* late = MakeFighter("late", {-8.0f, 0.0f, 0.0f});
    AbilityDefinition d = Definition("test_trap", Mechanics::Trap, -1.5f);  // laid behind the caster
    d.modifiers = {{Modificator::Modification::MoveSpeed, 0.5f, 2.0f}};
    d.duration = 2.0f;
    d.mainFxDuration = 2.0f;
    Ability* a = Give(caster, d);
    a->Cast();
    EXPECT_TRUE(a->mainFx->activeSelf());
    const glm::vec3 laidAt = a->Centre();
    Run(0.2f);
    EXPECT_EQ(Lost(caster), 0.0f) << "the caster stands in its own trap unharmed";

    // Moving the caster 10 m away would drag the trap along if it were still attached to its
    // transform.
    caster->transform().SetPosition({0.0f, 0.0f, 10.0f});
    Run(0.2f);
    EXPECT_LT(glm::distance(a->Centre(), laidAt), 1e-4f) << "the trap stays where it was laid";

    walker->transform().SetPosition({laidAt.x, 0.0f, laidAt.z});
    Run(0.1f);
    const float hit = static_cast<float>(HitDamage(caster, *a));
    EXPECT_FLOAT_EQ(Lost(walker), hit) << "stepping in hurts";
    EXPECT_EQ(walker->abilitiesImpact->impactMods.size(), 1u) << "and applies the ability's modifiers";
    EXPECT_EQ(Ability::kHitFxPoolSize - static_cast<int>(a->hitFxPool.size()), 1);
    Run(0.5f);
    walker->transform().SetPosition({8.0f, 0.0f, 0.0f});
    Run(0.2f);
    // The second visit falls within the same cast, so the trap must remember a fighter that has
    // left, not just those standing inside.
    walker->transform().SetPosition({laidAt.x, 0.0f, laidAt.z});
    late->transform().SetPosition({laidAt.x + 0.5f, 0.0f, laidAt.z});
    Run(0.2f);
    EXPECT_FLOAT_EQ(Lost(walker), hit) << "once per cast, however often it steps in";
    EXPECT_FLOAT_EQ(Lost(late), hit) << "every opponent stepping in is hit";

    Run(1.0f);  // the trap's time is over
    EXPECT_FALSE(a->mainFx->activeSelf());
    EXPECT_EQ(a->transform().parent(), &caster->transform()) << "picked up again";
    // Placed on the old spot after 2.4 s, so a trap that still acted after being picked up would
    // show as lost health.
    Player* after = MakeFighter("after", {laidAt.x, 0.0f, laidAt.z});
    Run(0.3f);
    EXPECT_EQ(Lost(after), 0.0f);
}

// No other fighter is present, so the modifier can only have come from the caster's own cast. The
// buff acts over 0.3 s of frames, and a single entry in impactMods shows it was not added again on
// each step.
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
    // The six stand at x = -2.5 to 2.5, level with the volume's centre at z = 2, so the farthest
    // is 2.5 m away and within the 3 m radius. That is one more hit than the pool has effects.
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
    // The pool was checked to be full before this cast, so a full pool now means no effect was
    // taken for this hit.
    EXPECT_EQ(a->hitFxPool.size(), static_cast<size_t>(Ability::kHitFxPoolSize));
}

// The launch volume spans z = 0.4 to 1.2 and overlaps both the shooter's capsule, which ends at
// 0.5, and the target's, which starts at 0.7. Meeting the shooter first must neither hurt it nor
// let the bolt carry on to the fighter behind, so both creation orders are tried.
TEST_F(AbilityMechanics, ABoltStopsAtTheFirstFighterItHitsWhateverOrderTheCollidersWereMade) {
    for (const bool targetFirst : {true, false}) {
        SCOPED_TRACE(targetFirst ? "target made before the caster" : "caster made before the target");
        // a target close enough to share the launch volume with its caster
        Player* target = targetFirst ? MakeFighter("target", {20.0f, 0.0f, 1.2f}) : nullptr;
        Player* shooter = MakeFighter("shooter", {20.0f, 0.0f, 0.0f});
        if (!targetFirst) target = MakeFighter("target", {20.0f, 0.0f, 1.2f});
        Player* behind = MakeFighter("behind", {20.0f, 0.0f, 5.0f});
        AbilityDefinition d = Definition(targetFirst ? "test_bolt_a" : "test_bolt_b", Mechanics::Range, 0.8f);
        d.range.radius = 0.4f;
        d.distance = 9.0f;
        d.duration = 0.6f;
        d.mainFxDuration = 0.6f;
        Ability* a = Give(shooter, d);
        a->Cast();
        Run(1.0f);
        const float hit = static_cast<float>(HitDamage(shooter, *a));
        EXPECT_FLOAT_EQ(Lost(target), hit);
        EXPECT_EQ(Lost(behind), 0.0f) << "the bolt stopped at the first fighter";
        EXPECT_EQ(Lost(shooter), 0.0f);
        for (Player* p : {target, shooter, behind}) world.Destroy(&p->gameObject());
        Run(0.1f);
    }
}

// Every shipped ability reaches the same places around its caster whichever way it faces.
TEST_F(AbilityMechanics, AnAbilityHitsTheSameRelativeTargetsInEveryCompassDirection) {
    const AbilityContent content = AbilityContent::Load();
    ASSERT_TRUE(content.errors.empty());
    struct Place {
        const char* name;
        float ahead;  // metres along the caster's facing, from its main effect's reach
        float side;   // metres to the caster's right
    };
    // The places are measured from the main effect's offset, not from the caster. With an offset
    // of 1.5 m, "beyond" stands 3.1 m ahead. Apart from "ahead", no place has to be hit or missed;
    // the answer just has to be the same for each yaw.
    const Place places[] = {{"ahead", 0.0f, 0.0f}, {"side 1.7", 0.0f, 1.7f}, {"other side 1.7", 0.0f, -1.7f},
                            {"side 1.0", 0.0f, 1.0f}, {"beyond", 1.6f, 0.0f}, {"behind the caster", -1.2f, 0.0f}};
    const float yaws[] = {0.0f, 90.0f, 180.0f, 270.0f};
    int hitsAhead = 0;
    for (const AbilityDefinition& def : content.abilities) {
        // A buff acts on its caster, so where a target stands says nothing about it.
        if (def.mechanic == Mechanics::Buff) continue;
        AbilityDefinition d = def;
        // The prefix keeps these copies from registering under the shipped abilities' own template
        // names.
        d.descriptionKey = "compass_" + def.descriptionKey;
        for (const Place& place : places) {
            std::vector<bool> hits;
            for (const float yaw : yaws) {
                Player* self = MakeFighter("self", {0.0f, 0.0f, -30.0f}, yaw);
                Ability* a = Give(self, d);
                const glm::vec3 forward = self->transform().forward();
                const glm::vec3 right = self->transform().right();
                // Built from the fighter's own axes, so the target turns with the yaw and a
                // difference in the result can only come from how the ability places its volume.
                const glm::vec3 at = self->transform().position() + forward * (d.mainFx.offset.z + place.ahead) +
                                     right * (d.mainFx.offset.x + place.side);
                Player* target = MakeFighter("target", at);
                world.Frame(kFrame);
                // Enable and Impact are called directly instead of Cast, which tests the reach at
                // one instant without any flight or dash.
                a->Enable();
                hits.push_back(a->Impact(true));
                for (GameObject* o : {&self->gameObject(), &target->gameObject()}) world.Destroy(o);
                world.Frame(kFrame);
            }
            for (size_t i = 1; i < hits.size(); ++i) {
                EXPECT_EQ(hits[i], hits[0]) << def.descriptionKey << " " << place.name << " facing " << yaws[i]
                                            << " differs from facing " << yaws[0];
            }
            if (std::string(place.name) == "ahead") {
                EXPECT_TRUE(hits[0]) << def.descriptionKey << " misses a target at its own centre";
                hitsAhead += hits[0] ? 1 : 0;
            }
        }
    }
    // Counts abilities, once each at yaw 0, so the test cannot pass merely because the content
    // held few abilities to loop over.
    EXPECT_GE(hitsAhead, 8);
}

TEST_F(AbilityMechanics, ABoltFlyingAlongAWallDoesNotStopOnItWhicheverWayItFlies) {
    AbilityDefinition d;
    for (const AbilityDefinition& def : AbilityContent::Load().abilities) {
        if (def.descriptionKey == "ability_ember_bolt") d = def;
    }
    ASSERT_EQ(d.mechanic, Mechanics::Range);
    // A bolt that passes through walls would succeed below without proving anything, so the
    // shipped settings are checked first.
    ASSERT_FALSE(d.passThroughWalls);
    for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        SCOPED_TRACE(yaw);
        const glm::vec3 from{0.0f, 0.0f, -30.0f};  // clear of the fixture's own caster
        Player* self = MakeFighter("self", from, yaw);
        const glm::vec3 forward = self->transform().forward();
        const glm::vec3 right = self->transform().right();
        // a wall whose face runs 1.3 m to the caster's right, along the whole flight
        const bool alongX = std::abs(forward.x) > 0.5f;
        // The wall is 0.5 m thick and centred 1.55 m to the side, which puts its face at 1.3 m. It
        // runs from 2 m behind the shooter to 12 m ahead. The box is not rotated, so its long side
        // has to be swapped to x when the flight goes along x.
        GameObject* wall = MakeWall(from + right * 1.55f + forward * 5.0f + glm::vec3(0.0f, 1.0f, 0.0f),
                                    alongX ? glm::vec3(14.0f, 2.0f, 0.5f) : glm::vec3(0.5f, 2.0f, 14.0f));
        d.descriptionKey = "wall_bolt_" + std::to_string(static_cast<int>(yaw));
        Ability* a = Give(self, d);
        world.Frame(kFrame);
        a->Cast();
        Run(0.3f);
        EXPECT_FALSE(a->hitTheWall);
        EXPECT_FALSE(a->stopMove);
        // Projecting onto the facing direction gives the distance flown for any yaw, and guards
        // against a bolt that never left and so never met the wall.
        EXPECT_GT(glm::dot(a->transform().position() - self->transform().position(), forward), 3.0f) << "still flying";
        for (GameObject* o : {&self->gameObject(), wall}) world.Destroy(o);
        Run(0.1f);
    }
}

}  // namespace
}  // namespace vd
