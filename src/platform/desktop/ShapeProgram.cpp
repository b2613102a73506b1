/*
 * Builds one shader variant and feeds it the values of a frame. Build turns the surface and shadow
 * choice into define lines, passes them to both stages and looks up the uniform locations.
 * UseForFrame relies on those locations and on the remembered shadow choice, so it needs a
 * successful Build first.
 */
#include "platform/desktop/ShapeProgram.h"

#include <epoxy/gl.h>

#include <utility>

#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/ShaderSource.h"

namespace vd {

std::string ShapeProgram::Defines(Surface surface, Shadows shadows) {
    std::string defines;
    // Lit adds no surface line, but the tap count is written for every variant: Tiled with
    // Filtered gives SURFACE_TILED 1 and SHADOW_TAPS 9, one tap per cell of the 3x3 filter.
    if (surface == Surface::Tiled) defines += "#define SURFACE_TILED 1\n";
    if (surface == Surface::Soft) defines += "#define SURFACE_SOFT 1\n";
    const char* taps = shadows == Shadows::None ? "0" : shadows == Shadows::OneTap ? "1" : "9";
    defines += std::string("#define SHADOW_TAPS ") + taps + "\n";
    return defines;
}

bool ShapeProgram::Build(Surface surface, Shadows shadows, bool es, std::string& error) {
    const std::string defines = Defines(surface, shadows);
    if (!program_.Build(ShaderSource::ShapeVertex(defines), ShaderSource::ShapeFragment(defines), es, error)) {
        return false;
    }
    // Recorded only once the program has built, so a failed build leaves the previous value in
    // place.
    shadows_ = shadows;
    for (auto [name, slot] :
         {std::pair{"uViewProjection", &uViewProjection_}, {"uEye", &uEye_}, {"uToLight", &uToLight_},
          {"uLightColor", &uLightColor_}, {"uSkyColor", &uSkyColor_}, {"uGroundColor", &uGroundColor_},
          {"uFogColor", &uFogColor_}, {"uFogRange", &uFogRange_}, {"uShadowMatrix", &uShadowMatrix_},
          {"uShadowNormalOffset", &uShadowNormalOffset_}, {"uShadowMap", &uShadowMap_},
          {"uShadowTexel", &uShadowTexel_}, {"uShadowBias", &uShadowBias_}}) {
        *slot = program_.Uniform(name);  // -1 where the variant has no use for it: setting it does nothing
    }
    return true;
}

void ShapeProgram::UseForFrame(const Frame& f) const {
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    glUniform3fv(uEye_, 1, glm::value_ptr(f.eye));
    glUniform3fv(uToLight_, 1, glm::value_ptr(f.toLight));
    glUniform3fv(uLightColor_, 1, glm::value_ptr(f.lightColor));
    glUniform3fv(uSkyColor_, 1, glm::value_ptr(f.skyColor));
    glUniform3fv(uGroundColor_, 1, glm::value_ptr(f.groundColor));
    glUniform3fv(uFogColor_, 1, glm::value_ptr(f.fogColor));
    glUniform2fv(uFogRange_, 1, glm::value_ptr(f.fogRange));
    // A variant built without shadows stops here, so the frame's shadow fields have no effect on
    // it.
    if (shadows_ == Shadows::None) return;
    glUniformMatrix4fv(uShadowMatrix_, 1, GL_FALSE, glm::value_ptr(f.shadowMatrix));
    glUniform1f(uShadowNormalOffset_, f.shadowNormalOffset);
    glUniform1f(uShadowTexel_, f.shadowTexel);
    glUniform1f(uShadowBias_, f.shadowBias);
    // A sampler uniform takes the index of the texture unit, 0 for GL_TEXTURE0, not the enum
    // value.
    glUniform1i(uShadowMap_, f.shadowUnit);
}

}  // namespace vd
