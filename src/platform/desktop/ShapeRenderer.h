#pragma once
// Draws a world from the main camera (or a default view): every active DebugShape (boxes,
// spheres, capsules) and every ModelView (the procedural characters, weapons, props and
// effects of assets/models), lit by one directional light over a sky/ground ambient, with the
// sun's shadow map and soft blob shadows, a bright ring under the player's fighter and the red
// screen edge the main camera's ScreenEffects asks for. Repeated meshes are drawn instanced:
// opaque ones grouped by mesh, see-through ones (alpha < 1) after them, farthest first, without
// writing depth. The scene is drawn into a multisampled target when the quality asks for one,
// then resolved into the window's back buffer. Needs a current GL context for its whole life.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/desktop/world/RenderQuality.h"

namespace vd {

class World;
class ModelDrawer;

class ShapeRenderer {
public:
    static constexpr const char* kPlayerTag = "Player";  // the fighter that gets the bright ring

    struct Stats {
        int opaque = 0;       // instances drawn in the opaque pass of the last frame
        int transparent = 0;  // instances drawn in the see-through pass
        int drawCalls = 0;    // draw calls of the last frame, shadow pass included
    };

    // `es`: the current context is OpenGL ES (else desktop GL 3.3 core); `quality`:
    // multisampling, shadow-map size and the share of effect particles. Null with `error` set
    // when the shaders do not build.
    static std::unique_ptr<ShapeRenderer> Create(bool es, const RenderQuality::Settings& quality, std::string& error);
    ~ShapeRenderer();
    ShapeRenderer(const ShapeRenderer&) = delete;
    ShapeRenderer& operator=(const ShapeRenderer&) = delete;

    // Renders one frame into the back buffer of `drawableSize` pixels.
    void Render(const World& world, glm::ivec2 drawableSize);
    // Another quality from the next frame on (the settings screen's choice).
    void SetQuality(const RenderQuality::Settings& quality);
    const Stats& stats() const;
    // The models' drawer (the gallery draws through it too).
    ModelDrawer& models();

private:
    struct Impl;
    explicit ShapeRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vd
