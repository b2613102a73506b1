#pragma once
// A box along its object's axes: axis-aligned for an unrotated object, turned with it otherwise.

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace vd {

class BoxCollider final : public Collider {
public:
    glm::vec3 center{0.0f};  // object-local units: the box's centre
    glm::vec3 size{1.0f};    // object-local units, full side lengths, each >= 0; scaled by the object's scale

    ColliderGeometry GeometryAt(const Pose& pose) const override;
    // The world shape of such a box on an object standing at `pose` (what GeometryAt gives):
    // for volumes that take no part in the physics world but follow its rules.
    static ColliderGeometry GeometryOf(const glm::vec3& center, const glm::vec3& size, const Pose& pose);
};

}  // namespace vd
