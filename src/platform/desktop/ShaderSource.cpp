#include "platform/desktop/ShaderSource.h"

namespace vd {
namespace {

constexpr std::string_view kEsVersion = "#version 300 es";
constexpr std::string_view kDesktopVersion = "#version 330 core";

constexpr std::string_view kShapeVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    // Looked up a little off the surface, so a face does not shadow itself.
    vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Directional light with soft shadows (3x3 filtered shadow map), a sky/ground ambient, a soft
// highlight and distance fog; colours are linear and leave as sRGB.
constexpr std::string_view kShapeFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uEye;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform float uShadowEnabled;
out vec4 fragColor;

float Lightness() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (uShadowEnabled < 0.5 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - uShadowBias));
        }
    }
    return sum / 9.0;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uEye - vWorld);
    float facing = dot(n, uToLight);
    float diffuse = max(facing, 0.0) * (facing > 0.0 ? Lightness() : 1.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, 0.5 + 0.5 * n.y);
    float highlight = pow(max(dot(n, normalize(toEye + uToLight)), 0.0), 48.0) * 0.25 * diffuse;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.05;
    vec3 lit = uColor.rgb * (ambient + diffuse * uLightColor) + vec3(highlight + rim);
    float fog = smoothstep(uFogRange.x, uFogRange.y, distance(uEye, vWorld));
    lit = mix(lit, uFogColor, fog);
    fragColor = vec4(pow(max(lit, vec3(0.0)), vec3(1.0 / 2.2)), uColor.a);
}
)";

constexpr std::string_view kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kDepthFragment = R"(#version 300 es
void main() {
}
)";

}  // namespace

std::string_view ShaderSource::ShapeVertex() { return kShapeVertex; }
std::string_view ShaderSource::ShapeFragment() { return kShapeFragment; }
std::string_view ShaderSource::DepthVertex() { return kDepthVertex; }
std::string_view ShaderSource::DepthFragment() { return kDepthFragment; }

std::string ShaderSource::ForContext(std::string_view source, bool es) {
    std::string out(source);
    if (es) return out;
    if (out.rfind(kEsVersion, 0) == 0) out.replace(0, kEsVersion.size(), kDesktopVersion);
    return out;
}

}  // namespace vd
