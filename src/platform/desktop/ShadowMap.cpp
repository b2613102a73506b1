/*
 * Renders depth as seen from the sun into a texture and computes the matrices to draw and sample
 * it. Create makes the program, texture and framebuffer that Begin and End use. For a frame,
 * LightViewProjection fits a light camera to the bounds, Begin binds the target with that matrix,
 * the caller draws its casters and End unbinds; TextureMatrix adapts the same matrix for lookups.
 */
#include "platform/desktop/ShadowMap.h"

#include <epoxy/gl.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/ShaderSource.h"

namespace vd {
namespace {

constexpr float kBoundsStep = 2.0f;         // world units the covered area is rounded to
constexpr float kMinRadius = 1.0f;          // world units
constexpr float kPolygonOffsetFactor = 2.0f;  // slope-scaled depth bias of the casters
constexpr float kPolygonOffsetUnits = 4.0f;
constexpr float kNearlyVertical = 0.99f;    // |dot(toLight, up)| beyond which another up is used

}  // namespace

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowMap::Create(bool es, int size, std::string& error) {
    size_ = size;
    if (!program_.Build(ShaderSource::DepthVertex(), ShaderSource::DepthFragment(), es, error)) return false;
    uLightViewProjection_ = program_.Uniform("uLightViewProjection");

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups compare a reference depth with the stored one and pass where the reference is no
    // farther from the light; linear filtering can then blend neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // With no colour attachment, colour drawing and reading are switched off for this framebuffer;
    // otherwise desktop GL 3.3 can report it incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) error = "the shadow map's depth target is not supported";
    return complete;
}

void ShadowMap::Begin(const glm::mat4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kPolygonOffsetFactor, kPolygonOffsetUnits);
    glUseProgram(program_.id());
    glUniformMatrix4fv(uLightViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
}

void ShadowMap::End() {
    // The offset is context state and would shift the depth of later filled triangles if left on.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

glm::mat4 ShadowMap::LightViewProjection(const glm::vec3& boundsMin, const glm::vec3& boundsMax,
                                         const glm::vec3& toLight) {
    // Snapping to whole steps keeps the matrix steady while the bounds move a little: a centre at
    // x 3.4 becomes 4, and a half diagonal of 5 gives a radius of 6.
    const glm::vec3 centre = glm::round((boundsMin + boundsMax) * 0.5f / kBoundsStep) * kBoundsStep;
    const float halfDiagonal = glm::length(boundsMax - boundsMin) * 0.5f;
    const float radius = std::max(std::ceil(halfDiagonal / kBoundsStep) * kBoundsStep, kMinRadius);
    const glm::vec3 dir = glm::normalize(toLight);
    // lookAt crosses the view direction with up, which degenerates when they are parallel, so a
    // light almost straight overhead takes z instead.
    const glm::vec3 up = std::abs(dir.y) > kNearlyVertical ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // For a radius of 6 the eye is 12 units from the centre and the planes lie at 6 and 18, one
    // radius either side of it.
    const glm::mat4 view = glm::lookAt(centre + dir * (radius * 2.0f), centre, up);
    const glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, radius, radius * 3.0f);
    return projection * view;
}

glm::mat4 ShadowMap::TextureMatrix(const glm::mat4& lightViewProjection) {
    // The scale applies first, then the shift: -1 becomes -0.5 + 0.5 = 0, and 1 becomes 1.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    return bias * lightViewProjection;
}

}  // namespace vd
