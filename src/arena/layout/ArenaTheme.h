#pragma once
// The look of one zone's arenas: its name, the zone it belongs to and the colours of the
// debug shapes the arena is drawn with until real meshes exist. Plain record.

#include <string>

#include <glm/glm.hpp>

namespace vd {

struct ArenaThemeColors {  // linear RGBA, each component 0..1; alpha < 1 draws see-through
    glm::vec4 floor{1.0f};
    glm::vec4 wall{1.0f};
    glm::vec4 seeThroughWall{1.0f};  // a see-through wall's colour; its alpha is the see-through look
    glm::vec4 chest{1.0f};
    glm::vec4 runeSpot{1.0f};
    glm::vec4 safeZone{1.0f};
    glm::vec4 voidBorder{1.0f};
    glm::vec4 bonusFloor{1.0f};
    glm::vec4 vendor{1.0f};
    glm::vec4 portal{1.0f};
    glm::vec4 spawnMarker{1.0f};
    glm::vec4 testAgent{1.0f};
    glm::vec4 backdrop{1.0f};  // what shows below the floors: through pits, around the arena
};

struct ArenaTheme {
    std::string name;     // "shambles", "tundra", "desert", "dungeon", "volcano"
    int zone = 0;         // zone number it dresses, 1..5 (as in the scene name "Arena_<zone>_<arena>")
    std::string nameKey;  // localisation key of the theme's display name
    ArenaThemeColors colors;
};

}  // namespace vd
