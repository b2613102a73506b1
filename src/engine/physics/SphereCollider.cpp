/*
 * Turns a local ball into world geometry, with GeometryAt passing its own fields to the static
 * GeometryOf.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace vd {

ColliderGeometry SphereCollider::GeometryAt(const Pose& pose) const { return GeometryOf(center, radius, pose); }

ColliderGeometry SphereCollider::GeometryOf(const glm::vec3& center, float radius, const Pose& pose) {
    const glm::vec3 s = glm::abs(pose.scale);
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.center = glm::vec3(pose.localToWorld * glm::vec4(center, 1.0f));
    g.rotation = pose.rotation;
    // Negative radii count as zero and mirrored axes by their size: 0.5 under scale (1, -3, 2)
    // gives 1.5.
    g.radius = std::max(radius, 0.0f) * std::max({s.x, s.y, s.z});
    return g;
}

}  // namespace vd
