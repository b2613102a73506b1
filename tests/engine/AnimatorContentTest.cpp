/*
 * Plays the real animation sets through the Animator and checks what gameplay hangs on: which
 * events fire, when they fire and which state follows. A stub takes the fighter's place, turning
 * presses into triggers, stepping at 60 frames a second and recording the events its sink
 * receives. Its clock moves on before each step, so a blow is stamped with the end of its frame,
 * and the timing checks allow one frame of tolerance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"

namespace vd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A set listed here has to meet the parameter, attack state and swing order rules of the tests
// that loop over the list.
const char* const kWeapons[] = {"Sword1", "Sword2", "Club",     "Axe",    "Sword3",       "Hammer",         "Axe1",              "Katana",
                                "Naginata", "BoneAxe", "Spear1", "CrystalSword", "CrystalHalberd", "CrystalSwordDouble", "Spear5"};
// Each name is both a trigger and the state it leads to; the cast test compares the two.
const char* const kCastTriggers[] = {"CastRange", "CastMelee", "CastAura", "CastDash", "CastBuff", "CastTrap"};

// Stands in for the fighter: it answers the clip events the way the fighter does.
struct FighterStub {
    // The sink captures this, so a stub must stay where it was built: a copy's or moved stub's
    // animator would still report to the old object.
    explicit FighterStub(const std::string& set) : animator(AnimationLibrary::Instance().Get(set)) {
        animator.SetEventSink([this](const AnimationEvent& e) {
            if (e.functionName == "Hit") {
                // The event's number is the swing's place in the chain, 0 to 2.
                hits.push_back(e.intParameter);
                hitTimes.push_back(clock);
            } else if (e.functionName == "ResetHit") {
                // Drops a press that is still waiting, so only one made after this event can chain
                // into the next swing.
                animator.ResetTrigger("Attack");
            } else if (e.functionName == "Step") {
                ++steps;
            } else if (e.functionName == "CastAbility") {
                ++casts;
            } else {
                others.push_back(e.functionName);
            }
        });
    }
    // One frame: optional press, then the animator's step.
    void Frame(bool press = false) {
        // The press goes in before the step so that the same frame can already act on it.
        if (press) animator.SetTrigger("Attack");
        clock += kFrame;
        animator.Step(kFrame);
    }
    void Frames(float seconds, bool holdAttack = false) {
        // Runs while the summed time is below the limit, so a part of a frame counts as a whole
        // one: 84.5 frames' worth gives 85. With holdAttack the trigger is set anew each frame.
        for (float t = 0.0f; t < seconds; t += kFrame) Frame(holdAttack);
    }
    std::string State() const { return std::string(animator.GetCurrentAnimatorStateInfo().name); }

    Animator animator;
    std::vector<int> hits;
    std::vector<float> hitTimes;  // seconds since the stub was made, at the end of the frame of the blow
    std::vector<std::string> others;
    int steps = 0;
    int casts = 0;
    float clock = 0.0f;
};

TEST(AnimatorContent, EveryWeaponSetLoadsCleanWithTheFighterParameters) {
    const char* const params[] = {"MoveSpeed", "AttackSpeed", "IsRun", "IsStun", "Attack", "Dance", "Death"};
    for (const char* weapon : kWeapons) {
        SCOPED_TRACE(weapon);
        const auto set = AnimationLibrary::Instance().Get(weapon);
        ASSERT_NE(set, nullptr);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(set->errors().empty()) << set->errors().front();
        // A negative index means the set lacks the parameter.
        for (const char* p : params) EXPECT_GE(set->FindParameter(p), 0) << p;
        for (const char* p : kCastTriggers) EXPECT_GE(set->FindParameter(p), 0) << p;
        for (const char* attack : {"Attack1", "Attack2", "Attack3"}) {
            const AnimatorState& s = set->states()[static_cast<size_t>(set->FindState(attack))];
            EXPECT_EQ(s.speedParameter, set->FindParameter("AttackSpeed")) << attack;
        }
    }
    const auto fade = AnimationLibrary::Instance().Get("FadePanel");
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->errors().empty());
    // The same set is shared, not loaded again.
    EXPECT_EQ(AnimationLibrary::Instance().Get("Sword1"), AnimationLibrary::Instance().Get("Sword1"));
    EXPECT_EQ(AnimationLibrary::Instance().Get("NoSuchWeapon"), nullptr);
}

TEST(AnimatorContent, AWeaponOverridesOnlyWhatItNames) {
    const auto katana = AnimationLibrary::Instance().Get("Katana");
    const auto sword = AnimationLibrary::Instance().Get("Sword1");
    const AnimatorState& k3 = katana->states()[static_cast<size_t>(katana->FindState("Attack3"))];
    const AnimatorState& s3 = sword->states()[static_cast<size_t>(sword->FindState("Attack3"))];
    EXPECT_EQ(k3.clip.name, "katana_draw_cut");
    EXPECT_NE(s3.clip.name, k3.clip.name);
    // The replacement clip looks different but must keep the sword's length and number of events,
    // and its blow still carries index 2 as the third of the chain.
    EXPECT_FLOAT_EQ(k3.clip.length, s3.clip.length);
    ASSERT_EQ(k3.clip.events.size(), s3.clip.events.size());
    EXPECT_EQ(k3.clip.events[0].functionName, "Hit");
    EXPECT_EQ(k3.clip.events[0].intParameter, 2);
}

TEST(AnimatorContent, AHeldAttackChainsTheThreeSwingsAndStartsOver) {
    for (const char* weapon : kWeapons) {
        SCOPED_TRACE(weapon);
        FighterStub f(weapon);
        f.Frames(4.0f, /*holdAttack=*/true);
        // At least four blows are needed to see the chain wrap: 0, 1, 2, then 0 again.
        ASSERT_GE(f.hits.size(), 4u);
        for (size_t i = 0; i < f.hits.size(); ++i) EXPECT_EQ(f.hits[i], static_cast<int>(i % 3));
    }
}

