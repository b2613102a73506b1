/*
 * Turns a local box into its world shape for a given pose.
 */
#include "engine/physics/BoxCollider.h"

namespace vd {

ColliderGeometry BoxCollider::GeometryAt(const Pose& pose) const { return GeometryOf(center, size, pose); }

ColliderGeometry BoxCollider::GeometryOf(const glm::vec3& center, const glm::vec3& size, const Pose& pose) {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = glm::vec3(pose.localToWorld * glm::vec4(center, 1.0f));
    g.rotation = pose.rotation;
    // Negative sizes count as zero, while a mirrored scale of -2 widens like 2.
    g.halfExtents = glm::max(size, glm::vec3(0.0f)) * glm::abs(pose.scale) * 0.5f;
    return g;
}

}  // namespace vd
