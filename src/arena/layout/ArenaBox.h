#pragma once
// A box of arena geometry (a floor slab or a wall): centre, full size and a turn about the
// vertical axis. The footprint helpers work in the ground plane (x, z).

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vd {

class ArenaBox {
public:
    glm::vec3 center{0.0f};  // metres, world space
    glm::vec3 size{1.0f};    // metres, full extents along the box's own axes; each > 0
    float yaw = 0.0f;        // degrees about +y; positive turns +z towards +x

    glm::quat Rotation() const;
    float Top() const { return center.y + 0.5f * size.y; }
    float Bottom() const { return center.y - 0.5f * size.y; }

    // The point in the box's own frame (origin at the centre, axes along its sides).
    glm::vec3 ToLocal(const glm::vec3& world) const;
    // Distance in the ground plane from the point to the footprint; 0 inside it.
    float FootprintDistance(const glm::vec3& point) const;
    // Inside the footprint with at least `inset` metres to every side.
    bool FootprintContains(const glm::vec3& point, float inset = 0.0f) const;
    // The four footprint corners (x, z) in world space.
    std::array<glm::vec2, 4> FootprintCorners() const;
    // Ground-plane distance between two footprints; 0 when they touch or overlap.
    float FootprintGap(const ArenaBox& other) const;
    // Whether the segment from a to b passes through the box.
    bool SegmentHits(const glm::vec3& a, const glm::vec3& b) const;
};

}  // namespace vd
