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

namespace {

// A ring of quads between two circles (radius r0 at y0, r1 at y1) with normals from `slope`.
void AddSide(ShapeMesh& mesh, int segments, float r0, float y0, float r1, float y1) {
    const float dy = y1 - y0, dr = r0 - r1;
    for (int s = 0; s < segments; ++s) {
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (int k = 0; k < 2; ++k) {
            const float theta = glm::two_pi<float>() * static_cast<float>(s + k) / static_cast<float>(segments);
            const float mid = glm::two_pi<float>() * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
            // flat shading: one normal per face, so the facets read as facets
            const glm::vec3 n = glm::normalize(glm::vec3(std::cos(mid) * dy, dr, std::sin(mid) * dy));
            const glm::vec3 dir{std::cos(theta), 0.0f, std::sin(theta)};
            mesh.vertices.push_back({dir * r0 + glm::vec3(0.0f, y0, 0.0f), n});
            mesh.vertices.push_back({dir * r1 + glm::vec3(0.0f, y1, 0.0f), n});
        }
        // base: bottom k0, top k0, bottom k1, top k1; seen from outside CCW
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
}

void AddCap(ShapeMesh& mesh, int segments, float radius, float y, bool up) {
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec3 n{0.0f, up ? 1.0f : -1.0f, 0.0f};
    mesh.vertices.push_back({glm::vec3(0.0f, y, 0.0f), n});
    for (int s = 0; s <= segments; ++s) {
        const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        mesh.vertices.push_back({glm::vec3(std::cos(theta) * radius, y, std::sin(theta) * radius), n});
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = centre + 1 + static_cast<std::uint32_t>(s);
        if (up) {
            mesh.indices.insert(mesh.indices.end(), {centre, a + 1, a});
        } else {
            mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
        }
    }
}

}  // namespace

ShapeMesh ShapeMesh::Cylinder(int segments) {
    segments = std::max(segments, kMinSegments);
    ShapeMesh mesh;
    AddSide(mesh, segments, 0.5f, -0.5f, 0.5f, 0.5f);
    AddCap(mesh, segments, 0.5f, 0.5f, true);
    AddCap(mesh, segments, 0.5f, -0.5f, false);
    return mesh;
}

ShapeMesh ShapeMesh::Tube(int segments) {
    segments = std::max(segments, kMinSegments);
    ShapeMesh mesh;
    AddSide(mesh, segments, 0.5f, -0.5f, 0.5f, 0.5f);
    return mesh;
}

ShapeMesh ShapeMesh::Cone(int segments) {
    segments = std::max(segments, kMinSegments);
    ShapeMesh mesh;
    AddSide(mesh, segments, 0.5f, -0.5f, 0.0f, 0.5f);
    AddCap(mesh, segments, 0.5f, -0.5f, false);
    return mesh;
}

ShapeMesh ShapeMesh::Quad() {
    ShapeMesh mesh;
    const glm::vec3 n{0.0f, 0.0f, 1.0f};
    for (const glm::vec2 c : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
        mesh.vertices.push_back({glm::vec3(c, 0.0f), n});
    }
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

ShapeMesh ShapeMesh::Ring(float inner, int segments) {
    segments = std::max(segments, kMinSegments);
    inner = std::clamp(inner, 0.0f, 1.0f);
    ShapeMesh mesh;
    const glm::vec3 n{0.0f, 1.0f, 0.0f};
    for (int s = 0; s <= segments; ++s) {
        const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 dir{std::cos(theta), 0.0f, std::sin(theta)};
        mesh.vertices.push_back({dir * 0.5f, n});
        mesh.vertices.push_back({dir * (0.5f * inner), n});
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = static_cast<std::uint32_t>(2 * s);
        // seen from above (+y), going round +theta is clockwise, so wind outer, inner, next outer
        mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    return mesh;
}

}  // namespace vd
