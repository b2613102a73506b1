/*
 * Decides contact by comparing squared distances with a squared reach, which spares the square
 * root. Test reduces round pairs to SegmentDistanceSquared between their core segments and
 * measures a ball against the nearest point of a box.
 */
#include "engine/physics/ShapeOverlap.h"

#include <algorithm>

#include <glm/gtx/norm.hpp>

namespace vd {
namespace {

// Segments shorter than this (squared, m²) are points.
constexpr float kPointLength2 = 1e-12f;

bool IsRound(ColliderGeometry::Kind k) { return k == ColliderGeometry::Kind::Sphere || k == ColliderGeometry::Kind::Capsule; }

}  // namespace

float ShapeOverlap::SegmentDistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                                           const glm::vec3& q1) {
    const glm::vec3 d1 = p1 - p0;
    const glm::vec3 d2 = q1 - q0;
    const glm::vec3 r = p0 - q0;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    // Leaves before the divisions below, which need at least one length that is not near zero.
    if (a <= kPointLength2 && e <= kPointLength2) return glm::dot(r, r);
    if (a <= kPointLength2) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kPointLength2) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            // The nearest points of the two lines, kept on the segments.
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments give a zero denom, so s starts at 0 and the clamping of t corrects
            // it. For (0,0,0)-(2,0,0) and (1,1,0)-(3,1,0), t comes out as -0.5, is set to 0, and s
            // becomes 0.5, giving a squared distance of 1.
            s = denom > 0.0f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                // With t moved to an end, the old s is no longer nearest, so it is solved again
                // for that end point.
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return glm::distance2(p0 + d1 * s, q0 + d2 * t);
}

std::optional<bool> ShapeOverlap::Test(const ColliderGeometry& a, const ColliderGeometry& b, float tolerance) {
    using Kind = ColliderGeometry::Kind;
    if (IsRound(a.kind) && IsRound(b.kind)) {
        const float reach = a.radius + b.radius + tolerance;
        return SegmentDistanceSquared(a.PointA(), a.PointB(), b.PointA(), b.PointB()) <= reach * reach;
    }
    const ColliderGeometry* ball = a.kind == Kind::Sphere ? &a : (b.kind == Kind::Sphere ? &b : nullptr);
    const ColliderGeometry* box = a.kind == Kind::Box ? &a : (b.kind == Kind::Box ? &b : nullptr);
    if (ball && box) {
        const float reach = ball->radius + tolerance;
        return glm::distance2(box->ClosestPoint(ball->center), ball->center) <= reach * reach;
    }
    // An optional holding false still tests true, so callers must check for a value before reading
    // the answer.
    return std::nullopt;
}

}  // namespace vd
