#pragma once
// The layout of one arena scene as its file describes it: plain records, no behaviour.
// The file format is described in ArenaLayoutReader.h; the rules a layout must satisfy are
// checked by ArenaGeometryValidator and ArenaNavigationValidator.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "arena/layout/ArenaBox.h"
#include "core/EnumHelper.h"

namespace vd {

// The two vendors of the bonus stage; the values match the vendor logic's VendorType.
enum class VendorKind : std::int32_t { Perk = 0, Heal = 1 };

template <>
struct EnumTable<VendorKind> {
    static constexpr EnumEntry<VendorKind> entries[] = {{VendorKind::Perk, "Perk", "perk"},
                                                        {VendorKind::Heal, "Heal", "heal"}};
};

struct WallLayout {
    ArenaBox box;             // the wall's solid block, standing on the floor
    bool seeThrough = false;  // turns see-through while it hides the player's fighter from the camera
};

struct RuneSpotLayout {
    glm::vec3 position{0.0f};             // metres, on the floor: where runes appear
    std::vector<std::string> templates;   // rune template names drawn from, at least one, no repeats
};

struct ChestLayout {
    glm::vec3 position{0.0f};  // metres, on the floor
    float yaw = 0.0f;          // degrees about +y; the chest's front faces +z turned by this
};

struct VendorLayout {
    VendorKind type = VendorKind::Perk;
    glm::vec3 position{0.0f};  // metres, on a bonus-stage floor
    float yaw = 0.0f;          // degrees about +y; the vendor faces +z turned by this
    std::string nameKey;       // localisation key of the name shown over the vendor
};

struct SafeZoneLayout {
    float radius = 0.0f;      // metres at full scale, > 0; the zone is centred on the world origin
    float height = 0.0f;      // metres, > 0: height of the safe area's volume and border
    int borderSegments = 0;   // straight pieces of the "VoidBorder" ring, >= 8
    float borderWidth = 0.0f; // metres, > 0: thickness of the ring at full scale
};

struct BonusStageLayout {
    std::vector<ArenaBox> floors;       // its own floor slabs, apart from the arena's
    std::vector<WallLayout> walls;      // its railings
    bool hasSpawn = false;
    glm::vec3 spawn{0.0f};              // metres: where the teleport puts the player
    std::vector<VendorLayout> vendors;  // one perk vendor and one heal vendor
    bool hasPortal = false;
    glm::vec3 portal{0.0f};             // metres, on a bonus floor: stepping in loads the next arena
};

struct ArenaCameraLayout {
    glm::vec3 offset{0.0f, 16.0f, -11.0f};  // metres from the fighter to the camera; y > 0
    float pitch = 55.0f;                    // degrees below the horizon, 0 < pitch <= 90; yaw is 0
    float fieldOfView = 40.0f;              // degrees, vertical, 0 < fov < 180
};

struct ArenaLayout {
    std::string name;   // the scene name, e.g. "Arena_2_3"
    std::string file;   // the file it was read from (for messages)
    std::string theme;  // a theme of the arena catalogue; its zone matches the scene's zone
    std::vector<ArenaBox> floors;
    std::vector<WallLayout> walls;
    std::vector<glm::vec3> spawnPoints;  // metres, on the floor; index order is the spawn group's order
    std::vector<RuneSpotLayout> runeSpots;
    std::vector<ChestLayout> chests;
    SafeZoneLayout safeZone;
    BonusStageLayout bonusStage;
    ArenaCameraLayout camera;
};

}  // namespace vd
