#include "platform/desktop/ShapeMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace vd {
namespace {

constexpr int kMinSegments = 3;
constexpr int kMinRings = 2;

// A sphere of `radius` split at the equator into two hemispheres `halfGap` above and below it
// (0 gives a sphere, more a capsule). Rings run pole to pole; an even count puts one on the
// equator, where the two halves are joined by the cylinder.
ShapeMesh RoundShape(float radius, float halfGap, int segments, int rings) {
    segments = std::max(segments, kMinSegments);
    rings = std::max(rings + (rings % 2), kMinRings);
    ShapeMesh mesh;
    const int columns = segments + 1;
    // The equator ring appears twice (for the upper and lower halves) so the cylinder between
    // them is flat-sided with horizontal normals.
    for (int r = 0; r <= rings + 1; ++r) {
        const bool lower = r > rings / 2;
        const int ring = lower ? r - 1 : r;
        const float phi = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);  // 0 at the top
        const bool pole = ring == 0 || ring == rings;
        const float y = pole ? (ring == 0 ? 1.0f : -1.0f) : std::cos(phi);
        const float ringRadius = pole ? 0.0f : std::sin(phi);
        const float offset = lower ? -halfGap : halfGap;
        for (int s = 0; s < columns; ++s) {
            const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n{ringRadius * std::cos(theta), y, ringRadius * std::sin(theta)};
            mesh.vertices.push_back({n * radius + glm::vec3(0.0f, offset, 0.0f), n});
        }
    }
    const int rows = rings + 1;
    for (int r = 0; r < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint32_t>(r * columns + s);
            const auto b = static_cast<std::uint32_t>((r + 1) * columns + s);
            // Seen from outside, going round +theta then down is counter-clockwise.
            mesh.indices.insert(mesh.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    // Drop the triangles that collapse at the poles and, for a sphere, the flat equator band.
    std::vector<std::uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3& p0 = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3& p1 = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3& p2 = mesh.vertices[mesh.indices[i + 2]].position;
        if (glm::length(glm::cross(p1 - p0, p2 - p0)) > 1e-9f) {
            kept.insert(kept.end(), mesh.indices.begin() + static_cast<long>(i),
                        mesh.indices.begin() + static_cast<long>(i) + 3);
        }
    }
    mesh.indices = std::move(kept);
    return mesh;
}

}  // namespace

ShapeMesh ShapeMesh::Box() {
    ShapeMesh mesh;
    // Each face: its normal and two axes spanning it with right x up == normal (CCW outside).
    struct Face {
        glm::vec3 normal, right, up;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            mesh.vertices.push_back({(f.normal + f.right * c.x + f.up * c.y) * 0.5f, f.normal});
        }
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

ShapeMesh ShapeMesh::Sphere(int segments, int rings) { return RoundShape(0.5f, 0.0f, segments, rings); }

ShapeMesh ShapeMesh::Capsule(float diameter, float height, int segments, int rings) {
    const float radius = std::max(diameter, 0.0f) * 0.5f;
    const float halfGap = std::max(height * 0.5f - radius, 0.0f);
    return RoundShape(radius, halfGap, segments, rings);
}

}  // namespace vd
