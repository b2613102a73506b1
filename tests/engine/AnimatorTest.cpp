/*
 * Drives an animation state machine with chosen time steps and compares which events fired, which
 * state is current and how far its clip has played. A test builds an AnimatorController, gives it
 * to an Animator, sets parameters and calls Step; an event sink records what happens inside the
 * step. The last two tests leave the stepping to AnimatorSystem, which runs as part of a World's
 * frame. Event and state times are fractions of the clip length, so they match seconds only for a
 * one-second clip at unit speed. Sinks hold references to locals of the test, which must outlive
 * the last step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"

namespace vd {
namespace {

using Mode = AnimatorConditionMode;

// The length is in seconds. All clips share one name, because the tests tell states apart by state
// name.
AnimationClip Clip(float length, bool loop, std::vector<AnimationEvent> events = {}) {
    AnimationClip c;
    c.name = "clip";
    c.length = length;
    c.loop = loop;
    c.events = std::move(events);
    return c;
}

// The time is a fraction of the clip: 0.5 in a two-second clip is reached after one second at unit
// speed.
AnimationEvent Event(std::string name, float time, int arg = 0) {
    AnimationEvent e;
    e.functionName = std::move(name);
    e.time = time;
    e.intParameter = arg;
    return e;
}

struct Fired {
    std::string name;
    int arg;
    float at;  // normalized time of the state when it fired
    std::string state;
};

// Records every event with the state and time it fired at.
class Journal {
public:
    // The sink keeps pointers to both the journal and the animator, so neither may move or die
    // while steps still run. The state is read inside the callback, which makes the record show
    // the middle of a step and not its end.
    void Attach(Animator& a) {
        a.SetEventSink([this, &a](const AnimationEvent& e) {
            const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo();
            fired.push_back({e.functionName, e.intParameter, info.normalizedTime, std::string(info.name)});
        });
    }
    // Drops times and states, for tests that compare only the order and number of events.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Fired& f : fired) out.push_back(f.name);
        return out;
    }
    std::vector<Fired> fired;
};

// The step count is rounded to the nearest whole number, since a float quotient can land just
// below it and truncation would lose a step. For example, 1.6 s at 1/60 s gives 96 steps. The dt
// must not be zero, and one more than twice as long as the duration gives no step at all.
void StepFor(Animator& a, float seconds, float dt) {
    const int steps = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i) a.Step(dt);
}

TEST(Animator, LoopingEventsFireOncePerPassWhateverTheStepSize) {
    auto c = std::make_shared<AnimatorController>("loop");
    c->AddState("Loop", Clip(1.0f, true, {Event("Start", 0.0f), Event("Mid", 0.3f)}));
    // 2.5 s over a 1 s loop: the moments 0, 0.3, 1, 1.3, 2, 2.3 are crossed.
    const std::vector<float> want = {0.0f, 0.3f, 1.0f, 1.3f, 2.0f, 2.3f};
    // Each size divides 2.5 s evenly, from 150 steps down to one, so all runs end at the same
    // time. The largest ones cross several events and loop ends within a single step.
    for (float dt : {1.0f / 60.0f, 0.05f, 0.1f, 0.25f, 0.5f, 1.25f, 2.5f}) {
        SCOPED_TRACE(dt);
        Animator a(c);
        Journal j;
        j.Attach(a);
        StepFor(a, 2.5f, dt);
        // A fatal check, because the loop below indexes the fired events by the expected count.
        ASSERT_EQ(j.fired.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(j.fired[i].name, i % 2 == 0 ? "Start" : "Mid");
            // The state reads the event's own moment while the event runs, even in one big step.
            EXPECT_NEAR(j.fired[i].at, want[i], 1e-4f);
        }
        // For a looping clip the normalized time keeps counting passes instead of wrapping: 2.5
        // means half way through the third pass. The tolerance is wider here because up to 150
        // additions gather rounding error.
        EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 2.5f, 1e-3f);
    }
}

TEST(Animator, AnEndEventOfAClipThatDoesNotLoopFiresOnce) {
    auto c = std::make_shared<AnimatorController>("once");
    // Time 1.0 is the very end of the clip, reached after 0.5 s.
    c->AddState("Once", Clip(0.5f, false, {Event("End", 1.0f)}));
    for (float dt : {0.01f, 0.1f, 0.5f, 3.0f}) {
        SCOPED_TRACE(dt);
        Animator a(c);
        Journal j;
        j.Attach(a);
        a.Step(0.0f);
        EXPECT_TRUE(j.fired.empty());  // no time passed yet
        // Three seconds are six clip lengths, so an event that fired again while the state rests
        // at its end would show up as a second name.
        StepFor(a, 3.0f, dt);
        EXPECT_EQ(j.Names(), std::vector<std::string>{"End"});
    }
}

// Idle -(Go)-> Swing -(exit 1.0)-> Idle, with events on the swing.
std::shared_ptr<AnimatorController> SwingController() {
    // The state added first is the one an animator starts in, so Idle has to come before Swing.
    auto c = std::make_shared<AnimatorController>("swing");
    c->AddTrigger("Go");
    c->AddTrigger("Unused");
    c->AddState("Idle", Clip(1.0f, true));
    c->AddState("Swing", Clip(1.0f, false, {Event("Early", 0.25f), Event("Late", 0.75f)}));
    // This is transition 0. The cross-fade test changes it by that index, so it has to stay the
    // first one added.
    c->AddTransition("Idle", "Swing", {{Mode::If, "Go"}});
    // AddTransition returns the index that SetExitTime needs. With no condition, the exit time
    // alone decides: Swing is left once its clip has played in full.
    c->SetExitTime(c->AddTransition("Swing", "Idle"), 1.0f);
    return c;
}

TEST(Animator, TriggersAreConsumedByTheTransitionThatUsesThem) {
    Animator a(SwingController());
    a.SetTrigger("Go");
    a.SetTrigger("Unused");
    // The trigger is seen before time is played, so the whole 0.1 s goes to Swing.
    a.Step(0.1f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Swing"));
    EXPECT_FALSE(a.GetTrigger(Animator::StringToHash("Go")));
    // A trigger no transition uses stays set until it is reset.
    EXPECT_TRUE(a.GetTrigger(Animator::StringToHash("Unused")));
    a.ResetTrigger("Unused");
    EXPECT_FALSE(a.GetTrigger(Animator::StringToHash("Unused")));
    // Back in Idle after the exit time, and it stays there.
    a.Step(1.0f);
    // Swing had 0.1 s behind it, so 0.9 s of this step finish it and the other 0.1 s play in Idle.
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Idle"));
    // If Go were still set, Idle would leave for Swing again in this step.
    a.Step(1.0f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST(Animator, TimeLeftAfterAnExitCarriesIntoTheNextState) {
    // These give 96 steps, 4 steps and 1 step. The single one has to fire both events, take the
    // exit and play on in Idle.
    for (float dt : {1.0f / 60.0f, 0.4f, 1.6f}) {
        SCOPED_TRACE(dt);
        Animator a(SwingController());
        Journal j;
        j.Attach(a);
        a.SetTrigger("Go");
        StepFor(a, 1.6f, dt);
        EXPECT_EQ(j.Names(), (std::vector<std::string>{"Early", "Late"}));
        const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo();
        EXPECT_TRUE(info.IsName("Idle"));
        // Of the 1.6 s, Swing uses 1.0 s and Idle gets the remaining 0.6 s.
        EXPECT_NEAR(info.normalizedTime, 0.6f, 1e-3f);
    }
}

TEST(Animator, AnyStateTransitionsComeFirstHonourExclusionsAndSkipSelf) {
    auto c = std::make_shared<AnimatorController>("any");
    c->AddTrigger("Die");
    c->AddTrigger("Flinch");
    c->AddTrigger("Again");
    c->AddState("Idle", Clip(1.0f, true));
    c->AddState("Dead", Clip(1.0f, false));
    c->AddState("Flinch", Clip(1.0f, false));
    c->AddState("Again", Clip(1.0f, false));
    // A source of "*" makes a transition that applies whatever the current state is.
    const int die = c->AddTransition("*", "Dead", {{Mode::If, "Die"}});
    const int flinch = c->AddTransition("*", "Flinch", {{Mode::If, "Flinch"}});
    // Exclusions are stored as state indices, so Dead has to be added before it can be looked up
    // here.
    c->transition(flinch).excludedStates = {c->FindState("Dead")};
    const int again = c->AddTransition("*", "Again", {{Mode::If, "Again"}});
    // Self-transitions are off unless asked for, which is why Dead below does not restart.
    c->transition(again).canTransitionToSelf = true;
    // The state's own transition loses to the any-state one.
    c->AddTransition("Idle", "Flinch", {{Mode::If, "Die"}});
    ASSERT_GE(die, 0);

    Animator a(c);
    a.SetTrigger("Die");
    a.Step(0.1f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Dead"));
    // No way out of Dead: it is excluded from Flinch, and Dead does not restart itself.
    a.SetTrigger("Flinch");
    a.SetTrigger("Die");
    a.Step(0.1f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Dead"));
    // Two steps of 0.1 s add up to 0.2; a restart would have left 0.1.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-4f);
    EXPECT_TRUE(a.GetTrigger(Animator::StringToHash("Die")));  // unused, still set

    a.ResetTrigger("Die");
    // Entering half way makes a restart visible: running on would read 0.6 after the step, a
    // restart reads 0.1.
    a.Play("Again", 0.5f);
    a.SetTrigger("Again");
    a.Step(0.1f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Again"));
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-4f);  // restarted
}

TEST(Animator, ConditionsCompareParameters) {
    auto c = std::make_shared<AnimatorController>("conditions");
    c->AddInt("Talk", 0);
    c->AddFloat("Speed", 0.0f);
    c->AddBool("Flag", false);
    c->AddState("Wait", Clip(1.0f, true));
    c->AddState("Yes", Clip(1.0f, true));
    // One condition, the parameter value it is tested against and whether the machine should move.
    // The setters are lambdas without captures, since only those convert to a plain function
    // pointer.
    struct Case {
        const char* what;
        AnimatorController::NamedCondition condition;
        void (*set)(Animator&);
        bool moves;
    };
    const Case cases[] = {
        {"int greater, equal is not enough", {Mode::Greater, "Talk", 3}, [](Animator& a) { a.SetInteger("Talk", 3); }, false},
        {"int greater", {Mode::Greater, "Talk", 3}, [](Animator& a) { a.SetInteger("Talk", 4); }, true},
        {"int less", {Mode::Less, "Talk", 3}, [](Animator& a) { a.SetInteger("Talk", 2); }, true},
        {"int equals", {Mode::Equals, "Talk", 5}, [](Animator& a) { a.SetInteger("Talk", 5); }, true},
        {"int not equal", {Mode::NotEqual, "Talk", 0}, [](Animator& a) { a.SetInteger("Talk", 0); }, false},
        {"float greater", {Mode::Greater, "Speed", 0.5f}, [](Animator& a) { a.SetFloat("Speed", 0.75f); }, true},
        {"float less", {Mode::Less, "Speed", 0.5f}, [](Animator& a) { a.SetFloat("Speed", 0.75f); }, false},
        {"bool if", {Mode::If, "Flag", 0}, [](Animator& a) { a.SetBool("Flag", true); }, true},
        {"bool if not", {Mode::IfNot, "Flag", 0}, [](Animator& a) { a.SetBool("Flag", true); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case works on its own copy, so that its condition is the only way out of Wait.
        // Adding to the shared controller would let transitions from earlier cases fire in later
        // ones.
        auto copy = std::make_shared<AnimatorController>(*c);
        ASSERT_GE(copy->AddTransition("Wait", "Yes", {k.condition}), 0);
        Animator a(copy);
        k.set(a);
        a.Step(0.1f);
        // Yes has no way out, so a move made at any point of the step still shows at its end.
        EXPECT_EQ(a.GetCurrentAnimatorStateInfo().IsName("Yes"), k.moves);
    }
}

TEST(Animator, SpeedParameterScalesTheClip) {
    auto c = std::make_shared<AnimatorController>("speed");
    c->AddFloat("AttackSpeed", 1.0f);
    // The rate is the product of the state's speed, the named parameter and the animator's own
    // speed. With the last two at 1, half a second at rate 2 plays one second of the two-second
    // clip, which is 0.5.
    c->AddState("Swing", Clip(2.0f, false, {Event("Hit", 0.5f)}), 2.0f, "AttackSpeed");
    struct Case {
        float parameter;
        float animatorSpeed;
        float wantAfterHalfSecond;  // normalized
    };
    // A parameter of 1.5 gives rate 3 and 0.75 of the clip; 0.5 with a doubled animator speed
    // cancels out to 0.5. A zero rate holds the state still, and a negative one leaves the time at
    // 0 rather than below it.
    for (const Case k : {Case{1.0f, 1.0f, 0.5f}, Case{1.5f, 1.0f, 0.75f}, Case{0.5f, 2.0f, 0.5f}, Case{0.0f, 1.0f, 0.0f},
                         Case{-1.0f, 1.0f, 0.0f}}) {
        SCOPED_TRACE(k.parameter);
        Animator a(c);
        a.speed = k.animatorSpeed;
        a.SetFloat("AttackSpeed", k.parameter);
        StepFor(a, 0.5f, 0.05f);
        EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, k.wantAfterHalfSecond, 1e-4f);
    }
}

TEST(Animator, ReplacingTheControllerKeepsSharedValuesAndRestarts) {
    auto first = SwingController();
    auto second = std::make_shared<AnimatorController>("second");
    second->AddTrigger("Go");
    second->AddBool("IsRun", false);
    second->AddState("Start", Clip(1.0f, true));
    second->AddState("Other", Clip(1.0f, true));
    first = std::make_shared<AnimatorController>(*first);
    // Both controllers now declare IsRun and Go with the same kinds, which lets the swap below
    // show how a bool and a trigger are treated.
    first->AddBool("IsRun", false);

    Animator a(first);
    a.SetBool("IsRun", true);
    a.SetTrigger("Go");
    a.Step(0.5f);
    ASSERT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Swing"));
    // The first Go was used up on the way into Swing. No transition out of Swing reads this one,
    // so it is still pending when the controller changes.
    a.SetTrigger("Go");
    a.SetController(second);
    EXPECT_EQ(a.controller(), second);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Start"));
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    EXPECT_TRUE(a.GetBool("IsRun"));
    // A pending trigger is dropped by the swap even though the new controller declares it too,
    // unlike the bool above.
    EXPECT_FALSE(a.GetTrigger(Animator::StringToHash("Go")));

    // Rebind goes back to the initial state with every default.
    a.Play("Other");
    a.Rebind();
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Start"));
    EXPECT_FALSE(a.GetBool("IsRun"));

    // Without a controller the animator is inert.
    a.SetController(nullptr);
    // The call has no parameter to act on and must simply do nothing.
    a.SetTrigger("Go");
    a.Step(1.0f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().name.empty());
}

TEST(Animator, AReceiverThatResetsTheAnimatorEndsTheStep) {
    auto c = std::make_shared<AnimatorController>("reset");
    c->AddState("Loop", Clip(1.0f, true, {Event("A", 0.2f), Event("B", 0.4f)}));
    Animator a(c);
    std::vector<std::string> names;
    // Rebind is called from inside the sink, so the state changes while Step is still on the call
    // stack.
    a.SetEventSink([&](const AnimationEvent& e) {
        names.push_back(e.functionName);
        if (e.functionName == "A") a.Rebind();
    });
    // Half a second would cross both events, A at 0.2 and B at 0.4. The reset at A discards the
    // remaining 0.3 s, so B never fires.
    a.Step(0.5f);
    EXPECT_EQ(names, std::vector<std::string>{"A"});
    // The leftover time is not played on the freshly reset state either.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    // Counting from zero again, 0.3 s reaches A but not B, and A resets the animator once more.
    a.Step(0.3f);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A"}));
}

TEST(Animator, AReceiverThatSetsAParameterIsSeenByTheTransitionsAtOnce) {
    // The event at 0.3 sets the trigger: the machine leaves at 0.3 rather than running on.
    auto c = std::make_shared<AnimatorController>("react");
    c->AddTrigger("Next");
    c->AddState("First", Clip(1.0f, false, {Event("Arm", 0.3f), Event("TooLate", 0.6f)}));
    c->AddState("Second", Clip(1.0f, false));
    c->AddTransition("First", "Second", {{Mode::If, "Next"}});
    Animator a(c);
    Journal j;
    a.SetEventSink([&](const AnimationEvent& e) {
        // Only the names are compared, so the other fields get fixed values.
        j.fired.push_back({e.functionName, 0, 0.0f, ""});
        if (e.functionName == "Arm") a.SetTrigger("Next");
    });
    // Arm fires at 0.3 and the transition is taken there, before TooLate at 0.6. The remaining 0.7
    // s of the step play in Second.
    a.Step(1.0f);
    EXPECT_EQ(j.Names(), std::vector<std::string>{"Arm"});
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Second"));
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.7f, 1e-4f);
}

TEST(Animator, ACycleOfInstantTransitionsStopsAtTheCap) {
    auto c = std::make_shared<AnimatorController>("cycle");
    c->AddState("A", Clip(1.0f, true));
    c->AddState("B", Clip(1.0f, true));
    // With neither condition nor exit time a transition is ready at once, so these two hand the
    // machine back and forth without using any time.
    c->AddTransition("A", "B");
    c->AddTransition("B", "A");
    Animator a(c);
    std::vector<std::string> warnings;
    const Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view, std::string_view message) {
        // Lower levels are left out so that unrelated messages cannot change the count. The text
        // is copied, because a string_view does not own its characters.
        if (level >= LogLevel::Warning) warnings.emplace_back(message);
    });
    a.Step(0.1f);  // returns after the cap instead of turning round for ever
    // The cap's transitions from A end where an even count ends: back at A, with no time played.
    const char* const landed = Animator::kMaxTransitionsPerStep % 2 == 0 ? "A" : "B";
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName(landed));
    // An exact comparison works because no time was ever added.
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cycle: instant transitions form a cycle at this state"), std::string::npos) << warnings[0];
    a.Step(0.1f);
    EXPECT_EQ(warnings.size(), 1u) << "the cycle is reported once";
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName(landed));
    // The installed sink refers to locals of this test, so it has to be replaced before they go
    // out of scope.
    Log::SetSink(previous);
}

TEST(Animator, CrossFadeReportsThePreviousStateAndWeight) {
    auto c = SwingController();
    c = std::make_shared<AnimatorController>(*c);
    // Transition 0 is Idle to Swing. A non-zero duration turns the instant switch into a fade.
    c->transition(0).duration = 0.2f;
    Animator a(c);
    a.Step(0.3f);
    a.SetTrigger("Go");
    // A step of zero still evaluates conditions: the fade begins, but none of it has elapsed, so
    // its weight is 0.
    a.Step(0.0f);
    ASSERT_TRUE(a.IsInTransition());
    EXPECT_TRUE(a.GetPreviousAnimatorStateInfo().IsName("Idle"));
    EXPECT_NEAR(a.GetPreviousAnimatorStateInfo().normalizedTime, 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(a.TransitionWeight(), 0.0f);
    a.Step(0.1f);
    // After 0.1 of a 0.2 fade the new state has half the weight.
    EXPECT_NEAR(a.TransitionWeight(), 0.5f, 1e-4f);
    a.Step(0.1f);
    EXPECT_FALSE(a.IsInTransition());
    // With no fade running the weight reads 1, so the current state counts in full.
    EXPECT_FLOAT_EQ(a.TransitionWeight(), 1.0f);
}

TEST(Animator, UnknownParametersAndWrongKindsAreIgnored) {
    Animator a(SwingController());
    a.SetTrigger("Nope");
    a.SetBool("Go", true);  // a trigger, not a bool
    a.SetFloat("Go", 1.0f);
    EXPECT_FALSE(a.GetBool("Go"));
    EXPECT_FALSE(a.HasParameter("Nope"));
    EXPECT_TRUE(a.HasParameter("Go"));
    EXPECT_FALSE(a.Play("Nope"));
    a.Step(0.1f);
    // Staying in Idle shows that neither wrong-kind call raised Go, which would have started the
    // swing.
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST(AnimatorController, JsonBuildsTheMachineAndListsFaultyPieces) {
    const auto doc = nlohmann::json::parse(R"({
      "initialState": "Idle",
      "parameters": {"Go": {"type": "Trigger"}, "Rate": {"type": "Float", "default": 2}, "Bad": {"type": "Text"}},
      "states": {
        "Idle": {"clip": {"name": "idle", "length": 2, "loop": true}},
        "Act": {"speedParameter": "Rate", "tag": "Attack",
                "clip": {"length": 0.5, "events": [{"function": "Late", "seconds": 0.4}, {"function": "Early", "time": 0.2},
                                                   {"function": "Outside", "seconds": 2}]}}
      },
      "transitions": [
        {"from": ["Idle", "Nowhere"], "to": "Act", "conditions": [{"parameter": "Go", "mode": "If"}]},
        {"from": "Act", "to": "Idle", "exitTime": 1},
        {"from": "Idle", "to": "Act", "conditions": [{"parameter": "Go", "mode": "Greater"}]},
        {"from": "Idle", "to": "Act", "conditions": [{"parameter": "Missing"}]}
      ]
    })");
    // Loading carries on past faulty pieces and collects an error for each, so the sound ones
    // still form a working machine.
    const auto c = AnimatorController::FromJson(doc, "test");
    // Bad type, outside event, unknown source, wrong mode, missing parameter.
    EXPECT_EQ(c->errors().size(), 5u);
    ASSERT_EQ(c->states().size(), 2u);
    // The index is looked up because nlohmann::json sorts object keys by name, so the states need
    // not follow the order in the text.
    const AnimatorState& act = c->states()[static_cast<size_t>(c->FindState("Act"))];
    EXPECT_EQ(act.clip.name, "Act");  // the state name serves when the clip has none
    EXPECT_EQ(act.tag, "Attack");
    // The event outside the clip is reported as an error but still kept.
    ASSERT_EQ(act.clip.events.size(), 3u);
    // Events are sorted by time while loading: Early was written second and comes first.
    EXPECT_EQ(act.clip.events[0].functionName, "Early");
    EXPECT_NEAR(act.clip.events[1].time, 0.8f, 1e-6f);  // 0.4 s of 0.5 s
    EXPECT_FLOAT_EQ(act.clip.events[2].time, 1.0f);     // clamped into the clip

    Animator a(c);
    a.SetTrigger("Go");
    a.Step(0.0f);
    const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Act"));
    EXPECT_TRUE(info.IsTag("Attack"));
    // The Rate parameter defaults to 2 and the state sets no speed of its own.
    EXPECT_FLOAT_EQ(info.speed, 2.0f);
    a.Step(0.25f);  // 0.25 s at rate 2 ends the 0.5 s clip
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

// ---- the frame loop ---------------------------------------------------------------------------

struct Trace {
    std::vector<std::string> lines;
};

// Marks where the Update and LateUpdate phases fall in the shared log, so the animators' place
// between them can be checked.
class Writer : public Component {
public:
    Writer(Trace& l, std::string n) : log(l), name(std::move(n)) {}
    void Update() override { log.lines.push_back(name + ".Update"); }
    void LateUpdate() override { log.lines.push_back(name + ".LateUpdate"); }
    Trace& log;
    std::string name;
};

TEST(AnimatorSystem, StepsActiveAnimatorsAfterUpdateInCreationOrder) {
    World world;
    Trace log;
    auto c = std::make_shared<AnimatorController>("tick");
    // An event at time 0 fires as soon as a state starts to play, so one frame is enough to get a
    // line from each animator that is stepped.
    c->AddState("Loop", Clip(1.0f, true, {Event("Tick", 0.0f)}));

    GameObject* first = world.Create("first");
    first->SetActive(false);  // wakes later, still steps in creation order
    auto* a1 = first->AddComponent<Animator>(c);
    GameObject* second = world.Create("second");
    second->AddComponent<Writer>(log, "w");
    auto* a2 = second->AddComponent<Animator>(c);
    GameObject* third = world.Create("third");
    auto* a3 = third->AddComponent<Animator>(c);
    a3->enabled = false;
    first->SetActive(true);
    a1->SetEventSink([&](const AnimationEvent&) { log.lines.push_back("a1"); });
    a2->SetEventSink([&](const AnimationEvent&) { log.lines.push_back("a2"); });
    a3->SetEventSink([&](const AnimationEvent&) { log.lines.push_back("a3"); });
    // The log is passed as an argument and not captured. The lambda object is gone after this
    // statement, while the coroutine keeps its parameters in its own frame.
    second->AddComponent<Component>()->StartSequence([](Trace& l) -> Sequence {
        co_await NextFrame();
        l.lines.push_back("sequence");
    }(log));

    world.Frame(0.1f);
    // The a1 line comes before a2 although its object was switched on last, and the disabled a3 is
    // silent. Animators run after Update, then sequences, then LateUpdate.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"w.Update", "a1", "a2", "sequence", "w.LateUpdate"}));
    // A disabled animator is not stepped but still counts as registered.
    EXPECT_EQ(AnimatorSystem::For(world).size(), 3u);

    world.Destroy(first);
    world.Frame(0.1f);
    EXPECT_EQ(AnimatorSystem::For(world).size(), 2u);
}

TEST(AnimatorSystem, AnAnimatorDestroyedByAnotherOnesEventIsNotStepped) {
    World world;
    auto c = std::make_shared<AnimatorController>("tick");
    c->AddState("Loop", Clip(1.0f, true, {Event("Tick", 0.0f)}));
    // Created first and therefore stepped first, which lets its event destroy the second animator
    // before that one's turn.
    auto* a1 = world.Create("a")->AddComponent<Animator>(c);
    GameObject* victim = world.Create("b");
    auto* a2 = victim->AddComponent<Animator>(c);
    int victimEvents = 0;
    a1->SetEventSink([&](const AnimationEvent&) {
        // The second animator dies while the system is in the middle of its walk, so a2 must not
        // be used after this.
        world.DestroyImmediate(victim);
        world.Create("late")->AddComponent<Animator>(c);  // joins from the next frame
    });
    a2->SetEventSink([&](const AnimationEvent&) { ++victimEvents; });
    world.Frame(0.1f);
    EXPECT_EQ(victimEvents, 0);
    // The event at 0 is not crossed again between 0.1 and 0.2, so the sink does not run a second
    // time.
    world.Frame(0.1f);
    // The first animator and the late one remain.
    EXPECT_EQ(AnimatorSystem::For(world).size(), 2u);
}

}  // namespace
}  // namespace vd
