#pragma once
// A simple shape the desktop renderer draws for an object (scenes are visible before their
// real meshes exist). Sizes are in the object's local units, centred on its position.

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace vd {

class DebugShape : public Component {
public:
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};                  // box: full extents; sphere: x is the diameter;
                                           // capsule: x diameter, y full height
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};  // linear RGBA; alpha < 1 draws see-through
    glm::vec2 tiles{0.0f};                 // floors: tile size in metres (0: plain) and contrast 0..1
};

}  // namespace vd
