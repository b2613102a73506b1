/*
 * Turns builder calls or a JSON document into the tables of one state machine, which refer to each
 * other by index. FromJson works through ParseState and ParseTransition, which end in the same
 * AddState and AddTransition that code calls, so both routes meet the same checks. Names are
 * resolved the moment an item is added, so parameters must come before the states and transitions
 * that use them, and states before transitions. Refused input goes to Error, while out-of-range
 * numbers are corrected and the item kept. Nothing is removed or reordered later, which keeps
 * handed-out indices valid.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/JsonNumber.h"
#include "core/Log.h"

namespace vd {
namespace {

constexpr const char* kAnimatorControllerLog = "animation";

// Falls back when the key is absent or its value does not convert. find() gives end() on a JSON
// value that is not an object, so list elements can be passed without testing them first.
float NumberOr(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    const auto v = it != j.end() ? JsonFloat(*it) : std::nullopt;
    return v.value_or(fallback);
}

bool BoolOr(const nlohmann::json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string TextOr(const nlohmann::json& j, const char* key, std::string fallback = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// "from" may be one name or a list of names.
std::vector<std::string> NameList(const nlohmann::json& j, const char* key) {
    // Entries that are not strings are dropped without a message; a missing key or a value of
    // another type gives an empty list.
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (it->is_string()) {
        out.push_back(it->get<std::string>());
    } else if (it->is_array()) {
        for (const auto& n : *it) {
            if (n.is_string()) out.push_back(n.get<std::string>());
        }
    }
    return out;
}

}  // namespace

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

void AnimatorController::Error(std::string message) {
    // The list keeps the bare message; only the log line carries the controller's name, to tell
    // controllers apart.
    errors_.push_back(message);
    Log::Error(kAnimatorControllerLog, (name_.empty() ? std::string("controller") : name_) + ": " + message);
}

int AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
    if (name.empty()) {
        Error("a parameter without a name");
        return -1;
    }
    const int hash = StringToHash(name);
    // Lookups compare hashes only, so two names with one hash could not be told apart later. The
    // second is refused like a true duplicate, and comparing the names merely picks the message.
    if (const int existing = FindParameter(hash); existing >= 0) {
        Error(parameters_[static_cast<size_t>(existing)].name == name ? "parameter \"" + name + "\" is defined twice"
                                                                      : "parameter \"" + name + "\" has the id of another");
        return -1;
    }
    AnimatorParameter p;
    p.name = std::move(name);
    p.nameHash = hash;
    p.type = type;
    // Must grow in step with parameters_: FindParameter returns a position in this list, which
    // callers use as an index into the other.
    parameterHashes_.push_back(p.nameHash);
    parameters_.push_back(std::move(p));
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddFloat(std::string name, float defaultValue) {
    const int i = AddParameter(std::move(name), AnimatorParameterType::Float);
    if (i >= 0) parameters_[static_cast<size_t>(i)].defaultFloat = defaultValue;
    return i;
}

int AnimatorController::AddInt(std::string name, int defaultValue) {
    const int i = AddParameter(std::move(name), AnimatorParameterType::Int);
    if (i >= 0) parameters_[static_cast<size_t>(i)].defaultInt = defaultValue;
    return i;
}

int AnimatorController::AddBool(std::string name, bool defaultValue) {
    const int i = AddParameter(std::move(name), AnimatorParameterType::Bool);
    if (i >= 0) parameters_[static_cast<size_t>(i)].defaultBool = defaultValue;
    return i;
}

int AnimatorController::AddTrigger(std::string name) { return AddParameter(std::move(name), AnimatorParameterType::Trigger); }

int AnimatorController::AddState(std::string name, AnimationClip clip, float speed, std::string_view speedParameter) {
    // AddTransition reads this name as any state, so a state called that could not be named as a
    // source.
    if (name.empty() || name == kAnyStateName) {
        Error("a state needs a name other than \"" + std::string(kAnyStateName) + "\"");
        return -1;
    }
    const int hash = StringToHash(name);
    if (FindState(hash) >= 0) {
        Error("state \"" + name + "\" is defined twice (or shares its id with another)");
        return -1;
    }
    AnimatorState s;
    s.name = std::move(name);
    s.nameHash = hash;
    // Negated so that NaN, for which >= is false, is caught too.
    if (!(clip.length >= AnimationClip::kMinLength)) {
        Error("state \"" + s.name + "\": clip length must be at least " + std::to_string(AnimationClip::kMinLength) + " s");
        clip.length = AnimationClip::kMinLength;
    }
    for (AnimationEvent& e : clip.events) {
        if (!(e.time >= 0.0f && e.time <= 1.0f)) {
            Error("state \"" + s.name + "\": event \"" + e.functionName + "\" lies outside its clip");
            // 1.3 becomes 1 and -0.2 becomes 0, but NaN passes through clamp unchanged and needs
            // the test against itself.
            e.time = std::clamp(e.time, 0.0f, 1.0f);
            if (!(e.time == e.time)) e.time = 0.0f;  // NaN
        }
    }
    // Runs after the repair above, since a NaN would break the ordering that the sort relies on.
    // Being stable, it keeps events of equal time in the order given.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    s.clip = std::move(clip);
    if (!(speed >= 0.0f)) {
        Error("state \"" + s.name + "\": speed must not be negative");
        speed = 0.0f;
    }
    s.speed = speed;
    // An unknown or non-float speed parameter does not cost the state: it is kept with
    // speedParameter at -1, so its constant speed alone applies.
    if (!speedParameter.empty()) {
        const int p = FindParameter(speedParameter);
        if (p < 0 || parameters_[static_cast<size_t>(p)].type != AnimatorParameterType::Float) {
            Error("state \"" + s.name + "\": speed parameter \"" + std::string(speedParameter) + "\" is not a float parameter");
        } else {
            s.speedParameter = p;
        }
    }
    states_.push_back(std::move(s));
    if (initialState_ < 0) initialState_ = 0;
    return static_cast<int>(states_.size()) - 1;
}

// Checks everything on a local transition and stores it only when all of it holds, so a refusal
// leaves the tables untouched. One faulty condition rejects the whole transition; dropping just
// that condition would let it fire more readily than written. The returned index is a position in
// transitions_, and the same number is entered in the source state's list or in anyState_.
int AnimatorController::AddTransition(std::string_view from, std::string_view to, const std::vector<NamedCondition>& conditions) {
    const std::string label = std::string(from) + " -> " + std::string(to);
    AnimatorTransition t;
    if (from != kAnyStateName) {
        t.from = FindState(from);
        if (t.from < 0) {
            Error("transition " + label + ": no state \"" + std::string(from) + "\"");
            return -1;
        }
    }
    t.to = FindState(to);
    if (t.to < 0) {
        Error("transition " + label + ": no state \"" + std::string(to) + "\"");
        return -1;
    }
    for (const NamedCondition& c : conditions) {
        const int p = FindParameter(c.parameter);
        if (p < 0) {
            Error("transition " + label + ": no parameter \"" + c.parameter + "\"");
            return -1;
        }
        const AnimatorParameterType type = parameters_[static_cast<size_t>(p)].type;
        const bool flagMode = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
        const bool flagType = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        // Flag modes go with Bool and Trigger, comparing modes with Float and Int. If on a Trigger
        // passes (true, true), Equals on a Float passes (false, false), Greater on a Bool is
        // refused (false, true).
        if (flagMode != flagType) {
            Error("transition " + label + ": mode " + EnumHelper::GetName(c.mode) + " does not suit " +
                  EnumHelper::GetName(type) + " parameter \"" + c.parameter + "\"");
            return -1;
        }
        t.conditions.push_back({c.mode, p, c.threshold});
    }
    const int index = static_cast<int>(transitions_.size());
    transitions_.push_back(std::move(t));
    // Indices are appended as they arise, so the order of adding is the priority order in both
    // lists.
    if (transitions_.back().from == AnimatorTransition::kAnyState) {
        anyState_.push_back(index);
    } else {
        states_[static_cast<size_t>(transitions_.back().from)].transitions.push_back(index);
    }
    return index;
}

// -0.5 becomes 0, and so does NaN, because std::max returns its first argument when the comparison
// fails. The index is not checked and must come from an AddTransition that succeeded.
void AnimatorController::SetExitTime(int transitionIndex, float normalizedTime) {
    AnimatorTransition& t = transition(transitionIndex);
    t.hasExitTime = true;
    t.exitTime = std::max(0.0f, normalizedTime);
}

// An unknown name leaves the earlier choice in place, which is the first state unless another was
// set before.
bool AnimatorController::SetInitialState(std::string_view name) {
    const int s = FindState(name);
    if (s < 0) {
        Error("initial state \"" + std::string(name) + "\" does not exist");
        return false;
    }
    initialState_ = s;
    return true;
}

void AnimatorController::SetStateTag(int stateIndex, std::string tag) { states_[static_cast<size_t>(stateIndex)].tag = std::move(tag); }

// Searches the separate hash list instead of the full entries, so a lookup walks a compact row of
// ints.
int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameterHashes_.size(); ++i) {
        if (parameterHashes_[i] == nameHash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(int nameHash) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

// ---- JSON -------------------------------------------------------------------------------

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& doc, std::string name) {
    // The result is never null: even a document that is not an object gives an empty controller
    // whose errors() tells why.
    auto c = std::make_shared<AnimatorController>(std::move(name));
    if (!doc.is_object()) {
        c->Error("the document is not a JSON object");
        return c;
    }
    if (auto params = doc.find("parameters"); params != doc.end() && params->is_object()) {
        for (const auto& [pname, p] : params->items()) {
            const auto type = EnumHelper::Parse<AnimatorParameterType>(TextOr(p, "type"));
            if (!type) {
                c->Error("parameter \"" + pname + "\": type must be Float, Int, Bool or Trigger");
                continue;
            }
            switch (*type) {
                case AnimatorParameterType::Float: c->AddFloat(pname, NumberOr(p, "default", 0.0f)); break;
                // The default passes through a float and the cast cuts the fraction, so 2.9
                // becomes 2.
                case AnimatorParameterType::Int: c->AddInt(pname, static_cast<int>(NumberOr(p, "default", 0.0f))); break;
                case AnimatorParameterType::Bool: c->AddBool(pname, BoolOr(p, "default", false)); break;
                case AnimatorParameterType::Trigger: c->AddTrigger(pname); break;
            }
        }
    }
    auto states = doc.find("states");
    if (states == doc.end() || !states->is_object() || states->empty()) {
        c->Error("no states");
        return c;
    }
    // nlohmann::json keeps object keys sorted, so index 0 goes to the first accepted state by
    // name, not by place in the document: of Walk and Idle it is Idle. That state serves when no
    // valid initialState is given.
    for (const auto& [sname, s] : states->items()) c->ParseState(sname, s);
    if (auto initial = doc.find("initialState"); initial != doc.end() && initial->is_string()) {
        c->SetInitialState(initial->get<std::string>());
    } else {
        c->Error("no initialState; the first state serves");
    }
    if (auto list = doc.find("transitions"); list != doc.end()) {
        if (!list->is_array()) {
            c->Error("transitions must be a list");
        } else {
            for (size_t i = 0; i < list->size(); ++i) c->ParseTransition((*list)[i], i);
        }
    }
    return c;
}

bool AnimatorController::ParseState(const std::string& stateName, const nlohmann::json& state) {
    if (!state.is_object()) {
        Error("state \"" + stateName + "\" is not an object");
        return false;
    }
    AnimationClip clip;
    // Named so that it outlives the reference cj bound to it below. Reading from it yields the
    // fallbacks, so a state without a clip object gets a one-second clip that does not loop.
    const nlohmann::json empty = nlohmann::json::object();
    auto clipIt = state.find("clip");
    const nlohmann::json& cj = clipIt != state.end() && clipIt->is_object() ? *clipIt : empty;
    clip.name = TextOr(cj, "name", stateName);
    clip.length = NumberOr(cj, "length", 1.0f);
    clip.loop = BoolOr(cj, "loop", false);
    if (auto events = cj.find("events"); events != cj.end() && events->is_array()) {
        for (const auto& ej : *events) {
            AnimationEvent e;
            e.functionName = TextOr(ej, "function");
            if (e.functionName.empty()) {
                Error("state \"" + stateName + "\": an event without a function");
                continue;
            }
            // A moment is given either normalized ("time") or in clip seconds ("seconds").
            if (ej.contains("seconds")) {
                // 0.5 seconds of a 2 second clip gives 0.25. The lower bound keeps a length of 0
                // from dividing by zero. 3 seconds gives 1.5, which AddState clamps to 1 with an
                // error.
                e.time = NumberOr(ej, "seconds", 0.0f) / std::max(clip.length, AnimationClip::kMinLength);
            } else {
                e.time = NumberOr(ej, "time", 0.0f);
            }
            e.intParameter = static_cast<int>(NumberOr(ej, "int", 0.0f));
            e.floatParameter = NumberOr(ej, "float", 0.0f);
            e.stringParameter = TextOr(ej, "string");
            clip.events.push_back(std::move(e));
        }
    }
    const int index = AddState(stateName, std::move(clip), NumberOr(state, "speed", 1.0f), TextOr(state, "speedParameter"));
    if (index < 0) return false;
    SetStateTag(index, TextOr(state, "tag"));
    return true;
}

// Adds one transition per source name, so a "from" list of Idle and Run yields two, with the same
// conditions and settings. An unknown condition mode gives up the whole entry before anything is
// added, while an unknown source or excluded state is reported and skipped. The position counts
// from zero and serves only the messages.
void AnimatorController::ParseTransition(const nlohmann::json& entry, size_t position) {
    const std::string where = "transition #" + std::to_string(position);
    if (!entry.is_object()) {
        Error(where + " is not an object");
        return;
    }
    const std::vector<std::string> sources = NameList(entry, "from");
    const std::string to = TextOr(entry, "to");
    if (sources.empty() || to.empty()) {
        Error(where + " needs \"from\" and \"to\"");
        return;
    }
    std::vector<NamedCondition> conditions;
    if (auto list = entry.find("conditions"); list != entry.end() && list->is_array()) {
        for (const auto& cj : *list) {
            const auto mode = EnumHelper::Parse<AnimatorConditionMode>(TextOr(cj, "mode", "If"));
            if (!mode) {
                Error(where + ": unknown condition mode \"" + TextOr(cj, "mode") + "\"");
                return;
            }
            conditions.push_back({*mode, TextOr(cj, "parameter"), NumberOr(cj, "threshold", 0.0f)});
        }
    }
    std::vector<int> excluded;
    for (const std::string& n : NameList(entry, "except")) {
        const int s = FindState(n);
        if (s < 0) {
            Error(where + ": excluded state \"" + n + "\" does not exist");
            continue;
        }
        excluded.push_back(s);
    }
    for (const std::string& from : sources) {
        const int t = AddTransition(from, to, conditions);
        if (t < 0) continue;
        // Holds until the next AddTransition, which may reallocate transitions_; nothing in the
        // rest of this pass adds one.
        AnimatorTransition& tr = transition(t);
        // The key's presence switches the exit time on; a value that does not convert then counts
        // as 1, one full pass.
        if (entry.contains("exitTime")) SetExitTime(t, NumberOr(entry, "exitTime", 1.0f));
        tr.duration = std::max(0.0f, NumberOr(entry, "duration", 0.0f));
        tr.canTransitionToSelf = BoolOr(entry, "canTransitionToSelf", false);
        tr.excludedStates = excluded;
    }
}

}  // namespace vd
