#pragma once
// The arena camera as a layout places it: it stands at a fixed offset from the fighter, never
// turns about y and looks down at the layout's pitch. Answers where it stands for a fighter and
// which points it sees, in the same viewport terms as the engine camera (x, y in 0..1 across the
// screen from the bottom left, z the distance in front of the camera).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "arena/layout/ArenaLayout.h"

namespace vd {

class ArenaCameraView {
public:
    // `aspect` is the screen's width / height, > 0.
    ArenaCameraView(const ArenaCameraLayout& camera, float aspect);

    glm::quat Rotation() const { return rotation_; }
    glm::vec3 PositionFor(const glm::vec3& fighter) const { return fighter + offset_; }
    // The viewport point of `world` seen from a camera at `cameraPosition`.
    glm::vec3 ViewportPoint(const glm::vec3& cameraPosition, const glm::vec3& world) const;
    // On screen: 0 < x < 1, 0 < y < 1 and z > 0, all strict.
    bool Sees(const glm::vec3& cameraPosition, const glm::vec3& world) const;

private:
    glm::vec3 offset_;
    glm::quat rotation_;
    float tanHalfFov_;
    float aspect_;
};

}  // namespace vd
