#pragma once
// Marks an arena wall that can stand between the camera and a fighter. It has two looks: its
// normal colour, and a see-through one the camera switches to while the wall hides the player's
// fighter (Hide(true)) and back afterwards (Hide(false)).

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace vd {

class SeeThroughWall : public Component {
public:
    glm::vec4 defaultColor{1.0f};      // linear RGBA, the wall's normal look
    glm::vec4 transparentColor{1.0f};  // linear RGBA with alpha < 1, the look while it hides a fighter

    // Switches the wall's drawn shape to the see-through look, or back.
    void Hide(bool hide);
    bool hidden() const { return hidden_; }

private:
    bool hidden_ = false;
};

}  // namespace vd
