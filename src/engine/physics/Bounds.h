#pragma once
// An axis-aligned box in world space, given by its centre and half extents.

#include <glm/glm.hpp>

namespace vd {

class Bounds {
public:
    Bounds() = default;
    // A box of full `size` centred on `center`.
    Bounds(const glm::vec3& center, const glm::vec3& size) : center(center), extents(size * 0.5f) {}
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);

    glm::vec3 center{0.0f};   // world units
    glm::vec3 extents{0.0f};  // half the size along each axis, world units, >= 0

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }

    // Inside or on a face.
    bool Contains(const glm::vec3& point) const;
    // The point of the box nearest to `point`: `point` itself when it is inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    // Squared distance from `point` to the box (0 inside).
    float SqrDistance(const glm::vec3& point) const;
    // The two boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    // Grows the box to take in the point / the other box.
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
};

}  // namespace vd
