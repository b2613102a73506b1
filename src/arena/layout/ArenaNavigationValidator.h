#pragma once
// The rules of an arena layout that need its navigation mesh: every spawn point stands on the
// mesh and can be walked to from the first one; every rune spot and chest can be reached from
// the spawn area; the bonus stage's vendors and portal can be reached from its spawn; and the
// bonus stage itself can NOT be reached on foot from the arena (only the teleport goes there).

#include <vector>

#include "arena/layout/ArenaCatalog.h"
#include "arena/layout/ArenaLayout.h"
#include "arena/layout/LayoutError.h"
#include "engine/navigation/NavMeshSource.h"

namespace vd {

class NavMesh;

class ArenaNavigationValidator {
public:
    // How far a point may lie from the mesh and still count as standing on it, metres (a
    // little over one voxel of the mesh build).
    static constexpr float kOnMeshTolerance = 0.3f;
    // How close to a chest a fighter must get to strike it, metres from its centre.
    static constexpr float kChestReach = 1.5f;

    explicit ArenaNavigationValidator(const ArenaCatalog& catalog) : catalog_(&catalog) {}

    // The boxes the arena's mesh is built from: the floors of the arena and the bonus stage as
    // ground; their walls, the chests and the vendors' bodies as obstacles.
    static NavMeshSource SourceOf(const ArenaLayout& layout, const ArenaPropSizes& props);

    // Every broken rule, in file order.
    std::vector<LayoutError> Validate(const ArenaLayout& layout, const NavMesh& mesh) const;

private:
    const ArenaCatalog* catalog_;
};

}  // namespace vd
