#pragma once
// The animation sets shipped as content, loaded once by name and shared by every animator that
// plays them. A set is the file assets/animation/<name>.json:
//
//   {
//     "base": "fighter",            // optional: start from another set, then apply this file
//     "initialState": "Idle",
//     "parameters": {"AttackSpeed": {"type": "Float", "default": 1}, "Attack": {"type": "Trigger"}},
//     "states": {
//       "Attack1": {"clip": {"name": "blade_slash_1", "length": 0.8, "loop": false,
//                            "events": [{"function": "Hit", "int": 0, "seconds": 0.35}]},
//                   "speed": 1, "speedParameter": "AttackSpeed", "tag": "Attack"}
//     },
//     "transitions": [
//       {"from": "Idle", "to": "Attack1", "conditions": [{"parameter": "Attack", "mode": "If"}]},
//       {"from": "*", "except": ["Death"], "to": "Stun", "conditions": [{"parameter": "IsStun", "mode": "If"}]},
//       {"from": ["Attack1", "Attack2"], "to": "Idle", "exitTime": 1.0, "duration": 0.1}
//     ]
//   }
//
// A file with a "base" is merged over it member by member (objects merge, other values and
// lists replace; null removes), so a weapon's set lists only what differs from its family.
// Event moments are "time" (normalized 0..1) or "seconds" (clip seconds at speed 1).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/Managers.h"
#include "engine/animation/AnimatorController.h"

namespace vd {

class AnimationLibrary {
public:
    // Longest chain of "base" files followed before the set is refused.
    static constexpr int kMaxBaseDepth = 8;

    static AnimationLibrary& Instance() { return Manager<AnimationLibrary>::Instance(); }

    // The set called `name`, loaded on first use; null (logged) when the file is missing or
    // malformed or its base chain is broken. Content errors inside a set are logged and kept
    // in the controller's errors().
    std::shared_ptr<const AnimatorController> Get(const std::string& name);

    // The merged document of a set, following its bases (content checks, tools).
    std::optional<nlohmann::json> Document(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<const AnimatorController>> loaded_;
};

}  // namespace vd