TEST(AnimatorContent, AnUnchainedSwingStartsAgainAtTheFirstBlow) {
    FighterStub f("Sword1");
    f.Frame(true);
    f.Frames(1.5f);
    EXPECT_EQ(f.State(), "Idle");
    f.Frame(true);
    f.Frames(1.5f);
    // Once back in Idle the chain is forgotten, so the second press gives blow 0 and not 1.
    EXPECT_EQ(f.hits, (std::vector<int>{0, 0}));
}

TEST(AnimatorContent, APressDuringTheWindUpIsDroppedAndOneAfterTheBlowChains) {
    FighterStub early("Sword1");
    early.Frame(true);
    early.Frames(0.1f);
    early.Frame(true);  // before the blow: ResetHit clears it
    early.Frames(1.5f);
    EXPECT_EQ(early.hits, std::vector<int>{0});

    FighterStub late("Sword1");
    late.Frame(true);
    // At normal speed the blow lands 0.35 s after the press, so 0.45 s is past it, while the 0.1 s
    // above is well before.
    late.Frames(0.45f);
    late.Frame(true);  // after the blow: queued for the next swing
    late.Frames(1.5f);
    EXPECT_EQ(late.hits, (std::vector<int>{0, 1}));
}

TEST(AnimatorContent, AttackSpeedSetsWhenTheBlowLands) {
    struct Case {
        float attackSpeed;
        float landsAfter;  // seconds after the press
    };
    // The time is 0.35 s divided by the attack speed: 0.35 / 2 = 0.175 and 0.35 / 0.5 = 0.7. The
    // one second run below covers the slowest case.
    for (const Case c : {Case{1.0f, 0.35f}, Case{2.0f, 0.175f}, Case{0.5f, 0.7f}}) {
        SCOPED_TRACE(c.attackSpeed);
        FighterStub f("Sword1");
        f.animator.SetFloat("AttackSpeed", c.attackSpeed);
        f.Frame(true);
        f.Frames(1.0f);
        ASSERT_FALSE(f.hitTimes.empty());
        // The press frame's own time already counts for the swing.
        EXPECT_NEAR(f.hitTimes[0], c.landsAfter, kFrame);
    }
}

