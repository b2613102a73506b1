#pragma once
// Turns a particle effect into instances for one frame. Particles keep no state: each one's
// path follows from the effect's time and a hash of its index, so an effect looks the same
// every time it plays and costs nothing while it is not shown.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/desktop/world/DrawSink.h"
#include "platform/desktop/world/ModelData.h"

namespace vd {

class EffectParticles {
public:
    struct View {
        glm::vec3 right{1.0f, 0.0f, 0.0f};  // the camera's right and up, for billboards
        glm::vec3 up{0.0f, 1.0f, 0.0f};
        float share = 1.0f;                 // share of each emitter's particles drawn, 0..1
    };

    // Emits `effect` placed at `origin` (world matrix), `seconds` after it started playing.
    static void Emit(const EffectDef& effect, const glm::mat4& origin, float seconds, std::uint32_t seed,
                     const View& view, DrawSink& sink);
};

}  // namespace vd
