#pragma once
// A ball around a point of its object.

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace vd {

class SphereCollider final : public Collider {
public:
    glm::vec3 center{0.0f};  // object-local units: the ball's centre
    float radius = 0.5f;     // object-local units, >= 0; scaled by the largest axis of the object's scale

    ColliderGeometry GeometryAt(const Pose& pose) const override;
    // The world shape of such a ball on an object standing at `pose` (what GeometryAt gives):
    // for volumes that take no part in the physics world but follow its rules.
    static ColliderGeometry GeometryOf(const glm::vec3& center, float radius, const Pose& pose);
};

}  // namespace vd