TEST(AnimatorContent, StunInterruptsASwingAndDeathEndsEverythingUntilRebind) {
    FighterStub f("Hammer");
    f.Frame(true);
    f.Frames(0.1f);
    f.animator.SetBool("IsStun", true);
    f.Frames(1.0f);
    // IsStun is a bool and not a trigger, so the state holds until it is set to false.
    EXPECT_EQ(f.State(), "Stun");
    EXPECT_TRUE(f.hits.empty());
    f.animator.SetBool("IsStun", false);
    f.Frames(0.1f);
    EXPECT_EQ(f.State(), "Idle");

    f.animator.SetTrigger("Death");
    f.Frames(0.1f);
    EXPECT_EQ(f.State(), "Death");
    // A dance, a stun and an attack press all arrive while dead, and none may lead out of Death.
    f.animator.SetTrigger("Dance");
    f.animator.SetBool("IsStun", true);
    f.Frame(true);
    f.Frames(2.0f);
    EXPECT_EQ(f.State(), "Death");
    EXPECT_TRUE(f.hits.empty());

    // IsStun is still true from above, so reaching Idle shows that Rebind clears the parameters
    // along with the state.
    f.animator.Rebind();  // a revived or reused body
    f.Frames(0.5f);
    EXPECT_EQ(f.State(), "Idle");
}

TEST(AnimatorContent, EachCastTriggerReleasesOneCastAndReturns) {
    for (const char* trigger : kCastTriggers) {
        SCOPED_TRACE(trigger);
        FighterStub f("Spear5");
        f.Frames(0.2f);
        f.animator.SetTrigger(trigger);
        f.Frame();
        EXPECT_EQ(f.State(), trigger);
        f.Frames(1.5f);
        EXPECT_EQ(f.casts, 1);
        EXPECT_EQ(f.State(), "Idle");
    }
    // A cast cuts into a swing; the swing's blow is lost.
    FighterStub f("Axe");
    f.Frame(true);
    // Set one frame into the swing, long before its blow is due.
    f.animator.SetTrigger("CastAura");
    f.Frames(1.5f);
    EXPECT_TRUE(f.hits.empty());
    EXPECT_EQ(f.casts, 1);
}

TEST(AnimatorContent, RunningStepsTwicePerStrideAtTheRunSpeed) {
    struct Case {
        float moveSpeed;
        int steps;  // in 1.4 s: two strides of 0.7 s at speed 1
    };
    // 1.4 s holds two strides of 0.7 s at speed 1, so 4 steps; at speed 2 a stride takes 0.35 s,
    // giving four strides and 8 steps.
    for (const Case c : {Case{1.0f, 4}, Case{2.0f, 8}}) {
        SCOPED_TRACE(c.moveSpeed);
        FighterStub f("Club");
        f.animator.SetFloat("MoveSpeed", c.moveSpeed);
        f.animator.SetBool("IsRun", true);
        // The extra half frame adds an 85th frame to the 84 of 1.4 s, so rounding in the summed
        // time cannot cut the last stride short.
        f.Frames(1.4f + kFrame / 2);
        EXPECT_EQ(f.State(), "Run");
        EXPECT_EQ(f.steps, c.steps);
    }
}

TEST(AnimatorContent, TheFadePanelCallsOnFadeCompleteOnceAtTheEndOfItsFade) {
    Animator a(AnimationLibrary::Instance().Get("FadePanel"));
    std::vector<float> completedAt;
    float clock = 0.0f;
    a.SetEventSink([&](const AnimationEvent& e) {
        if (e.functionName == "OnFadeComplete") completedAt.push_back(clock);
    });
    // Half a second without the trigger must complete nothing, so the event belongs to the
    // fade-out and not to the panel's resting state.
    for (int i = 0; i < 30; ++i, clock += kFrame) a.Step(kFrame);
    EXPECT_TRUE(completedAt.empty());
    a.SetTrigger("FadeOut");
    const float pressed = clock;
    // 120 frames are 2 s, four times the fade's 0.5 s, leaving room for a repeated event to show
    // up in the count.
    for (int i = 0; i < 120; ++i) {
        clock += kFrame;
        a.Step(kFrame);
    }
    ASSERT_EQ(completedAt.size(), 1u);
    EXPECT_NEAR(completedAt[0] - pressed, 0.5f, kFrame);
}

}  // namespace
}  // namespace vd
