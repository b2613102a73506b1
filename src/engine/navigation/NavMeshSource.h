#pragma once
// The geometry a navigation mesh is built from: the tops of the floor slabs are walked on;
// the walls are obstacles that cut the floor (with the agent's radius of clearance around
// them). Floors may be separate islands (an arena and its bonus stage).

#include <vector>

#include "engine/navigation/NavMeshBox.h"

namespace vd {

struct NavMeshSource {
    std::vector<NavMeshBox> floors;  // at least one
    std::vector<NavMeshBox> walls;
};

}  // namespace vd
