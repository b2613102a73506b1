#pragma once
// The look of one zone's arenas: its name, the zone it belongs to and the colours of the
// debug shapes the arena is drawn with until real meshes exist. Plain record.

#include <string>
#include <vector>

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

// How the renderer dresses a theme's arenas (all optional): models are names under
// assets/models/ ("props/Chest"); an empty name keeps the builder's stand-in shape.
struct ArenaThemeLook {
    glm::vec2 floorTiles{0.0f};       // the floors' tile size in metres (0: plain) and contrast 0..1
    glm::vec2 bonusFloorTiles{0.0f};  // the same for the bonus stage's floors
    std::string chest, perkVendor, healVendor, portal, zoneWall, runeSpot;
    std::vector<std::string> decor;   // props standing around the arena, just outside its floors
    float decorSpacing = 0.0f;        // metres between them along the floors' edge, 0: none
    float decorMargin = 2.0f;         // metres outside the floors' edge they stand
};

struct ArenaTheme {
    std::string name;     // "shambles", "tundra", "desert", "dungeon", "volcano"
    int zone = 0;         // zone number it dresses, 1..5 (as in the scene name "Arena_<zone>_<arena>")
    std::string nameKey;  // localisation key of the theme's display name
    ArenaThemeColors colors;
    ArenaThemeLook look;
};

}  // namespace vd
