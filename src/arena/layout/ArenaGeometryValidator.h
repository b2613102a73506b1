#pragma once
// The rules of an arena layout that geometry alone can check: enough spawn points, each on the
// floor, clear of walls and chests, a fighter's width apart and inside the safe zone; enough of
// them out of the camera's view wherever the player stands; rune spots with known templates;
// 2 to 4 chests; a bonus stage that stands apart, with its spawn, one vendor of each type and a
// portal; walls that can hide a fighter from the camera marked see-through (and only those).

#include <vector>

#include "arena/layout/ArenaCatalog.h"
#include "arena/layout/ArenaLayout.h"
#include "arena/layout/LayoutError.h"

namespace vd {

class ArenaGeometryValidator {
public:
    static constexpr int kMinSpawnPoints = 16;      // the most fighters present at once
    static constexpr int kMinSpawnsOutOfView = 4;   // spawn points out of view wherever the player stands
    static constexpr float kViewSampleStep = 2.0f;  // metres between player places tried for that
    static constexpr float kWidestAspect = 2.2f;    // widest screen played on (width / height)
    static constexpr int kMinChests = 2;
    static constexpr int kMaxChests = 4;
    static constexpr int kMinBorderSegments = 8;
    static constexpr float kMinBonusGap = 1.0f;     // metres between bonus and arena floors
    static constexpr float kHideSampleStep = 0.25f; // metres between fighter positions tried behind a wall
    static constexpr float kMaxHideReach = 20.0f;   // metres behind a wall a hidden fighter may stand
    // The most places tried around one wall and on one floor; beyond that the step widens, so a
    // huge wall or floor costs no more than this (shipped arenas need a fraction of it).
    static constexpr float kMaxSamplesPerArea = 250000.0f;

    explicit ArenaGeometryValidator(const ArenaCatalog& catalog) : catalog_(&catalog) {}

    // Every broken rule, in file order.
    std::vector<LayoutError> Validate(const ArenaLayout& layout) const;

private:
    const ArenaCatalog* catalog_;
};

}  // namespace vd
