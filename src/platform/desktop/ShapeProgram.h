#pragma once
// One variant of the lit-shape shaders with its uniforms: the surface it draws (plain lit parts,
// floors with tiles drawn into them, or soft billboards and spots lit per corner) and how many
// taps of the sun's shadow map a pixel takes are fixed when it is built, so a pixel runs only
// the code its variant needs. Needs a current GL context for its whole life.

#include <string>

#include <glm/glm.hpp>

#include "platform/desktop/GlProgram.h"

namespace vd {

class ShapeProgram {
public:
    enum class Surface { Lit, Tiled, Soft };
    static constexpr int kSurfaces = 3;
    enum class Shadows { None, OneTap, Filtered };  // Filtered: a 3x3 filter of taps

    // What every program draws a frame with.
    struct Frame {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 eye{0.0f};
        glm::vec3 toLight{0.0f, 1.0f, 0.0f};
        glm::vec3 lightColor{1.0f};
        glm::vec3 skyColor{0.0f};
        glm::vec3 groundColor{0.0f};
        glm::vec3 fogColor{0.0f};
        glm::vec2 fogRange{1.0f, 2.0f};  // world units from the eye: fog starts, fog is whole
        glm::mat4 shadowMatrix{1.0f};    // world to shadow-map texture coordinates and depth
        float shadowNormalOffset = 0.0f;
        float shadowTexel = 0.0f;
        float shadowBias = 0.0f;
        int shadowUnit = 0;              // texture unit of the shadow map
    };

    bool Build(Surface surface, Shadows shadows, bool es, std::string& error);
    // Makes the program current and sets the frame's uniforms (they stay set until changed).
    void UseForFrame(const Frame& frame) const;
    unsigned id() const { return program_.id(); }
    Shadows shadows() const { return shadows_; }
    // The "#define" lines of a variant.
    static std::string Defines(Surface surface, Shadows shadows);

private:
    GlProgram program_;
    Shadows shadows_ = Shadows::None;
    int uViewProjection_ = -1, uEye_ = -1, uToLight_ = -1, uLightColor_ = -1, uSkyColor_ = -1, uGroundColor_ = -1,
        uFogColor_ = -1, uFogRange_ = -1, uShadowMatrix_ = -1, uShadowNormalOffset_ = -1, uShadowMap_ = -1,
        uShadowTexel_ = -1, uShadowBias_ = -1;
};

}  // namespace vd
