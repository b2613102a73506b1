#pragma once
// The hit volume of an ability: a capsule around the centre of its main effect. The offset of
// the capsule's end points is a world-space vector; it does not turn with the fighter.

#include <cstdint>

#include <glm/glm.hpp>

#include "core/EnumHelper.h"

namespace vd {

struct AbilityRange {
    enum class Direction : std::int32_t { X = 0, Z = 1 };

    bool sphere = true;              // true: a short capsule along world forward (a ball-like volume)
    float radius = 1.0f;             // world units, > 0: radius of the capsule
    float length = 1.0f;             // world units, >= 0: half-length of the capsule's axis (unused when sphere)
    Direction axis = Direction::X;   // world axis of the capsule when not a sphere

    // The world-space offset of the end points from the centre.
    glm::vec3 Offset() const;
    glm::vec3 PointA(const glm::vec3& centre) const { return centre - Offset(); }
    glm::vec3 PointB(const glm::vec3& centre) const { return centre + Offset(); }
};

template <>
struct EnumTable<AbilityRange::Direction> {
    static constexpr EnumEntry<AbilityRange::Direction> entries[] = {
        {AbilityRange::Direction::X, "X", ""},
        {AbilityRange::Direction::Z, "Z", ""},
    };
};

}  // namespace vd
