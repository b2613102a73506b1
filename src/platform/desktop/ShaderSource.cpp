#include "platform/desktop/ShaderSource.h"

namespace vd {
namespace {

constexpr std::string_view kEsVersion = "#version 300 es";
constexpr std::string_view kDesktopVersion = "#version 330 core";

constexpr std::string_view kShapeVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// one instance: its world matrix (four columns), colour and look
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aLook;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vShadow;
out vec4 vColor;
out vec4 vLook;
out vec2 vLocal;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // the inverse transpose up to a factor: the cofactor matrix (normals are normalised later)
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal * sign(dot(m[0], cross(m[1], m[2])));
    vWorld = world.xyz;
    // Looked up a little off the surface, so a face does not shadow itself.
    vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
    vColor = aColor;
    vLook = aLook;
    vLocal = aPosition.xy;
    gl_Position = uViewProjection * world;
}
)";

// Directional light with soft shadows (3x3 filtered shadow map, or one filtered tap), a sky/ground ambient, a soft
// highlight and distance fog; colours are linear and leave as sRGB. The look: x self-lit share,
// y a soft round spot (billboards), z floor tiles of that size, w their contrast.
constexpr std::string_view kShapeFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vShadow;
in vec4 vColor;
in vec4 vLook;
in vec2 vLocal;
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
uniform float uShadowSoft;  // 1: a 3x3 filter of taps; 0: one (linearly filtered) tap
out vec4 fragColor;

float Lightness() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (uShadowEnabled < 0.5 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    if (uShadowSoft < 0.5) return texture(uShadowMap, vec3(p.xy, p.z - uShadowBias));
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - uShadowBias));
        }
    }
    return sum / 9.0;
}

float Hash(vec2 cell) { return fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453); }

void main() {
    vec4 color = vColor;
    if (vLook.y > 0.5) {
        float r = length(vLocal) * 2.0;
        color.a *= 1.0 - smoothstep(0.15, 1.0, r);
    }
    if (vLook.z > 0.0) {
        vec2 cell = vWorld.xz / vLook.z;
        vec2 edge = abs(fract(cell) - 0.5);
        float seam = smoothstep(0.46, 0.5, max(edge.x, edge.y));
        float shade = Hash(floor(cell)) - 0.5;
        color.rgb *= 1.0 - vLook.w * (0.55 * seam + 0.35 * shade);
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uEye - vWorld);
    float facing = dot(n, uToLight);
    float diffuse = max(facing, 0.0) * (facing > 0.0 ? Lightness() : 1.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, 0.5 + 0.5 * n.y);
    float highlight = pow(max(dot(n, normalize(toEye + uToLight)), 0.0), 48.0) * 0.25 * diffuse;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.05;
    vec3 lit = color.rgb * (ambient + diffuse * uLightColor) + vec3(highlight + rim);
    lit = mix(lit, color.rgb, clamp(vLook.x, 0.0, 1.0));
    float fog = smoothstep(uFogRange.x, uFogRange.y, distance(uEye, vWorld));
    lit = mix(lit, uFogColor, fog);
    fragColor = vec4(pow(max(lit, vec3(0.0)), vec3(1.0 / 2.2)), color.a);
}
)";

constexpr std::string_view kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kDepthFragment = R"(#version 300 es
void main() {
}
)";

// A full-screen triangle that darkens the screen's edge towards a colour (the red edge).
constexpr std::string_view kEdgeVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr std::string_view kEdgeFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform vec4 uEdgeColor;
uniform float uEdgeWidth;
out vec4 fragColor;
void main() {
    vec2 d = min(vUv, 1.0 - vUv);
    float edge = 1.0 - smoothstep(0.0, uEdgeWidth, min(d.x, d.y * 1.6));
    fragColor = vec4(uEdgeColor.rgb, uEdgeColor.a * edge * edge);
}
)";

}  // namespace

std::string_view ShaderSource::ShapeVertex() { return kShapeVertex; }
std::string_view ShaderSource::ShapeFragment() { return kShapeFragment; }
std::string_view ShaderSource::DepthVertex() { return kDepthVertex; }
std::string_view ShaderSource::DepthFragment() { return kDepthFragment; }
std::string_view ShaderSource::EdgeVertex() { return kEdgeVertex; }
std::string_view ShaderSource::EdgeFragment() { return kEdgeFragment; }

std::string ShaderSource::ForContext(std::string_view source, bool es) {
    std::string out(source);
    if (es) return out;
    if (out.rfind(kEsVersion, 0) == 0) out.replace(0, kEsVersion.size(), kDesktopVersion);
    return out;
}

}  // namespace vd
