#pragma once
// A small arena layout that keeps every rule, for the arena layout tests to break one rule at
// a time.

#include <nlohmann/json.hpp>

namespace vd::test {

// A small arena that keeps every rule: a long hall (14 x 64 m) so that most spawn points lie
// outside the camera's view, one low crate, a rune spot, two chests and a bonus stage far north.
inline nlohmann::json ValidLayout() {
    nlohmann::json spawns = nlohmann::json::array();
    for (int k = 0; k < 8; ++k) {
        spawns.push_back({-4, 0, -28 + 8 * k});
        spawns.push_back({4, 0, -28 + 8 * k});
    }
    return {
        {"theme", "shambles"},
        {"camera", {{"offset", {0, 16, -11}}, {"pitch", 55.5}, {"fieldOfView", 40}}},
        {"floors", {{{"center", {0, -0.25, 0}}, {"size", {14, 0.5, 64}}}}},
        {"walls", {{{"center", {0, 0.5, 0}}, {"size", {2, 1, 2}}}}},
        {"spawnPoints", spawns},
        {"runeSpots", {{{"position", {0, 0, -6}}, {"templates", {"DamageRune", "HasteRune"}}}}},
        {"chests", {{{"position", {0, 0, 6}}}, {{"position", {0, 0, 14}}, {"yaw", 90}}}},
        {"safeZone", {{"radius", 40}, {"height", 4}, {"borderSegments", 24}, {"borderWidth", 1}}},
        {"bonusStage",
         {{"floors", {{{"center", {0, -0.25, 50}}, {"size", {14, 0.5, 10}}}}},
          {"spawn", {0, 0, 47}},
          {"vendors",
           {{{"type", "perk"}, {"position", {-4, 0, 52}}, {"nameKey", "vendor_perk_name"}},
            {{"type", "heal"}, {"position", {4, 0, 52}}, {"nameKey", "vendor_heal_name"}}}},
          {"portal", {0, 0, 53}}}},
    };
}

}  // namespace vd::test
