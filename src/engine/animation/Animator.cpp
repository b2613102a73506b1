/*
 * Runs the state machine by cutting each step into stretches that end where a decision may change:
 * at an exit time, at an event that touched a parameter, or at the end of the step. Step
 * alternates between firing ready transitions, which take no time, and moving time_ forward while
 * FireEvents calls the sink. The sink may call back into this object, so three counters report
 * what happened: epoch_ for a restarted machine, valuesVersion_ for any setter call, and
 * valuesChanged_ for values that differ. values_ runs parallel to the controller's parameters()
 * and is rebuilt whenever the controller is replaced.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>
#include <string>

#include "core/Log.h"
#include "engine/animation/AnimatorSystem.h"

namespace vd {
namespace {

constexpr const char* kAnimatorLog = "animation";
constexpr double kNever = std::numeric_limits<double>::infinity();

std::uint64_t NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

}  // namespace

Animator::Animator() : serial_(NextSerial()) {}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : serial_(NextSerial()) {
    SetController(std::move(controller));
}

// OnDestroy clears system_, so an animator already taken out there is not removed a second time
// here.
Animator::~Animator() {
    if (system_) system_->Remove(this);
}

void Animator::Awake() {
    if (!system_) {
        system_ = &AnimatorSystem::For(world());
        system_->Add(this);
    }
}

void Animator::OnDestroy() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

// ---- controller and parameters -------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // The old values and controller are set aside first, because ResetValues rebuilds values_ in
    // the new controller's order. An index means nothing across controllers, so carried values are
    // matched by name hash and type.
    std::vector<Value> previous = std::move(values_);
    std::shared_ptr<const AnimatorController> old = std::move(controller_);
    controller_ = std::move(controller);
    ResetValues();
    if (old && controller_) {
        const auto& params = controller_->parameters();
        for (size_t i = 0; i < params.size(); ++i) {
            if (params[i].type == AnimatorParameterType::Trigger) continue;
            const int j = old->FindParameter(params[i].nameHash);
            if (j >= 0 && old->parameters()[static_cast<size_t>(j)].type == params[i].type) {
                values_[i] = previous[static_cast<size_t>(j)];
            }
        }
    }
    warned_.clear();
    // Tells a FireEvents call that may be running further up the stack that its clip and state are
    // no longer current.
    ++epoch_;
    ++valuesVersion_;
    ++valuesChanged_;
    blendFrom_ = -1;
    Enter(controller_ ? controller_->initialState() : -1, 0.0);
}

void Animator::ResetValues() {
    values_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        values_.push_back(v);
    }
}

// Needs a controller, since it reads its name. Step also passes state name hashes here, so states
// and parameters share the one list of reported ids.
void Animator::Warn(int id, const char* problem) const {
    if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
    warned_.push_back(id);
    Log::Warn(kAnimatorLog, (controller_->name().empty() ? std::string("controller") : controller_->name()) + ": " + problem +
                                " (parameter id " + std::to_string(id) + ")");
}

int Animator::Lookup(int id, AnimatorParameterType type) const {
    if (!controller_) return -1;
    const int i = controller_->FindParameter(id);
    if (i < 0) {
        Warn(id, "no such parameter");
        return -1;
    }
    if (controller_->parameters()[static_cast<size_t>(i)].type != type) {
        Warn(id, "parameter used as the wrong kind");
        return -1;
    }
    return i;
}

void Animator::SetTrigger(int id) {
    if (const int i = Lookup(id, AnimatorParameterType::Trigger); i >= 0) {
        Value& v = values_[static_cast<size_t>(i)];
        // Setting a trigger that is already set leaves valuesChanged_ alone, so the cached "no
        // transition" answer stays valid. valuesVersion_ still rises and makes a running
        // FireEvents stop at the current moment.
        if (!v.b) ++valuesChanged_;
        v.b = true;
        ++valuesVersion_;
    }
}

void Animator::ResetTrigger(int id) {
    if (const int i = Lookup(id, AnimatorParameterType::Trigger); i >= 0) {
        Value& v = values_[static_cast<size_t>(i)];
        if (v.b) ++valuesChanged_;
        v.b = false;
        ++valuesVersion_;
    }
}

bool Animator::GetTrigger(int id) const {
    const int i = Lookup(id, AnimatorParameterType::Trigger);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

void Animator::SetBool(int id, bool value) {
    if (const int i = Lookup(id, AnimatorParameterType::Bool); i >= 0) {
        Value& v = values_[static_cast<size_t>(i)];
        if (v.b != value) ++valuesChanged_;
        v.b = value;
        ++valuesVersion_;
    }
}

bool Animator::GetBool(int id) const {
    const int i = Lookup(id, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

void Animator::SetInteger(int id, int value) {
    if (const int i = Lookup(id, AnimatorParameterType::Int); i >= 0) {
        Value& v = values_[static_cast<size_t>(i)];
        if (v.i != value) ++valuesChanged_;
        v.i = value;
        ++valuesVersion_;
    }
}

int Animator::GetInteger(int id) const {
    const int i = Lookup(id, AnimatorParameterType::Int);
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}

void Animator::SetFloat(int id, float value) {
    if (const int i = Lookup(id, AnimatorParameterType::Float); i >= 0) {
        Value& v = values_[static_cast<size_t>(i)];
        // Compares bits rather than values: storing the same NaN again counts as no change, while
        // going from 0.0 to -0.0 counts as one.
        if (std::memcmp(&v.f, &value, sizeof value) != 0) ++valuesChanged_;
        v.f = value;
        ++valuesVersion_;
    }
}

float Animator::GetFloat(int id) const {
    const int i = Lookup(id, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const { return controller_ && controller_->FindParameter(name) >= 0; }

// ---- states ----------------------------------------------------------------------------------

void Animator::Rebind() {
    ResetValues();
    ++epoch_;
    ++valuesVersion_;
    ++valuesChanged_;
    blendFrom_ = -1;
    Enter(controller_ ? controller_->initialState() : -1, 0.0);
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    const int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) {
        Log::Warn(kAnimatorLog, "no state \"" + std::string(stateName) + "\" to play");
        return false;
    }
    ++epoch_;
    blendFrom_ = -1;
    // A negative or NaN start becomes 0, because std::max returns its first argument when the
    // comparison is false. Parameters, including set triggers, are left as they were.
    Enter(s, std::max(0.0, static_cast<double>(normalizedTime)));
    return true;
}

void Animator::Enter(int state, double normalizedTime) {
    state_ = state;
    time_ = normalizedTime;
    freshEntry_ = true;
}

// All conditions must hold, so a transition without conditions passes at once. Int values are
// compared as floats, and triggers are read through the same b field as bools.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        const AnimatorParameterType type = controller_->parameters()[static_cast<size_t>(c.parameter)].type;
        const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
            case AnimatorConditionMode::Less: ok = number < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = number == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = number != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::Ready(const AnimatorTransition& t) const {
    if (t.hasExitTime && time_ < static_cast<double>(t.exitTime)) return false;
    return ConditionsHold(t);
}

// Step ends on a check that finds nothing, and the next Step begins with the same check. If no
// value changed in between, the remembered key matches and the search is skipped. The key must
// cover everything FindReadyTransition depends on.
int Animator::ReadyTransition() const {
    // Nothing it reads has changed since it last found no transition ready: still none.
    const NoTransition now{controller_.get(), state_, time_, valuesChanged_};
    if (noTransition_ && *noTransition_ == now) return -1;
    const int ready = FindReadyTransition();
    if (ready < 0) noTransition_ = now;
    return ready;
}

// Order is priority: any-state transitions come before the state's own, and within each list the
// first ready one wins.
int Animator::FindReadyTransition() const {
    const auto& all = controller_->transitions();
    for (int index : controller_->anyStateTransitions()) {
        const AnimatorTransition& t = all[static_cast<size_t>(index)];
        if (t.to == state_ && !t.canTransitionToSelf) continue;
        if (std::find(t.excludedStates.begin(), t.excludedStates.end(), state_) != t.excludedStates.end()) continue;
        if (Ready(t)) return index;
    }
    for (int index : controller_->states()[static_cast<size_t>(state_)].transitions) {
        if (Ready(all[static_cast<size_t>(index)])) return index;
    }
    return -1;
}

// Gives the nearest exit time strictly ahead whose conditions hold now. Exits already reached are
// left to Ready; counting them here would give a stretch of no length. Conditions that change
// during an event are picked up because the stretch is cut there and this is computed again.
double Animator::NextExitTime() const {
    double next = kNever;
    const auto& all = controller_->transitions();
    auto consider = [&](int index) {
        const AnimatorTransition& t = all[static_cast<size_t>(index)];
        const double exit = t.exitTime;
        if (t.hasExitTime && exit > time_ && exit < next && ConditionsHold(t)) next = exit;
    };
    for (int index : controller_->anyStateTransitions()) consider(index);
    for (int index : controller_->states()[static_cast<size_t>(state_)].transitions) consider(index);
    return next;
}

double Animator::StateRate() const {
    const AnimatorState& s = controller_->states()[static_cast<size_t>(state_)];
    double rate = static_cast<double>(s.speed) * std::max(0.0f, speed);
    if (s.speedParameter >= 0) rate *= values_[static_cast<size_t>(s.speedParameter)].f;
    if (!(rate > 0.0)) return 0.0;  // negative and NaN speeds hold the clip
    // Example: speed 1 with a speed parameter of 2 on a 0.8 second clip gives 2 / 0.8 = 2.5 clip
    // lengths per second.
    return rate / std::max(s.clip.length, AnimationClip::kMinLength);
}

void Animator::Fire(int transitionIndex) {
    const AnimatorTransition& t = controller_->transitions()[static_cast<size_t>(transitionIndex)];
    ++valuesChanged_;  // its triggers are used up
    // Clears just the triggers this transition names; others stay set and can fire a later
    // transition.
    for (const AnimatorCondition& c : t.conditions) {
        if (controller_->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
            values_[static_cast<size_t>(c.parameter)].b = false;
        }
    }
    if (t.duration > 0.0f) {
        // A transition fired during a fade replaces that fade: the state being left becomes the
        // new source, and the earlier source is dropped.
        blendFrom_ = state_;
        blendFromTime_ = time_;
        blendElapsed_ = 0.0f;
        blendDuration_ = t.duration;
    } else {
        blendFrom_ = -1;
    }
    Enter(t.to, 0.0);
}

bool Animator::FireEvents(double until, double& stopped) {
    const AnimationClip& clip = controller_->states()[static_cast<size_t>(state_)].clip;
    const double start = time_;
    const bool inclusive = freshEntry_;
    stopped = until;
    if (clip.events.empty() || !sink_) return true;
    const auto life = lifeToken();
    const std::uint64_t epoch = epoch_;
    const std::uint64_t version = valuesVersion_;
    bool truncating = false;
    // The start is excluded because the previous stretch already handled it, except on a fresh
    // entry, where events exactly at the start are still due.
    auto crossed = [&](double at) { return (at > start || (inclusive && at == start)) && at <= until; };
    // A clip that does not loop has one pass; a looping one passes again every 1.0.
    const double firstPass = clip.loop ? std::max(0.0, std::floor(start) - 1.0) : 0.0;
    const double lastPass = clip.loop ? std::floor(until) : 0.0;
    for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
        for (const AnimationEvent& e : clip.events) {
            const double at = pass + e.time;
            if (!crossed(at)) continue;
            if (truncating && at > stopped) return true;
            // Moves the clock to the event's moment, so a sink that reads the state info sees that
            // time and not the start of the stretch.
            time_ = at;
            const std::shared_ptr<EventSink> sink = sink_;  // kept alive if the receiver replaces it
            if (!sink) continue;                            // the receiver dropped itself
            (*sink)(e);
            // The life token is tested first because epoch_ is a member and can't be read once the
            // animator is gone.
            if (!life->alive || epoch != epoch_) return false;
            if (!truncating && valuesVersion_ != version) {
                // A parameter changed: finish the events of this moment, then let the
                // transitions look again from here.
                truncating = true;
                // With events at 0.35, 0.35 and 0.6, a change made by the first still lets the
                // second fire, then ends the stretch at 0.35. The event at 0.6 stays due if the
                // state keeps playing.
                stopped = at;
            }
        }
    }
    return true;
}

void Animator::Step(float dt) {
    if (!controller_ || state_ < 0) return;
    // FireEvents holds a reference to a clip inside the controller, so the controller must outlive
    // a sink that swaps it.
    const std::shared_ptr<const AnimatorController> keep = controller_;  // the sink may replace it
    double remaining = dt > 0.0f ? static_cast<double>(dt) : 0.0;
    int transitions = 0;
    while (true) {
        const int ready = ReadyTransition();
        if (ready >= 0) {
            // The count covers the whole step and isn't reset when time passes. Reaching the limit
            // drops the rest of the step.
            if (transitions >= kMaxTransitionsPerStep) {
                Warn(controller_->states()[static_cast<size_t>(state_)].nameHash, "instant transitions form a cycle at this state");
                break;
            }
            ++transitions;
            Fire(ready);
            continue;
        }
        // Tested after the transitions, so one that becomes ready exactly at the end of the step
        // still fires in it, and a step of 0 can fire transitions too.
        if (remaining <= 0.0) break;
        const double rate = StateRate();
        double seconds = remaining;
        if (rate > 0.0) {
            const double start = time_;
            double until = start + remaining * rate;
            const double exit = NextExitTime();
            const bool toExit = exit < until;
            // Example: at 0.9 in a 0.8 second clip (rate 1.25), a 0.1 second step would reach
            // 1.025. An exit at 1.0 cuts it there after 0.08 seconds, and the other 0.02 go to the
            // next state.
            if (toExit) until = exit;
            double stopped = until;
            const std::uint64_t epoch = epoch_;
            const auto life = lifeToken();
            if (!FireEvents(until, stopped)) return;
            if (!life->alive || epoch != epoch_) return;
            // Takes the exit time itself instead of adding up seconds, so rounding can't leave
            // time_ just short of it and fail the test in Ready.
            time_ = stopped;
            freshEntry_ = false;
            seconds = (toExit || stopped < until) ? std::min(remaining, (stopped - start) / rate) : remaining;
        }
        remaining -= seconds;
        if (blendFrom_ >= 0) {
            // The fade counts step seconds, not clip time, so a state's speed doesn't alter how
            // long it lasts.
            blendElapsed_ += static_cast<float>(seconds);
            if (blendElapsed_ >= blendDuration_) blendFrom_ = -1;
        }
        // A held clip can't reach an event or exit time, so nothing more can happen in this step.
        if (rate <= 0.0) break;
    }
}

// ---- reading ---------------------------------------------------------------------------------

AnimatorStateInfo Animator::InfoOf(int state, double normalizedTime) const {
    AnimatorStateInfo info;
    if (!controller_ || state < 0) return info;
    const AnimatorState& s = controller_->states()[static_cast<size_t>(state)];
    info.name = s.name;
    info.clipName = s.clip.name;
    info.tag = s.tag;
    info.nameHash = s.nameHash;
    info.normalizedTime = static_cast<float>(normalizedTime);
    info.length = s.clip.length;
    float effective = s.speed * std::max(0.0f, speed);
    if (s.speedParameter >= 0) effective *= values_[static_cast<size_t>(s.speedParameter)].f;
    info.speed = effective > 0.0f ? effective : 0.0f;
    info.loop = s.clip.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const { return InfoOf(state_, time_); }

AnimatorStateInfo Animator::GetPreviousAnimatorStateInfo() const { return InfoOf(blendFrom_, blendFromTime_); }

// With no fade running the current state has full weight; 0.05 seconds into a 0.2 second fade it
// is 0.25.
float Animator::TransitionWeight() const {
    if (blendFrom_ < 0 || blendDuration_ <= 0.0f) return 1.0f;
    return std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
}

}  // namespace vd
