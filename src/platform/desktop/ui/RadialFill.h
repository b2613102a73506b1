#pragma once
// The triangles of an image cut by a radial fill: a fan about the fill's centre (a corner for
// Radial90, an edge's middle for Radial180, the middle for Radial360) sweeping `amount` of its
// range from the origin's side, clockwise or not as seen on screen. Positions in window pixels
// (y down); each vertex also gets its texture coordinate, interpolated over the quad.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiDrawList.h"

namespace vd {

class RadialFill {
public:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
    };

    // Three vertices per triangle; empty for an amount of 0 or a method that is not radial.
    static std::vector<Vertex> Triangles(const UiPixelRect& rect, glm::vec2 uvMin, glm::vec2 uvMax, const UiFill& fill);
};

}  // namespace vd
