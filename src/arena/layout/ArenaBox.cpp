/*
 * Answers distance, containment and segment queries on a turned box by moving points into its own
 * frame, where each side is a plain bound of half the size. The gap between two boxes is worked
 * out in world space instead, from both sets of corners, because their yaws may differ. Nothing is
 * cached, so center, size and yaw may change between calls.
 */
#include "arena/layout/ArenaBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vd {
namespace {

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Distance from p to the segment a-b in the plane.
float PointSegmentDistance(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of zero length keeps t at 0, which avoids a division by zero and measures to a.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

// Separating-axis test of two convex quads given by their corners in order.
bool QuadsOverlap(const std::array<glm::vec2, 4>& a, const std::array<glm::vec2, 4>& b) {
    for (const auto* quad : {&a, &b}) {
        for (size_t i = 0; i < 4; ++i) {
            const glm::vec2 edge = (*quad)[(i + 1) % 4] - (*quad)[i];
            // The axis is not normalised: both quads are projected on the same one, so its length
            // cannot change which range comes first.
            const glm::vec2 axis{-edge.y, edge.x};
            float minA = std::numeric_limits<float>::max(), maxA = -minA;
            float minB = minA, maxB = -minA;
            for (const auto& p : a) {
                minA = std::min(minA, glm::dot(p, axis));
                maxA = std::max(maxA, glm::dot(p, axis));
            }
            for (const auto& p : b) {
                minB = std::min(minB, glm::dot(p, axis));
                maxB = std::max(maxB, glm::dot(p, axis));
            }
            // One separating axis settles it. The strict comparison makes quads that merely touch
            // count as overlapping.
            if (maxA < minB || maxB < minA) return false;
        }
    }
    return true;
}

}  // namespace

glm::quat ArenaBox::Rotation() const { return glm::angleAxis(glm::radians(yaw), kUp); }

glm::vec3 ArenaBox::ToLocal(const glm::vec3& world) const { return glm::inverse(Rotation()) * (world - center); }

float ArenaBox::FootprintDistance(const glm::vec3& point) const {
    const glm::vec3 local = ToLocal(point);
    // Inside the slab the excess is negative and becomes 0. With size.x 4, a local x of 3 gives 3
    // - 2 = 1.
    const float dx = std::max(std::abs(local.x) - 0.5f * size.x, 0.0f);
    const float dz = std::max(std::abs(local.z) - 0.5f * size.z, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

bool ArenaBox::FootprintContains(const glm::vec3& point, float inset) const {
    const glm::vec3 local = ToLocal(point);
    // An inset above half of either side leaves no point that passes.
    return std::abs(local.x) <= 0.5f * size.x - inset && std::abs(local.z) <= 0.5f * size.z - inset;
}

std::array<glm::vec2, 4> ArenaBox::FootprintCorners() const {
    const glm::quat r = Rotation();
    const float hx = 0.5f * size.x, hz = 0.5f * size.z;
    // The corners run around the outline, since QuadsOverlap and FootprintGap take neighbouring
    // entries as sides.
    const glm::vec3 local[4] = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}};
    std::array<glm::vec2, 4> out{};
    for (size_t i = 0; i < 4; ++i) {
        const glm::vec3 w = center + r * local[i];
        out[i] = {w.x, w.z};
    }
    return out;
}

float ArenaBox::FootprintGap(const ArenaBox& other) const {
    const auto a = FootprintCorners();
    const auto b = other.FootprintCorners();
    // This must come first: a corner deep inside the other footprint still has a positive distance
    // to its sides.
    if (QuadsOverlap(a, b)) return 0.0f;
    float best = std::numeric_limits<float>::max();
    // Two separate convex outlines are closest at a corner of one of them, so corners are measured
    // against sides in both directions.
    for (const auto* from : {&a, &b}) {
        const auto& to = from == &a ? b : a;
        for (const auto& p : *from) {
            for (size_t i = 0; i < 4; ++i) best = std::min(best, PointSegmentDistance(p, to[i], to[(i + 1) % 4]));
        }
    }
    return best;
}

bool ArenaBox::SegmentHits(const glm::vec3& a, const glm::vec3& b) const {
    // Slab test in the box's frame.
    const glm::vec3 la = ToLocal(a);
    // d keeps the segment's full length, so t runs from 0 at a to 1 at b.
    const glm::vec3 d = ToLocal(b) - la;
    const glm::vec3 half = 0.5f * size;
    float t0 = 0.0f, t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A segment parallel to this pair of faces never crosses them, and dividing by d would
        // blow up; it misses only if it starts outside them.
        if (std::abs(d[axis]) < std::numeric_limits<float>::epsilon()) {
            if (std::abs(la[axis]) > half[axis]) return false;
            continue;
        }
        float near = (-half[axis] - la[axis]) / d[axis];
        float far = (half[axis] - la[axis]) / d[axis];
        if (near > far) std::swap(near, far);
        // The interval shrinks to the part inside all slabs so far. With half 1, la -3 and d 4,
        // near is 0.5 and far is 1.
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace vd
