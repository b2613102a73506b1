#pragma once
// Turns arena boxes into navigation mesh data, in one tile: the floor boxes are voxelised,
// the walls' footprints are cut out of the walkable floor, the floor is shrunk by the agent's
// radius, split into regions, traced into polygons and given a height detail mesh.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSource.h"

namespace vd {

class NavMeshBuilder {
public:
    // The mesh data (for NavMesh::FromData), or empty with `error` saying why.
    static std::vector<std::uint8_t> Build(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                                           std::string& error);
    // Why the input cannot be built ("" when it can): no floors, sizes not positive, settings
    // out of range.
    static std::string Check(const NavMeshSource& source, const NavMeshBuildSettings& settings);
};

}  // namespace vd
