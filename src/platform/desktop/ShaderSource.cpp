/*
 * Holds the renderer's GLSL as text and joins the lit-shape shaders from pieces: version line, the
 * caller's defines, shared lighting code, then the stage's main. That order matters, because GLSL
 * wants the version first and the defines must precede the #if lines that test them. The depth and
 * edge shaders are complete constants. Everything is written for GLSL ES 3.00, and ForContext
 * swaps the version line for a desktop context.
 */
#include "platform/desktop/ShaderSource.h"

namespace vd {
namespace {

// ForContext looks for exactly this text at the start of a source, so the version lines in the
// constants below must match it.
constexpr std::string_view kEsVersion = "#version 300 es";
constexpr std::string_view kDesktopVersion = "#version 330 core";

// The lit-shape shaders come in variants chosen by defines put after the version line:
// SURFACE_TILED (floor tiles drawn into the surface), SURFACE_SOFT (billboards and flat spots:
// lit once per corner, a soft round edge per pixel) or neither (plain lit parts), and
// SHADOW_TAPS, the sun's shadow-map taps per pixel (0: no shadow map, 1, or 9 for a 3x3 filter).
// So no pixel pays for a branch its variant never takes.

constexpr std::string_view kShapeVertexStart = "#version 300 es\n";

// The sun, a sky/ground ambient, a soft highlight, a faint rim and distance fog. Colours are
// linear and leave as display values.
constexpr std::string_view kShapeLighting = R"(
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

// `n` and `toEye` are unit vectors; `lightness` is the share of sunlight the shadow map lets
// through, `glow` the self-lit share.
vec3 Shade(vec3 color, vec3 n, vec3 toEye, float eyeDistance, float lightness, float glow) {
    float diffuse = max(dot(n, uToLight), 0.0) * lightness;
    vec3 ambient = mix(uGroundColor, uSkyColor, 0.5 + 0.5 * n.y);
    float h = max(dot(n, normalize(toEye + uToLight)), 0.0);
    float h2 = h * h;
    float h4 = h2 * h2;
    float h8 = h4 * h4;
    float h16 = h8 * h8;
    float highlight = h16 * h16 * h16 * 0.25 * diffuse;  // h to the 48th
    float r = 1.0 - max(dot(n, toEye), 0.0);
    float rim = r * r * r * 0.05;
    vec3 lit = color * (ambient + diffuse * uLightColor) + vec3(highlight + rim);
    lit = mix(lit, color, clamp(glow, 0.0, 1.0));
    return mix(lit, uFogColor, smoothstep(uFogRange.x, uFogRange.y, eyeDistance));
}

// Linear to display values (gamma 2.2) from two square roots, within a fifth of a step of
// 8 bits: far cheaper than a power per channel on a software renderer.
vec3 Encode(vec3 c) {
    vec3 x = clamp(c, 0.0, 1.0);
    vec3 s = sqrt(x);
    vec3 q = sqrt(s);
    return 1.07088 * s + 0.05506 * q + (0.07964 * s - 0.20482) * x;
}

#if SHADOW_TAPS > 0
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowBias;

float Lightness(vec4 shadow) {
    vec3 p = shadow.xyz / shadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS == 1
    return texture(uShadowMap, vec3(p.xy, p.z - uShadowBias));
#else
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - uShadowBias));
        }
    }
    return sum / 9.0;
#endif
}
#endif
)";

// The attribute locations are fixed here, so the vertex setup must use the same numbers. The
// cofactor matrix equals the inverse transpose times the determinant: a scale of (2, 1, 1) gives
// the diagonal (1, 2, 2), the same direction as (0.5, 1, 1). For a mirroring matrix the
// determinant is negative and would turn the normals inside out, which the sign factor undoes.
// With a tile size of 2, world x = 5 becomes 2.5, the middle of tile 2. The outputs under each #if
// must match the inputs in kShapeFragmentMain.
constexpr std::string_view kShapeVertexMain = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// one instance: its world matrix (four columns), colour and look (glow, soft, tile size, tile contrast)
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aLook;
uniform mat4 uViewProjection;
uniform vec3 uEye;
#if SHADOW_TAPS > 0
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
#endif
#ifdef SURFACE_SOFT
out vec4 vColor;  // lit, as shown
out vec2 vLocal;
#else
// What holds for a whole instance is not interpolated ("flat"): a software renderer pays for
// every interpolated value at every pixel.
flat out vec4 vColor;
flat out vec2 vLook;  // self-lit share, tiles' contrast
out vec3 vNormal;
out vec3 vToEye;  // not normalised: it interpolates exactly
#if SHADOW_TAPS > 0
out vec4 vShadow;
#endif
#ifdef SURFACE_TILED
out vec2 vTile;  // world x and z in tiles
#endif
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // the inverse transpose up to a factor: the cofactor matrix (normals are normalised later)
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 normal = cofactor * aNormal * sign(dot(m[0], cross(m[1], m[2])));
    vec3 toEye = uEye - world.xyz;
#if SHADOW_TAPS > 0
    // Looked up a little off the surface, so a face does not shadow itself.
    vec4 shadow = uShadowMatrix * vec4(world.xyz + normalize(normal) * uShadowNormalOffset, 1.0);
#endif
#ifdef SURFACE_SOFT
    // Flat and small: lit at its corners, from the side the eye is on.
    vec3 n = normalize(normal);
    float eyeDistance = length(toEye);
    vec3 e = toEye / eyeDistance;
    if (dot(n, e) < 0.0) n = -n;
    float lightness = 1.0;
