#pragma once
// Where the renderer looks from: the main camera's matrices when the scene has a camera, else a
// fixed view of the origin from above and behind.

#include <glm/glm.hpp>

namespace vd {

class Camera;

struct RenderView {
    glm::mat4 view{1.0f};        // world -> view space (looking down -z)
    glm::mat4 projection{1.0f};  // view -> clip space
    glm::vec3 eye{0.0f};         // world position of the viewer

    glm::mat4 ViewProjection() const { return projection * view; }
    // True when the view mirrors handedness (the engine's cameras do: +z is forward), so the
    // renderer must swap which winding counts as front-facing.
    bool Mirrored() const;
    // Distance in front of the viewer (world units) of a world point.
    float Depth(const glm::vec3& world) const;

    // The view of `camera` (its aspect as it is), or the default view when it is null.
    static RenderView From(const Camera* camera, float aspect);
    static RenderView Default(float aspect);
};

}  // namespace vd
