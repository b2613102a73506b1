#pragma once
// A picture on a screen panel, as values: which sprite it shows, its tint and how much of it is
// filled (a fill bar or a radial countdown). The UI draws it; game code sets it. Shown and
// hidden through its object's active flag.

#include <string>

#include <glm/vec4.hpp>

#include "engine/Component.h"

namespace vd {

class HudImage : public Component {
public:
    std::string sprite;         // sprite name; empty shows the panel's default picture
    glm::vec4 color{1.0f};      // RGBA tint, each 0..1
    float fillAmount = 1.0f;    // share of the picture drawn, 0..1
};

}  // namespace vd
