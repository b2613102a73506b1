#pragma once
// Where the world's drawing pieces hand the renderer what to draw this frame: one instance of a
// unit mesh with its world matrix, linear RGBA colour (alpha < 1 draws see-through, sorted) and
// look flags.

#include <glm/glm.hpp>

#include "platform/desktop/world/ModelData.h"

namespace vd {

struct InstanceLook {
    float glow = 0.0f;       // 0 lit .. 1 self-lit
    bool soft = false;       // a round, soft-edged spot (billboards, blob shadows)
    float tile = 0.0f;       // metres: floor tiles of this size drawn into the surface, 0: none
    float tileContrast = 0.0f;  // 0..1: how strongly the tiles show
};

class DrawSink {
public:
    virtual ~DrawSink() = default;
    virtual void Add(MeshKind mesh, const glm::mat4& model, const glm::vec4& color, const InstanceLook& look) = 0;
};

}  // namespace vd
