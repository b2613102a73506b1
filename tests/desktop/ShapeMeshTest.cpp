/*
 * Checks generated boxes, spheres and capsules by their geometry instead of stored vertex lists.
 * One shared checker tests the winding and normals of a mesh and hands back its half extents,
 * which the box and capsule tests then compare with the expected size.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/desktop/ShapeMesh.h"

namespace vd {
namespace {

// Every triangle is wound counter-clockwise seen from outside and its normals point outwards;
// returns the mesh's half extents.
glm::vec3 CheckClosedOutward(const ShapeMesh& mesh) {
    EXPECT_EQ(mesh.indices.size() % 3, 0u);
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const auto& a = mesh.vertices[mesh.indices[i]];
        const auto& b = mesh.vertices[mesh.indices[i + 1]];
        const auto& c = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        const glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
        // The triangle's centre serves as the outward direction, which works only for convex
        // shapes around the origin. A triangle without area gives a zero cross product and fails
        // as well.
        EXPECT_GT(glm::dot(face, centre), 0.0f) << "triangle " << i / 3 << " faces inwards";
        EXPECT_GT(glm::dot(face, a.normal), 0.0f) << "triangle " << i / 3 << " disagrees with its normals";
    }
    glm::vec3 extent{0.0f};
    for (const auto& v : mesh.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
        // Keeps the largest absolute coordinate per axis, which is the half extent of a shape
        // centred on the origin.
        extent = glm::max(extent, glm::abs(v.position));
    }
    return extent;
}

TEST(ShapeMesh, UnitShapesAreClosedOutwardAndUnitSized) {
    const ShapeMesh box = ShapeMesh::Box();
    // 6 faces of 2 triangles with 3 indices each.
    EXPECT_EQ(box.indices.size(), 36u);
    const glm::vec3 boxExtent = CheckClosedOutward(box);
    EXPECT_NEAR(boxExtent.x, 0.5f, 1e-6f);
    EXPECT_NEAR(boxExtent.y, 0.5f, 1e-6f);
    EXPECT_NEAR(boxExtent.z, 0.5f, 1e-6f);

    const ShapeMesh sphere = ShapeMesh::Sphere();
    CheckClosedOutward(sphere);
    for (const auto& v : sphere.vertices) EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
}

TEST(ShapeMesh, CapsulesKeepRoundEndsAndTheirHeight) {
    struct Case {
        float diameter, height;
        glm::vec3 extent;
    };
    const Case cases[] = {
        {0.8f, 2.0f, {0.4f, 1.0f, 0.4f}},
        {1.0f, 1.0f, {0.5f, 0.5f, 0.5f}},
        {1.0f, 0.4f, {0.5f, 0.5f, 0.5f}},  // shorter than wide: a sphere
    };
    for (const Case& c : cases) {
        // Sideways the half extent is diameter / 2, upwards half the larger of height and
        // diameter: 0.8 by 2.0 gives 0.4 and 1.0, 1.0 by 0.4 gives 0.5 and 0.5.
        const glm::vec3 e = CheckClosedOutward(ShapeMesh::Capsule(c.diameter, c.height));
        EXPECT_NEAR(e.x, c.extent.x, 1e-5f);
        EXPECT_NEAR(e.y, c.extent.y, 1e-5f);
        EXPECT_NEAR(e.z, c.extent.z, 1e-5f);
    }
}

}  // namespace
}  // namespace vd
