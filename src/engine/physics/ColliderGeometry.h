#pragma once
// The world-space shape of one collider, after its object's position, rotation and scale:
// a sphere, a capsule (a segment swept by a radius, along its local y) or a box.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Bounds.h"

namespace vd {

class ColliderGeometry {
public:
    enum class Kind { Sphere, Capsule, Box };

    Kind kind = Kind::Sphere;
    glm::vec3 center{0.0f};                    // world units
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world orientation (capsule axis and box sides)
    float radius = 0.0f;                       // sphere and capsule: world units, >= 0
    float halfSegment = 0.0f;                  // capsule: half the distance between its cap centres, >= 0
    glm::vec3 halfExtents{0.0f};               // box: half the side lengths, world units, >= 0

    // Capsule: the centres of its two caps (for a sphere or box: the centre, twice). Inline:
    // the overlap tests ask for them for every pair.
    glm::vec3 PointA() const {
        if (kind != Kind::Capsule) return center;
        return center - rotation * glm::vec3(0.0f, halfSegment, 0.0f);
    }
    glm::vec3 PointB() const {
        if (kind != Kind::Capsule) return center;
        return center + rotation * glm::vec3(0.0f, halfSegment, 0.0f);
    }
    // The world axis-aligned box around the shape.
    Bounds bounds() const;
    // The point of the shape (surface or inside) nearest to `point`: `point` itself inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
};

}  // namespace vd
