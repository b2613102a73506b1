#pragma once
// One collider struck by a ray.

#include <glm/glm.hpp>

namespace vd {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;  // valid for the frame the query ran in
    glm::vec3 point{0.0f};         // world units: where the ray meets the surface
    glm::vec3 normal{0.0f};        // unit length: the surface normal at `point`
    float distance = 0.0f;         // world units from the ray origin, 0..maxDistance
};

}  // namespace vd
