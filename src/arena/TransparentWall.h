#pragma once
// A wall that can stand between the camera and the player's fighter. It has two looks, both
// set in the scene: its own, and a see-through one it wears while it hides the fighter.

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace vd {

class TransparentWall : public Component {
public:
    glm::vec4 defaultMaterial{1.0f};      // linear RGBA 0..1: the wall's normal look
    glm::vec4 transparentMaterial{1.0f};  // linear RGBA 0..1, alpha < 1: the look while it hides the fighter

    // The wall's drawn shape takes the see-through look when `hide` is true, else its own.
    void Hide(bool hide);
    bool hidden() const { return hidden_; }

private:
    bool hidden_ = false;  // wears the see-through look now
};

}  // namespace vd
