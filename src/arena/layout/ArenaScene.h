#pragma once
// The built arena, on the scene's "Arena" object: the layout it was built from, its theme and
// handles to the objects the match code fills or reads (the spawn group, the safe zone, the
// bonus stage, the tagged objects). Find(world) returns it.

#include <string>
#include <vector>

#include "arena/layout/ArenaLayout.h"
#include "arena/layout/ArenaTheme.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class ChestSpot;
class GameObject;
class RuneSpot;
class VendorSpot;
class World;

class ArenaScene : public Component {
public:
    static constexpr const char* kObjectName = "Arena";

    ArenaLayout layout;
    ArenaTheme theme;

    Ref<GameObject> floors;          // "Floor": the floor slabs
    Ref<GameObject> walls;           // "Walls": the walls, layer "Walls"
    Ref<GameObject> spawns;          // "Spawns": the spawn group, one child per spawn point in order
    Ref<GameObject> runePlacements;  // "RunePlacements": one child per rune spot
    std::vector<Ref<RuneSpot>> runeSpots;
    Ref<GameObject> chests;          // "Chests"
    std::vector<Ref<ChestSpot>> chestSpots;
    Ref<GameObject> zoning;          // "Zoning": the safe zone's centre, at the world origin
    Ref<GameObject> safeZone;        // "Zoning/SafeZone": the scaled safe area holding the safe collider
    Ref<GameObject> voidBorder;      // "Zoning/SafeZone/VoidBorder": the ring of "VoidBorder" pieces (ZoneBorder)
    Ref<GameObject> bonusStage;      // "BonusStage"
    Ref<GameObject> bonusSpawn;      // "BonusStage/Spawn": where the teleport puts the player
    Ref<VendorSpot> perkVendor;      // "BonusStage/PerkVendor"
    Ref<VendorSpot> healVendor;      // "BonusStage/HealVendor"
    Ref<GameObject> portal;          // "BonusStage/Portal"
    Ref<GameObject> mainCamera;      // "Main Camera", tagged "MainCamera"
    Ref<GameObject> worldSpaceCanvas;  // "WorldSpaceCanvas": child 0 bars, child 1 labels
    Ref<GameObject> arenaManager;    // "ArenaManager", empty for the match controller
    Ref<GameObject> gameController;  // "GameController", empty for the match flow

    // The built arena of the world, or null.
    static ArenaScene* Find(const World& world);
};

}  // namespace vd
