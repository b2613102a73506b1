/*
 * Draws a flat-coloured rim by pushing vertices outwards. Create builds the program and looks up
 * its uniforms once; for each outline, Begin sets the state, the caller draws, and End restores
 * the culling.
 */
#include "platform/desktop/world/OutlinePass.h"

#include <epoxy/gl.h>

#include <string_view>

#include <glm/gtc/type_ptr.hpp>

namespace vd {
namespace {

// The width is added after the model matrix, to a normalized world-space normal, so the rim is in
// world units and an instance's scale does not thicken it.
constexpr std::string_view kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform float uWidth;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 normal = normalize(mat3(model) * aNormal);
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * vec4(world.xyz + normal * uWidth, 1.0);
}
)";

constexpr std::string_view kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

}  // namespace

bool OutlinePass::Create(bool es, std::string& error) {
    ready_ = program_.Build(kVertex, kFragment, es, error);
    if (!ready_) return false;
    uViewProjection_ = program_.Uniform("uViewProjection");
    uColor_ = program_.Uniform("uColor");
    uWidth_ = program_.Uniform("uWidth");
    return true;
}

void OutlinePass::Begin(const glm::mat4& viewProjection, const glm::vec4& color, float width) {
    // Must come first, because the glUniform calls write to the program in use.
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform4fv(uColor_, 1, glm::value_ptr(color));
    glUniform1f(uWidth_, width);
    glCullFace(GL_FRONT);
}

void OutlinePass::End() { glCullFace(GL_BACK); }

}  // namespace vd
