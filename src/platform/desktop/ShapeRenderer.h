#pragma once
// Draws every active DebugShape of a world from the main camera (or a default view): boxes,
// spheres and capsules, lit by one directional light over a sky/ground ambient. Opaque shapes
// go first; see-through ones (alpha < 1) follow, farthest first, without writing depth. The
// scene is drawn into a multisampled target when the context allows it, then resolved into
// the window's back buffer. Needs a current GL context for its whole life.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/desktop/world/RenderQuality.h"

namespace vd {

class World;

class ShapeRenderer {
public:
    struct Stats {
        int opaque = 0;       // shapes drawn in the opaque pass of the last frame
        int transparent = 0;  // shapes drawn in the see-through pass
    };

    // `es`: the current context is OpenGL ES (else desktop GL 3.3 core). Null with `error`
    // set when the shaders do not build.
    // `quality`: multisampling and shadow-map size.
    static std::unique_ptr<ShapeRenderer> Create(bool es, const RenderQuality::Settings& quality, std::string& error);
    ~ShapeRenderer();
    ShapeRenderer(const ShapeRenderer&) = delete;
    ShapeRenderer& operator=(const ShapeRenderer&) = delete;

    // Renders one frame into the back buffer of `drawableSize` pixels.
    void Render(const World& world, glm::ivec2 drawableSize);
    const Stats& stats() const;

private:
    struct Impl;
    explicit ShapeRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vd
