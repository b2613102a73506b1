/*
 * Draws an effect by computing, for one moment in time, where each particle is, and handing it to
 * the sink as a mesh instance. Emit walks the emitters and their particles, works out age, colour
 * and size, and lets the emitter's kind choose the position. Random-looking values come from Hash,
 * fed with seed, particle index and life number, so the same inputs give the same picture and
 * nothing is stored between calls. Place then builds the matrix and look for all kinds but Ring,
 * which adds its own instance.
 */
#include "platform/desktop/world/EffectParticles.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace vd {
namespace {

// A number in [0, 1) from the particle's identity (a small integer hash).
float Hash(std::uint32_t seed, std::uint32_t a, std::uint32_t b) {
    // A different odd multiplier for each input keeps neighbouring indices from giving
    // neighbouring results; unsigned overflow wraps and is part of the mixing.
    std::uint32_t h = seed * 0x9E3779B1u ^ (a + 0x7F4A7C15u) * 0x85EBCA77u ^ (b + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is (2^24 - 1) /
    // 2^24 and never rounds up to 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// A direction within `spreadDegrees` of `axis`.
glm::vec3 ConeDirection(const glm::vec3& axis, float spreadDegrees, float u, float v) {
    const float maxAngle = glm::radians(std::clamp(spreadDegrees, 0.0f, 180.0f));
    // Linear in the cosine rather than the angle, which spreads directions evenly over the cap
    // instead of crowding them at the axis. At 180 degrees this is 1 - 2u, the whole sphere.
    const float cosTheta = 1.0f - u * (1.0f - std::cos(maxAngle));
    // Rounding can push the difference just below zero, and sqrt would then give NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = glm::two_pi<float>() * v;
    // The helper must not be parallel to the axis, or the cross product is zero and normalizing it
    // gives NaN; a near-vertical axis therefore uses x. The axis itself is expected to have unit
    // length.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 t = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 b = glm::cross(axis, t);
    return axis * cosTheta + (t * std::cos(phi) + b * std::sin(phi)) * sinTheta;
}

void Place(const EmitterDef& e, const EffectParticles::View& view, const glm::vec3& world, float size,
           const glm::vec4& color, DrawSink& sink) {
    // Skips what could not be seen: an alpha of 0.003 is less than one step of an 8-bit channel.
    if (color.a <= 0.003f || size <= 0.0f) return;
    glm::mat4 m(1.0f);
    if (e.mesh == MeshKind::Quad) {
        // The camera's right and up become the quad's x and y, so it faces the viewer however the
        // effect is turned. Size is in world metres here and ignores any scale in the effect's
        // origin.
        m[0] = glm::vec4(view.right * size, 0.0f);
        m[1] = glm::vec4(view.up * size, 0.0f);
        m[2] = glm::vec4(glm::cross(view.right, view.up), 0.0f);
        m[3] = glm::vec4(world, 1.0f);
    } else {
        m = glm::scale(glm::translate(glm::mat4(1.0f), world), glm::vec3(size));
    }
    InstanceLook look;
    look.glow = e.glow;
    look.soft = e.mesh == MeshKind::Quad;
    // see-through always, so particles sort with the other glows
    glm::vec4 c = color;
    c.a = std::min(c.a, 0.99f);
    sink.Add(e.mesh, m, c, look);
}

}  // namespace

void EffectParticles::Emit(const EffectDef& effect, const glm::mat4& origin, float seconds, std::uint32_t seed,
                           const View& view, DrawSink& sink) {
    std::uint32_t emitterIndex = 0;
    for (const EmitterDef& e : effect.emitters) {
        ++emitterIndex;
        // The index starts at 1, so the first emitter's seed is changed too. Without this,
        // emitters with equal settings would put their particles on the same paths.
        const std::uint32_t s = seed ^ (emitterIndex * 0x632BE5ABu);
        // At least one particle stays however small the share: 8 particles at 0.3 give 2, and at
        // 0.05 they still give 1.
        const int count = std::max(1, static_cast<int>(std::lround(static_cast<float>(e.count) * view.share)));
        for (int i = 0; i < count; ++i) {
            const auto index = static_cast<std::uint32_t>(i);
            float age = seconds;
            std::uint32_t cycle = 0;
            // Burst particles are all born at time 0 and keep the plain time as their age; the
            // other kinds repeat.
            if (e.kind != EmitterDef::Kind::Burst) {
                // staggered, each particle starting over when its life is done
                const float a = seconds / e.life + static_cast<float>(i) / static_cast<float>(count) +
                                (e.kind == EmitterDef::Kind::Loop ? Hash(s, index, 99) : 0.0f);
                // The whole part counts finished lives and the fraction is the place in the
                // current one. Without the Loop offset, life 0.5, particle 1 of 4 and 0.6 seconds
                // give 1.2 + 0.25 = 1.45: cycle 1, age 0.225.
                cycle = static_cast<std::uint32_t>(std::max(0.0f, std::floor(a)));
                age = (a - std::floor(a)) * e.life;
            }
            if (age < 0.0f || age > e.life) continue;
            const float f = age / e.life;
            const glm::vec4 color = glm::mix(e.color, e.colorEnd, f);
            const float size = glm::mix(e.size.x, e.size.y, f);
            glm::vec3 local = e.at;
            switch (e.kind) {
                case EmitterDef::Kind::Burst:
                case EmitterDef::Kind::Loop: {
                    // Each life draws six numbers, k + 1 to k + 6, so a step of 7 gives the next
                    // life fresh ones: 1 to 6, then 8 to 13. A Loop particle thus takes a new path
                    // each time it starts over.
                    const auto k = cycle * 7u;
                    const glm::vec3 dir = ConeDirection(e.direction, e.spread, Hash(s, index, k + 1), Hash(s, index, k + 2));
                    const float speed = glm::mix(e.speed.x, e.speed.y, Hash(s, index, k + 3));
                    // A random direction over the full sphere times a random part of the radius: a
                    // start point inside a ball, denser towards its middle.
                    const glm::vec3 start = ConeDirection(glm::vec3(0, 1, 0), 180.0f, Hash(s, index, k + 4),
                                                          Hash(s, index, k + 5)) *
                                            (e.radius * Hash(s, index, k + 6));
                    // Position straight from age, with no stepping, so the frame rate does not
                    // change the path. Gravity is along the origin's own +y, so falling needs a
                    // negative value: -10 after 0.5 seconds moves the particle by -1.25.
                    local += start + dir * (speed * age) + glm::vec3(0.0f, 0.5f * e.gravity * age * age, 0.0f);
                    break;
                }
                case EmitterDef::Kind::Ring: {
                    // a flat ring growing from size.x to size.y across, lying on the ground
                    const glm::mat4 m = glm::scale(glm::translate(origin, local), glm::vec3(size, 1.0f, size));
                    InstanceLook look;
                    look.glow = e.glow;
                    glm::vec4 c = color;
                    c.a = std::min(c.a, 0.99f);
                    if (c.a > 0.003f) sink.Add(MeshKind::Ring, m, c, look);
                    // Continues the particle loop, not the switch, so the shared Place call below
                    // is passed over.
                    continue;
                }
                case EmitterDef::Kind::Orbit: {
                    // Uses the running time instead of the age, which would make the orbit jump
                    // back at the end of each life. Particles are evenly spaced: four of them
                    // stand 90 degrees apart.
                    const float angle = glm::radians(e.turnSpeed * seconds) +
                                        glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(count);
                    local += glm::vec3(std::cos(angle) * e.radius,
                                       e.height * std::sin(seconds * 3.0f + static_cast<float>(i)),
                                       std::sin(angle) * e.radius);
                    const glm::vec3 world = glm::vec3(origin * glm::vec4(local, 1.0f));
                    Place(e, view, world, e.size.x, e.color, sink);
                    continue;
                }
                case EmitterDef::Kind::Streak: {
                    // quads trailing behind the origin along its -z, fading with distance
                    const float g = static_cast<float>(i) / static_cast<float>(count);
                    local += glm::vec3(0.0f, 0.0f, -e.radius * g);
                    // Swings between 0.7 and 1.0 of the size; the index shifts the phase so the
                    // quads do not pulse together.
                    const float flicker = 0.85f + 0.15f * std::sin(seconds * 40.0f + static_cast<float>(i) * 1.7f);
                    const glm::vec3 world = glm::vec3(origin * glm::vec4(local, 1.0f));
                    Place(e, view, world, glm::mix(e.size.x, e.size.y, g) * flicker, glm::mix(e.color, e.colorEnd, g), sink);
                    continue;
                }
            }
            // Reached by Burst and Loop only.
            const glm::vec3 world = glm::vec3(origin * glm::vec4(local, 1.0f));
            Place(e, view, world, size, color, sink);
        }
    }
}

}  // namespace vd
