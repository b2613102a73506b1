#pragma once
// The hit volume of an ability: a capsule around the centre of its main effect. The capsule's
// axis is given in the ability's own frame and turns with the ability's facing: a "sphere" is a
// short capsule along the facing, axis X lies across it and axis Z along it. So an ability
// reaches the same places around its caster whichever way the caster faces.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/EnumHelper.h"

namespace vd {

struct AbilityRange {
    enum class Direction : std::int32_t { X = 0, Z = 1 };

    bool sphere = true;              // true: a short capsule along the facing (a ball-like volume)
    float radius = 1.0f;             // world units, > 0: radius of the capsule
    float length = 1.0f;             // world units, >= 0: half-length of the capsule's axis (unused when sphere)
    Direction axis = Direction::X;   // axis of the capsule in the ability's frame when not a sphere

    // The offset of the end points from the centre in the ability's own frame.
    glm::vec3 LocalOffset() const;
    // The world-space offset of the end points for an ability facing `facing`.
    glm::vec3 Offset(const glm::quat& facing) const { return facing * LocalOffset(); }
    glm::vec3 PointA(const glm::vec3& centre, const glm::quat& facing) const { return centre - Offset(facing); }
    glm::vec3 PointB(const glm::vec3& centre, const glm::quat& facing) const { return centre + Offset(facing); }
};

template <>
struct EnumTable<AbilityRange::Direction> {
    static constexpr EnumEntry<AbilityRange::Direction> entries[] = {
        {AbilityRange::Direction::X, "X", ""},
        {AbilityRange::Direction::Z, "Z", ""},
    };
};

}  // namespace vd
