/*
 * Answers two questions about a collider's world-space shape: which axis-aligned box encloses it,
 * and which of its points lies nearest to a given one. Both switch on kind and read the size
 * fields of that kind. A capsule is reduced to a ball around the nearest point of its segment, so
 * it shares a helper with the sphere.
 */
#include "engine/physics/ColliderGeometry.h"

#include <glm/gtx/norm.hpp>

namespace vd {
namespace {

// The point of segment a-b nearest to p.
glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::length2(ab);
    // A capsule with halfSegment 0 has equal ends; this avoids dividing by zero.
    if (len2 <= 0.0f) return a;
    const float t = glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// The point of the ball (core, radius) nearest to p.
glm::vec3 ClosestOnBall(const glm::vec3& core, float radius, const glm::vec3& p) {
    const glm::vec3 d = p - core;
    const float len2 = glm::length2(d);
    // Also catches p equal to core, so the square root below is above zero.
    if (len2 <= radius * radius) return p;
    return core + d * (radius / std::sqrt(len2));
}

}  // namespace

Bounds ColliderGeometry::bounds() const {
    switch (kind) {
        case Kind::Sphere:
            return Bounds(center, glm::vec3(radius * 2.0f));
        case Kind::Capsule: {
            const glm::vec3 a = PointA();
            const glm::vec3 b = PointB();
            return Bounds::FromMinMax(glm::min(a, b) - glm::vec3(radius), glm::max(a, b) + glm::vec3(radius));
        }
        case Kind::Box: {
            // Each world axis takes the box's half sides projected onto it.
            const glm::mat3 r = glm::mat3_cast(rotation);
            const glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
            Bounds b;
            b.center = center;
            // Half sides (2, 1, 1) turned 45 degrees about z reach about 2.12 along x.
            b.extents = a * halfExtents;
            return b;
        }
    }
    return Bounds(center, glm::vec3(0.0f));
}

glm::vec3 ColliderGeometry::ClosestPoint(const glm::vec3& point) const {
    switch (kind) {
        case Kind::Sphere:
            return ClosestOnBall(center, radius, point);
        case Kind::Capsule:
            return ClosestOnBall(ClosestOnSegment(PointA(), PointB(), point), radius, point);
        case Kind::Box: {
            const glm::vec3 local = glm::inverse(rotation) * (point - center);
            const glm::vec3 clamped = glm::clamp(local, -halfExtents, halfExtents);
            // Returning point itself avoids rounding from rotating back; RaycastAll tests for a
            // distance of exactly 0.
            if (clamped == local) return point;
            return center + rotation * clamped;
        }
    }
    return point;
}

}  // namespace vd
