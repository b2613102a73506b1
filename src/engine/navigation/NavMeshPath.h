#pragma once
// A path over a navigation mesh: its corners from start to end and how far it gets.

#include <vector>

#include <glm/glm.hpp>

namespace vd {

enum class NavMeshPathStatus {
    Complete,  // the path reaches the end point
    Partial,   // the end point cannot be reached; the path ends as near to it as it gets
    Invalid,   // the start or the end is not on (or near) the mesh; there are no corners
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<glm::vec3> corners;  // metres: start, turning points, end (on the mesh)

    bool complete() const { return status == NavMeshPathStatus::Complete; }
    // Length along the corners, metres.
    float Length() const;
};

}  // namespace vd
