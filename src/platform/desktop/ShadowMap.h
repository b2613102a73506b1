#pragma once
// The sun's shadow map: a depth texture rendered from the light over the bounds of the scene,
// which the lit shader samples with hardware comparison. Needs a current GL context.

#include <string>

#include <glm/glm.hpp>

#include "platform/desktop/GlProgram.h"

namespace vd {

class ShadowMap {
public:
    static constexpr int kDefaultSize = 1024;  // texels per side

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // `size`: texels per side, > 0.
    bool Create(bool es, int size, std::string& error);
    int size() const { return size_; }

    // Binds the depth target and program for drawing casters with `lightViewProjection`; the
    // caller then draws its instanced meshes (world matrices at attribute locations 2..5).
    void Begin(const glm::mat4& lightViewProjection);
    // Leaves the depth target bound to nothing (the caller binds its own target next).
    void End();

    unsigned texture() const { return texture_; }

    // The light's view and orthographic projection covering a box of the world, looking along
    // -toLight. The box is rounded outwards so small motions of the scene do not make the
    // shadow edges shimmer.
    static glm::mat4 LightViewProjection(const glm::vec3& boundsMin, const glm::vec3& boundsMax, const glm::vec3& toLight);
    // Clip space of the light to texture space (0..1 in x, y and depth).
    static glm::mat4 TextureMatrix(const glm::mat4& lightViewProjection);

private:
    GlProgram program_;
    int uLightViewProjection_ = -1;
    unsigned texture_ = 0;
    unsigned fbo_ = 0;
    int size_ = kDefaultSize;
};

}  // namespace vd
