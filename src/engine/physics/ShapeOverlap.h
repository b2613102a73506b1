#pragma once
// Exact overlap tests between collider shapes where they have a closed form: balls and
// capsules with each other (distance between their core segments), and a ball with a box.
// Other pairs (a capsule or a box with a box) are left to the general narrow phase.

#include <optional>

#include "engine/physics/ColliderGeometry.h"

namespace vd {

class ShapeOverlap {
public:
    // Whether the shapes overlap or touch (within `tolerance` metres); none when this pair
    // has no closed-form test here.
    static std::optional<bool> Test(const ColliderGeometry& a, const ColliderGeometry& b, float tolerance);
    // Squared distance between segments p0-p1 and q0-q1 (either may be a single point).
    static float SegmentDistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                                        const glm::vec3& q1);
};

}  // namespace vd
