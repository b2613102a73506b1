/*
 * Turns a local capsule into its world shape for a given pose.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace vd {

ColliderGeometry CapsuleCollider::GeometryAt(const Pose& pose) const {
    const glm::vec3 s = glm::abs(pose.scale);
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = glm::vec3(pose.localToWorld * glm::vec4(center, 1.0f));
    g.rotation = pose.rotation;
    g.radius = std::max(radius, 0.0f) * std::max(s.x, s.z);
    // Leaves out the caps: height 2, radius 0.5, scale 1 gives 0.5.
    g.halfSegment = std::max(0.5f * height * s.y - g.radius, 0.0f);
    return g;
}

}  // namespace vd
