#pragma once
// The animation state machine of one body. It plays an AnimatorController: keeps the values of
// its parameters, the current state and its normalized time, fires transitions and hands the
// clips' events to its owner through the event sink. No poses are computed here; the renderer
// reads the state (GetCurrentAnimatorStateInfo, the cross-fade) and poses the body itself.
//
// Every active animator is stepped once per frame, after all Update calls and before the timed
// sequences (AnimatorSystem), so its events fire between the two. Step(dt) may also be called
// by hand (tests, menus that are not in a world's frame loop).
//
// Stepping: time moves through the current state; each event whose moment is crossed fires
// once, in order, on every pass (a looping clip fires again after it wraps, and a long step
// fires everything it skips over). A transition fires as soon as its conditions hold and its
// exit time is reached; the time left in the step carries into the new state.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"

namespace vd {

class AnimatorSystem;

class Animator : public Component {
public:
    using EventSink = std::function<void(const AnimationEvent&)>;
    // More transitions than this in one step means a cycle of instant transitions in the content.
    static constexpr int kMaxTransitionsPerStep = 8;

    Animator();
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    void Awake() override;
    void OnDestroy() override;

    // Multiplier of the whole machine's time, >= 0 (0 freezes it).
    float speed = 1.0f;

    // Replaces the state machine (a weapon's animation set). Bool, int and float values whose
    // name and kind the new controller shares are kept; triggers are cleared; play starts in
    // the new initial state. Null stops the animator.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // The receiver of clip events (one; setting it again replaces it; empty drops events).
    void SetEventSink(EventSink sink) { sink_ = sink ? std::make_shared<EventSink>(std::move(sink)) : nullptr; }

    // Parameters, by name or by the id of StringToHash. Unknown names and wrong kinds are
    // logged once per name and otherwise ignored; getters then return 0 / false.
    static constexpr int StringToHash(std::string_view name) { return AnimatorController::StringToHash(name); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool GetTrigger(int id) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    bool HasParameter(std::string_view name) const;

    // Back to the initial state at time 0 with every parameter at its default.
    void Rebind();
    // Jumps to a state at once (no transition, no exit time); false for an unknown state.
    bool Play(std::string_view stateName, float normalizedTime = 0.0f);

    // Advances the machine by dt seconds of game time (negative counts as 0).
    void Step(float dt);

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    // Cross-fade after a transition with a duration: the state faded from, frozen where it was
    // left, and the weight of the current state (0 at the transition, 1 when done).
    bool IsInTransition() const { return blendFrom_ >= 0; }
    AnimatorStateInfo GetPreviousAnimatorStateInfo() const;
    float TransitionWeight() const;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;  // bools and triggers
    };

    int Lookup(int id, AnimatorParameterType type) const;
    void Warn(int id, const char* problem) const;
    void ResetValues();
    void Enter(int state, double normalizedTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool Ready(const AnimatorTransition& t) const;
    // The first transition ready to fire from the current state, or -1.
    int ReadyTransition() const;
    int FindReadyTransition() const;
    double NextExitTime() const;
    double StateRate() const;  // normalized time per second of game time
    void Fire(int transitionIndex);
    // Fires the events crossed between the current time and `until`; false when the step must
    // stop (the sink reset, replaced or destroyed this animator). `stopped` receives the time
    // up to which events were handled when the sink changed a parameter part way.
    bool FireEvents(double until, double& stopped);
    AnimatorStateInfo InfoOf(int state, double normalizedTime) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<EventSink> sink_;  // shared so a receiver may replace it while it runs
    std::vector<Value> values_;
    int state_ = -1;
    double time_ = 0.0;         // normalized time in the current state (double: long loops stay exact)
    bool freshEntry_ = false;   // the state was just entered: events at moment 0 are still due
    int blendFrom_ = -1;        // state faded from, or -1
    double blendFromTime_ = 0.0;
    float blendElapsed_ = 0.0f;   // seconds
    float blendDuration_ = 0.0f;  // seconds, > 0 while blending
    std::uint64_t epoch_ = 0;         // bumped by Rebind, Play and SetController
    std::uint64_t valuesVersion_ = 0; // bumped by every parameter change
    std::uint64_t valuesChanged_ = 0; // bumped when a parameter's value really changes (or triggers are used up)
    // What ReadyTransition last found no transition ready from: it reads nothing else.
    struct NoTransition {
        const AnimatorController* controller;
        int state;
        double time;
        std::uint64_t valuesChanged;
        bool operator==(const NoTransition&) const = default;
    };
    mutable std::optional<NoTransition> noTransition_;
    mutable std::vector<int> warned_;  // ids already reported
    std::uint64_t serial_;             // creation order, for the frame's stepping order
    AnimatorSystem* system_ = nullptr;

    friend class AnimatorSystem;
};

}  // namespace vd
