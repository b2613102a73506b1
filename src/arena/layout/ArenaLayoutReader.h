#pragma once
// Reads an arena layout file (assets/arenas/<SceneName>.json) into an ArenaLayout. It checks
// the form of the file (fields, kinds, sizes above 0); the rules about where things may stand
// are the validators' (ArenaGeometryValidator, ArenaNavigationValidator).
//
// The format. Positions and sizes are metres in world space, +y up; the camera looks along +z.
// Yaw is degrees about +y (positive turns +z towards +x) and may be left out (0). Floors have
// their walkable top at y = centre.y + size.y / 2; points stand on a floor top.
//
//   {
//     "theme": "tundra",                        // a theme of assets/arenas/arenas.json, the zone's
//     "camera": {
//       "offset": [0, 16, -11],                 // from the fighter to the camera, y > 0
//       "pitch": 55,                            // degrees looking down, 0 < pitch <= 90
//       "fieldOfView": 40                       // degrees, vertical
//     },
//     "floors": [ {"center": [0, -0.25, 0], "size": [40, 0.5, 40], "yaw": 0}, ... ],
//     "walls": [ {"center": [x, y, z], "size": [w, h, d], "yaw": 30, "seeThrough": true}, ... ],
//                                               // seeThrough (default false): the wall can hide a
//                                               // fighter from the camera and fades while it does
//     "spawnPoints": [ [x, y, z], ... ],        // 16 or more; order is the spawn group's order
//     "runeSpots": [ {"position": [x, y, z], "templates": ["DamageRune", "HasteRune"]}, ... ],
//     "chests": [ {"position": [x, y, z], "yaw": 0}, ... ],              // 2 to 4
//     "safeZone": {
//       "radius": 28,                           // metres at full scale, centred on the origin
//       "height": 4,                            // metres: height of the safe volume and border
//       "borderSegments": 32,                   // pieces of the "VoidBorder" ring
//       "borderWidth": 1                        // metres: thickness of the ring
//     },
//     "bonusStage": {                           // a separate area only the teleport reaches
//       "floors": [ ... ], "walls": [ ... ],    // as above
//       "spawn": [x, y, z],                     // where the teleport puts the player
//       "vendors": [ {"type": "perk" | "heal", "position": [x, y, z], "yaw": 180,
//                     "nameKey": "vendor_perk_name"}, ... ],            // one of each type
//       "portal": [x, y, z]                     // stepping in loads the next arena
//     }
//   }
//
// Fields not listed here are reported as unknown.

#include <string>
#include <vector>

#include "arena/layout/ArenaLayout.h"
#include "arena/layout/LayoutError.h"

namespace vd {

class ArenaLayoutReader {
public:
    // Parses `text`; `name` is the scene name, `file` names the file in messages. Problems are
    // appended to `errors`; the layout is complete only when none were added.
    static ArenaLayout Read(const std::string& text, const std::string& name, const std::string& file,
                            std::vector<LayoutError>& errors);
};

}  // namespace vd
