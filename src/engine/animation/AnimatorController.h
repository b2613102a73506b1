#pragma once
// The definition of one state machine: parameters, states with their clips, transitions. It is
// shared data (several animators may play the same controller) and is not changed once an
// animator uses it. Built in code (tests, tools) or from JSON (assets/animation/<name>.json,
// see AnimationLibrary for the file format and the "base" chain).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimatorParameter.h"
#include "engine/animation/AnimatorState.h"
#include "engine/animation/AnimatorTransition.h"

namespace vd {

class AnimatorController {
public:
    // The source name of transitions that leave any state.
    static constexpr std::string_view kAnyStateName = "*";

    // A condition named by its parameter, as the builder takes it.
    struct NamedCondition {
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        std::string parameter;
        float threshold = 0.0f;
    };

    explicit AnimatorController(std::string name = {});

    // The id of a parameter or state name (32-bit FNV-1a); equal names give equal ids.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t h = kHashOffset;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= kHashPrime;
        }
        return static_cast<int>(h);
    }

    // Building. Each returns the new index, or -1 when the input is refused (the reason is
    // logged and kept in errors()). Names are unique per kind.
    int AddParameter(std::string name, AnimatorParameterType type);
    int AddFloat(std::string name, float defaultValue = 0.0f);
    int AddInt(std::string name, int defaultValue = 0);
    int AddBool(std::string name, bool defaultValue = false);
    int AddTrigger(std::string name);
    // The first state added is the initial one until SetInitialState says otherwise. Events
    // are clamped to 0..1 and sorted by time. `speedParameter` names a float parameter (or "").
    int AddState(std::string name, AnimationClip clip, float speed = 1.0f, std::string_view speedParameter = {});
    // `from` is a state name or "*" (any state).
    int AddTransition(std::string_view from, std::string_view to, const std::vector<NamedCondition>& conditions = {});
    // Fine-tuning of a transition just added (exit time, duration, exclusions).
    AnimatorTransition& transition(int index) { return transitions_[static_cast<size_t>(index)]; }
    void SetExitTime(int transitionIndex, float normalizedTime);
    bool SetInitialState(std::string_view name);
    void SetStateTag(int stateIndex, std::string tag);

    // Builds a controller from a JSON document (already merged with its bases). Faulty pieces
    // are skipped and listed in errors(); the rest still works.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc, std::string name);

    const std::string& name() const { return name_; }
    int initialState() const { return initialState_; }  // -1 when there are no states
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<int>& anyStateTransitions() const { return anyState_; }
    // Index lookups; -1 when absent.
    int FindParameter(int nameHash) const;
    int FindParameter(std::string_view name) const { return FindParameter(StringToHash(name)); }
    int FindState(int nameHash) const;
    int FindState(std::string_view name) const { return FindState(StringToHash(name)); }

    // Content problems found while building, one line each.
    const std::vector<std::string>& errors() const { return errors_; }

private:
    static constexpr std::uint32_t kHashOffset = 2166136261u;  // FNV-1a offset basis
    static constexpr std::uint32_t kHashPrime = 16777619u;     // FNV-1a prime

    void Error(std::string message);
    bool ParseState(const std::string& stateName, const nlohmann::json& state);
    void ParseTransition(const nlohmann::json& entry, size_t position);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<int> parameterHashes_;  // parameters_' ids side by side, for the lookups of every frame
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<int> anyState_;  // any-state transitions in priority order
    int initialState_ = -1;
    std::vector<std::string> errors_;
};

}  // namespace vd
