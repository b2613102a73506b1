#pragma once
// One box of the ground a navigation mesh is built from: a floor slab or a wall.

#include <glm/glm.hpp>

namespace vd {

struct NavMeshBox {
    glm::vec3 center{0.0f};  // metres, world space
    glm::vec3 size{1.0f};    // metres, full extents along the box's own axes, each > 0
    float yaw = 0.0f;        // degrees about +y; positive turns +z towards +x
};

}  // namespace vd
