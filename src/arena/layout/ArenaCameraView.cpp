/*
 * Projects world points through a pinhole camera whose pitch and field of view are fixed at
 * construction, while the caller passes the position with each query.
 */
#include "arena/layout/ArenaCameraView.h"

#include <cmath>

namespace vd {

ArenaCameraView::ArenaCameraView(const ArenaCameraLayout& camera, float aspect)
    : offset_(camera.offset),
      rotation_(glm::quat(glm::radians(glm::vec3(camera.pitch, 0.0f, 0.0f)))),
      tanHalfFov_(std::tan(glm::radians(camera.fieldOfView) * 0.5f)),
      aspect_(aspect) {}

glm::vec3 ArenaCameraView::ViewportPoint(const glm::vec3& cameraPosition, const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(rotation_) * (world - cameraPosition);
    if (std::abs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    // With a 90 degree field of view, aspect 2 and z 10, halfWidth is 20, so local x 10 lands at
    // 0.75.
    const float halfHeight = local.z * tanHalfFov_;
    const float halfWidth = halfHeight * aspect_;
    return {0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, local.z};
}

bool ArenaCameraView::Sees(const glm::vec3& cameraPosition, const glm::vec3& world) const {
    const glm::vec3 v = ViewportPoint(cameraPosition, world);
    // Behind the camera both half extents are negative and x, y can still fall in 0..1, so z must
    // be tested too.
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f;
}

}  // namespace vd
