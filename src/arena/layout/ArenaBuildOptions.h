#pragma once
// How an arena scene is built: for a match (the match code fills it) or opened on its own,
// with walkers and spawn markers so the arena can be looked at and run without a match.

#include <string>

namespace vd {

struct ArenaBuildOptions {
    static constexpr int kDefaultTestAgents = 8;

    bool testAgents = false;   // add wandering test agents walking between random walkable points
    int testAgentCount = kDefaultTestAgents;  // how many, >= 0
    bool spawnMarkers = false; // draw the spawn points
    // Scene to go back to when the arena's layout breaks a rule (none when empty or unregistered).
    std::string fallbackScene = "MenuScreen";

    // An arena opened on its own (`--scene Arena_2_3`): walkers and markers, no fallback.
    static ArenaBuildOptions Standalone() {
        ArenaBuildOptions o;
        o.testAgents = true;
        o.spawnMarkers = true;
        o.fallbackScene.clear();
        return o;
    }
};

}  // namespace vd
