#pragma once
// The fighter's body as assets/fighter.json gives it: the capsule of its body collider, its
// navigation agent's size, the height of its name plate and the reach of a blow when its record
// has none. Everything that must agree with the body reads it here: the fighter template, the
// navigation mesh's erosion, the arena validators' spacing rules, the test agents, the name
// plate's fallback anchor and the blow. Shipped() reads the file on first use; a missing or
// broken field is a content error (logged) and keeps its built-in value.
//
//   "body":  {"radius": r, "height": h, "center": [x, y, z]},   // metres, the body collider
//   "agent": {"radius": r, "height": h},                        // metres, the navigation agent
//   "uiAnchorHeight": h,                                         // metres above the feet
//   "blowReach": r                                               // metres, a record without reach

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "core/Managers.h"

namespace vd {

struct FighterBody {
    static constexpr std::string_view kResource = "fighter.json";

    float radius = 0.5f;                 // metres: the body capsule's radius
    float height = 2.0f;                 // metres: the body capsule's height, feet to head
    glm::vec3 center{0.0f, 1.0f, 0.0f};  // metres: the capsule's centre above the feet
    float agentRadius = 0.5f;            // metres: the navigation agent's radius (the mesh's erosion)
    float agentHeight = 2.0f;            // metres: the navigation agent's height
    float uiAnchorHeight = 2.4f;         // metres above the feet where the name plate and bars float
    float blowReach = 1.6f;              // metres: the reach of a blow when the record has none

    // The shipped body, read from kResource on first use (again after Managers::ResetAll()).
    static const FighterBody& Shipped();
    // The problems found in the shipped file, one line each.
    static const std::vector<std::string>& ShippedErrors();
    // The body described by a fighter document; each problem adds one line to `errors`.
    static FighterBody Parse(const nlohmann::json& document, std::vector<std::string>& errors);

    // Metres: two fighters whose centres are closer than this overlap.
    float Width() const { return 2.0f * radius; }
    // Metres above the feet: the point the camera must see for the fighter to count as visible.
    float CentreHeight() const { return center.y; }
};

}  // namespace vd
