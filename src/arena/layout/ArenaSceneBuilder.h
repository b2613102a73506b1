#pragma once
// Turns a checked arena layout into the arena scene's object tree (all objects are roots
// unless nested below; positions are world space, metres; "Body", "Gate" and "Marker" children
// only carry drawn shapes):
//
//   "Arena"            ArenaScene: the layout, its theme and handles to everything below
//   "Floor"            layer "Floor"; children "Floor_<i>": BoxCollider + DebugShape
//   "Backdrop"         a drawn sheet below every floor, showing through pits (lava, water...)
//   "Walls"            layer "Walls"; children "Wall_<i>": BoxCollider + DebugShape; walls that can
//                      hide a fighter from the camera also carry SeeThroughWall
//   "Chests"           children "Chest_<i>" (origin on the floor): layer "Chest", tag "Chest",
//                      BoxCollider, ChestSpot; child "Body"
//   "Spawns"           the spawn group: children "Spawn_<i>" in layout order (positions only;
//                      child "Marker" with ArenaBuildOptions::spawnMarkers)
//   "RunePlacements"   children "RunePlacement_<i>": RuneSpot, with children "RunePosition"
//                      (where runes appear), "Target" (where the timer floats) and "Marker"
//   "Zoning"           the safe zone's centre, at the world origin
//     "SafeZone"       the scaled safe area, layer "Zone": a switched-off trigger BoxCollider whose
//                      bounds are 2 x radius wide in x and z (its half width is the safe radius)
//       "SafeArea"     the drawn disc of the safe area
//       "VoidBorder"   tag "VoidBorder", layer "Zone", ZoneBorder: children "VoidBorder_<i>", tag
//                      "VoidBorder", the ring's box pieces at the zone's edge (felt by the bots'
//                      zone-border sensors only; not physics colliders, not in the navigation mesh)
//   "BonusStage"       "Floor_<i>" (layer "Floor"), "Wall_<i>" (layer "Walls"), "Spawn" (the
//                      teleport point: where the player lands), "PerkVendor" and "HealVendor"
//                      (VendorSpot, trigger SphereCollider, layer "Trigger"; children "Target" for
//                      the name label and "Body"), "Portal" (trigger SphereCollider, layer
//                      "Trigger"; child "Gate")
//   "Main Camera"      tag "MainCamera", Camera; placed at the camera offset from the world origin
//                      (the camera follower reads its offset from there), turned down by the pitch
//   "WorldSpaceCanvas" tag "WorldSpaceCanvas", layer "UI": children "Bars" (0) and "Labels" (1)
//   "ArenaManager"     tag "ArenaManager", empty: the match controller goes here
//   "GameController"   tag "GameController", empty: the match flow goes here
//   "TestAgents"       only with ArenaBuildOptions::testAgents: "TestAgent_<i>" walkers (layer
//                      "Character": NavMeshAgent, CapsuleCollider, WanderingTestAgent; child
//                      "Body"), started on the first spawn points
//
// It also makes the arena's navigation mesh (floors of the arena and the bonus stage; walls,
// chests and vendor bodies cut out) the world's active mesh.

#include <memory>

#include "arena/layout/ArenaBuildOptions.h"
#include "arena/layout/ArenaCatalog.h"
#include "arena/layout/ArenaLayout.h"

namespace vd {

class ArenaScene;
class NavMesh;
class World;

class ArenaSceneBuilder {
public:
    explicit ArenaSceneBuilder(const ArenaCatalog& catalog = ArenaCatalog::Instance()) : catalog_(&catalog) {}

    // Builds `layout` (which must have passed the loader's checks) into `world` and makes
    // `navMesh` (the loader's, built from this layout) the world's active navigation mesh; with
    // none given it is built here. Null when no mesh can be built (logged; nothing is built).
    ArenaScene* Build(World& world, const ArenaLayout& layout, std::shared_ptr<const NavMesh> navMesh = nullptr,
                      const ArenaBuildOptions& options = {}) const;

private:
    const ArenaCatalog* catalog_;
};

}  // namespace vd