#if SHADOW_TAPS > 0
    if (dot(n, uToLight) > 0.0) lightness = Lightness(shadow);
#endif
    vColor = vec4(Encode(Shade(aColor.rgb, n, e, eyeDistance, lightness, aLook.x)), aColor.a);
    vLocal = aPosition.xy;
#else
    vColor = aColor;
    vLook = aLook.xw;
    vNormal = normal;
    vToEye = toEye;
#if SHADOW_TAPS > 0
    vShadow = shadow;
#endif
#ifdef SURFACE_TILED
    vTile = world.xz / aLook.z;
#endif
#endif
    gl_Position = uViewProjection * world;
}
)";

// GLSL ES gives fragment shaders no default float precision, so this must stand before the
// lighting code, which declares floats. Integers default to medium precision there, while the tile
// hash needs all 32 bits.
constexpr std::string_view kShapeFragmentHead = R"(
precision highp float;
precision highp int;
)";

// A soft spot fades out by r = 1, which is 0.5 from the local origin. On tiles, a point 0.02 from
// a border has an edge value of 0.48, halfway through the seam's smoothstep, so at contrast 1 the
// seam darkens it by 0.275. Hash shifts cells by 2^20 so that negative ones down to -2^20 stay
// non-negative, and keeps 24 bits, which a float holds exactly, so the result stays below 1.
// Normals flip by gl_FrontFacing, so the front-face winding set in GL affects the lighting.
// Surfaces turned from the sun skip the shadow lookup, as their diffuse term is 0 anyway.
constexpr std::string_view kShapeFragmentMain = R"(
#ifdef SURFACE_SOFT
in vec4 vColor;
in vec2 vLocal;
#else
flat in vec4 vColor;
flat in vec2 vLook;
in vec3 vNormal;
in vec3 vToEye;
#if SHADOW_TAPS > 0
in vec4 vShadow;
#endif
#ifdef SURFACE_TILED
in vec2 vTile;
#endif
#endif
out vec4 fragColor;

#ifdef SURFACE_TILED
// A number in [0, 1) for a tile (a small integer hash).
float Hash(vec2 cell) {
    uvec2 q = uvec2(ivec2(cell) + ivec2(1 << 20));
    uint h = (q.x * 0x8DA6B343u) ^ (q.y * 0xD8163841u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h >> 8) * (1.0 / 16777216.0);
}
#endif

void main() {
#ifdef SURFACE_SOFT
    // a soft round spot
    float r = length(vLocal) * 2.0;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.15, 1.0, r)));
#else
    vec3 color = vColor.rgb;
#ifdef SURFACE_TILED
    vec2 edge = abs(fract(vTile.xy) - 0.5);
    float seam = smoothstep(0.46, 0.5, max(edge.x, edge.y));
    float shade = Hash(floor(vTile.xy)) - 0.5;
    color *= 1.0 - vLook.y * (0.55 * seam + 0.35 * shade);
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float eyeDistance = length(vToEye);
    vec3 toEye = vToEye / eyeDistance;
    float lightness = 1.0;
#if SHADOW_TAPS > 0
    if (dot(n, uToLight) > 0.0) lightness = Lightness(vShadow);
#endif
    fragColor = vec4(Encode(Shade(color, n, toEye, eyeDistance, lightness, vLook.x)), vColor.a);
#endif
}
)";

// Uses the same locations as the lit-shape shader, so the same vertex and instance layout fits
// both. Normals, colours and looks are left out because only depth is produced.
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

// The empty main is enough: the fragment's depth is written without any shader output.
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

// `defines` holds whole #define lines with line breaks between them; the lighting text begins with
// a line break, which ends the last one. SHADOW_TAPS must be defined even when it is 0, because
// GLSL does not treat an unknown name in #if as 0. Both stages of a program need the same SURFACE_
// define, and SHADOW_TAPS must agree on whether there is a shadow map, or their inputs and outputs
// do not match.
std::string ShaderSource::ShapeVertex(std::string_view defines) {
    return std::string(kShapeVertexStart) + std::string(defines) + std::string(kShapeLighting) +
           std::string(kShapeVertexMain);
}

// The precision lines go between the defines and the lighting code, the one difference in order
// from ShapeVertex.
std::string ShaderSource::ShapeFragment(std::string_view defines) {
    return std::string(kShapeVertexStart) + std::string(defines) + std::string(kShapeFragmentHead) +
           std::string(kShapeLighting) + std::string(kShapeFragmentMain);
}
// These four return views of constants that live as long as the program, so callers may keep them.
std::string_view ShaderSource::DepthVertex() { return kDepthVertex; }
std::string_view ShaderSource::DepthFragment() { return kDepthFragment; }
std::string_view ShaderSource::EdgeVertex() { return kEdgeVertex; }
std::string_view ShaderSource::EdgeFragment() { return kEdgeFragment; }

// rfind from position 0 tests only the start of the text, so a source that begins otherwise comes
// back unchanged. Just the version line needs replacing: desktop GLSL 3.30 accepts the precision
// qualifiers and gives them no effect.
std::string ShaderSource::ForContext(std::string_view source, bool es) {
    std::string out(source);
    if (es) return out;
    if (out.rfind(kEsVersion, 0) == 0) out.replace(0, kEsVersion.size(), kDesktopVersion);
    return out;
}

}  // namespace vd
