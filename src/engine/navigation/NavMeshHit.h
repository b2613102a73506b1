#pragma once
// The answer of a navigation mesh sample or ray cast.

#include <glm/glm.hpp>

namespace vd {

struct NavMeshHit {
    bool hit = false;         // ray cast: stopped by an edge of the mesh; sample: a point was found
    glm::vec3 position{0.0f}; // metres: the point on the mesh (ray: where it stopped, or its end)
    glm::vec3 normal{0.0f};   // ray cast: unit normal of the edge that stopped it (zero otherwise)
    float distance = 0.0f;    // metres: from the query point (ray: from its start) to `position`
};

}  // namespace vd
