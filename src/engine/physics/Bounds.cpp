/*
 * Keeps boxes as centre and half extents, going through min and max corners to clamp points and to
 * grow.
 */
#include "engine/physics/Bounds.h"

#include <glm/gtx/norm.hpp>

namespace vd {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    Bounds b;
    b.center = (min + max) * 0.5f;
    // The absolute value keeps extents from going negative when corners are swapped: 4 and 0 still
    // give centre 2, extent 2.
    b.extents = glm::abs(max - min) * 0.5f;
    return b;
}

bool Bounds::Contains(const glm::vec3& point) const {
    const glm::vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

glm::vec3 Bounds::ClosestPoint(const glm::vec3& point) const { return glm::clamp(point, min(), max()); }

float Bounds::SqrDistance(const glm::vec3& point) const { return glm::distance2(point, ClosestPoint(point)); }

bool Bounds::Intersects(const Bounds& other) const {
    const glm::vec3 d = glm::abs(other.center - center);
    const glm::vec3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

// A default box is the single point at the origin, so growing one keeps the origin inside.
void Bounds::Encapsulate(const glm::vec3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

}  // namespace vd
