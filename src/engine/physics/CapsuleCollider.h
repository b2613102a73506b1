#pragma once
// A capsule standing along its object's local y axis: a cylinder with round caps.

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace vd {

class CapsuleCollider final : public Collider {
public:
    glm::vec3 center{0.0f};  // object-local units: the capsule's middle
    float radius = 0.5f;     // object-local units, >= 0; scaled by the larger of the x and z scales
    float height = 2.0f;     // object-local units, full length cap to cap; scaled by the y scale;
                             // below 2 × radius the capsule is a ball

    ColliderGeometry GeometryAt(const Pose& pose) const override;
};

}  // namespace vd
