/*
 * Builds navigation meshes from box floors and walls and checks what can be asked of them: nearest
 * points, heights, paths, rays and moves along the surface, then refused input and saved data.
 * Small helpers make the source boxes, and BuildOrFail turns a source into a mesh, which each test
 * queries directly with no World or frames. Expected edges come from the geometry less the agent's
 * radius, to within a cell, because the walkable area is shrunk and follows a grid. Points out in
 * the open are checked far more tightly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace vd {
namespace {

// The mesh follows the voxels: edges land within a cell of where the geometry puts them.
constexpr float kCell = NavMeshBuildSettings{}.cellSize;
// Walls and floor edges are kept this far away, so a wall face at x = -0.5 gives a mesh edge at
// -0.5 - kRadius.
constexpr float kRadius = NavMeshBuildSettings{}.agentRadius;
// The built surface can lie slightly off the source height, so heights get more slack than x and
// z.
constexpr float kHeightTolerance = 0.15f;

// A floor slab whose top is at y = top.
NavMeshBox Floor(const glm::vec3& center, float sizeX, float sizeZ, float top = 0.0f) {
    // center.y is ignored; top alone sets the height. The slab is 1 m thick, so top = 2 gives a
    // box from y = 1 to y = 2.
    return NavMeshBox{{center.x, top - 0.5f, center.z}, {sizeX, 1.0f, sizeZ}, 0.0f};
}
// A 3 m wall standing on y = 0.
NavMeshBox Wall(const glm::vec3& center, float sizeX, float sizeZ, float yaw = 0.0f) {
    // center.y is ignored here too: the middle at 1.5 puts the foot of the wall at 0.
    return NavMeshBox{{center.x, 1.5f, center.z}, {sizeX, 3.0f, sizeZ}, yaw};
}

// A 20 x 20 m floor with a wall across the middle: x in [-0.5, 0.5], z in [-5, 5].
NavMeshSource WalledFloor() {
    NavMeshSource s;
    s.floors.push_back(Floor({0, 0, 0}, 20, 20));
    s.walls.push_back(Wall({0, 0, 0}, 1, 10));
    return s;
}

// A build error is recorded with EXPECT, which does not stop the test, so the mesh returned may be
// null and callers assert on it before use.
std::shared_ptr<NavMesh> BuildOrFail(const NavMeshSource& source) {
    NavMeshBuildResult r = NavMesh::Build(source);
    EXPECT_TRUE(r.error.empty()) << r.error;
    return r.mesh;
}

TEST(NavMeshTest, SamplePositionAndOnMeshFollowTheFloorShrunkByTheAgent) {
    auto mesh = BuildOrFail(WalledFloor());
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->polygonCount(), 0);

    // The sample point is 1 m above the floor: x and z are kept, and the reported distance is the
    // drop to the surface.
    const auto inside = mesh->SamplePosition({-5, 1, 3}, 2.0f);
    ASSERT_TRUE(inside);
    EXPECT_NEAR(inside->position.x, -5.0f, 1e-3f);
    EXPECT_NEAR(inside->position.z, 3.0f, 1e-3f);
    EXPECT_NEAR(inside->position.y, 0.0f, kHeightTolerance);
    EXPECT_NEAR(inside->distance, 1.0f, kHeightTolerance);

    // Beyond the edge (10 m, less the agent's radius) the nearest point is on the edge.
    const auto beyond = mesh->SamplePosition({12, 0, 0}, 3.0f);
    ASSERT_TRUE(beyond);
    EXPECT_NEAR(beyond->position.x, 10.0f - kRadius, kCell);
    // The edge is 2 m plus the radius away from x = 12, so a reach of 3 finds it and a reach of 1
    // does not. A negative reach finds nothing.
    EXPECT_FALSE(mesh->SamplePosition({12, 0, 0}, 1.0f));
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, -1.0f));

    struct Case {
        glm::vec3 point;
        bool onMesh;
    };
    const Case cases[] = {
        {{-5, 0, 3}, true},
        {{-5, 0.5f, 3}, true},   // a little above the surface
        {{-5, 3, 3}, false},     // too high above it
        {{0, 0, 0}, false},      // in the wall
        {{0.8f, 0, 0}, false},   // closer to the wall than the agent's radius
        {{1.5f, 0, 0}, true},
        {{9.9f, 0, 0}, false},   // closer to the edge than the agent's radius
        {{0, 0, 7}, true},       // past the wall's end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mesh->IsOnMesh(c.point), c.onMesh) << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
    // The height comes from the surface below or above the point, not from the point's own y of 5.
    // Inside the wall there is no surface and so no height.
    EXPECT_NEAR(*mesh->HeightAt({3, 5, 3}), 0.0f, kHeightTolerance);
    EXPECT_FALSE(mesh->HeightAt({0, 0, 0}));
}

TEST(NavMeshTest, PathGoesAroundTheWallAndStaysClearOfIt) {
    auto mesh = BuildOrFail(WalledFloor());
    ASSERT_TRUE(mesh);
    const NavMeshPath path = mesh->CalculatePath({-5, 0, 0}, {5, 0, 0});
    ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
    // Start, end and at least one turn at the wall's end.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -5.0f, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, 5.0f, 1e-3f);
    // Around an end of the wall: at least twice the way from (-5, 0) to (0, 5.5).
    EXPECT_GT(path.Length(), 2.0f * std::sqrt(25.0f + 5.5f * 5.5f) - 2.0f * kCell);
    EXPECT_LT(path.Length(), 16.0f);
    for (const glm::vec3& c : path.corners) {
        // The wall grown by the radius, then drawn in by a cell so that a corner lying on the mesh
        // edge does not count as inside.
        const bool inWallShadow = std::abs(c.x) < 0.5f + kRadius - kCell && std::abs(c.z) < 5.0f + kRadius - kCell;
        EXPECT_FALSE(inWallShadow) << c.x << ", " << c.z;
    }
    // A straight run on open floor is one segment.
    const NavMeshPath open = mesh->CalculatePath({-5, 0, -8}, {5, 0, -8});
    EXPECT_EQ(open.status, NavMeshPathStatus::Complete);
    EXPECT_EQ(open.corners.size(), 2u);
}

TEST(NavMeshTest, UnreachableAndOffMeshEndsAreReported) {
    NavMeshSource s;
    s.floors.push_back(Floor({0, 0, 0}, 10, 10));
    s.floors.push_back(Floor({30, 0, 0}, 10, 10));  // an island apart, like a bonus stage
    auto mesh = BuildOrFail(s);
    ASSERT_TRUE(mesh);

    // Both ends are on the mesh but no floor joins them, which makes the path Partial. An end with
    // no mesh near it makes it Invalid, as checked below.
    const NavMeshPath across = mesh->CalculatePath({0, 0, 0}, {30, 0, 0});
    EXPECT_EQ(across.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(across.corners.empty());
    EXPECT_NEAR(across.corners.back().x, 5.0f - kRadius, kCell);  // as near as it gets

    EXPECT_EQ(mesh->CalculatePath({0, 0, 0}, {100, 0, 0}).status, NavMeshPathStatus::Invalid);
    EXPECT_EQ(mesh->CalculatePath({100, 0, 0}, {0, 0, 0}).status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(mesh->CalculatePath({100, 0, 0}, {0, 0, 0}).corners.empty());
    // Both ends on the far island: a mesh in separate pieces still gives complete paths within a
    // piece.
    EXPECT_EQ(mesh->CalculatePath({28, 0, 2}, {32, 0, -2}).status, NavMeshPathStatus::Complete);
}

TEST(NavMeshTest, RaycastAndSurfaceMovesStopAtWalls) {
    auto mesh = BuildOrFail(WalledFloor());
    ASSERT_TRUE(mesh);

    const NavMeshHit blocked = mesh->Raycast({-5, 0, 0}, {5, 0, 0});
    EXPECT_TRUE(blocked.hit);
    EXPECT_NEAR(blocked.position.x, -0.5f - kRadius, kCell);
    // The normal points back from the wall toward the ray's start.
    EXPECT_NEAR(blocked.normal.x, -1.0f, 0.05f);
    EXPECT_NEAR(blocked.distance, 5.0f - 0.5f - kRadius, kCell);

    const NavMeshHit clear = mesh->Raycast({-5, 0, 8}, {5, 0, 8});
    EXPECT_FALSE(clear.hit);
    EXPECT_NEAR(clear.position.x, 5.0f, 1e-3f);
    EXPECT_NEAR(clear.distance, 10.0f, 1e-3f);

    // A ray that starts off the mesh counts as blocked at once, with distance 0, so hit alone does
    // not mean that a wall was met.
    const NavMeshHit offMesh = mesh->Raycast({50, 0, 0}, {60, 0, 0});
    EXPECT_TRUE(offMesh.hit);
    EXPECT_EQ(offMesh.distance, 0.0f);

    // Straight into the wall: stops at its clearance line. At a slant: slides along it.
    const auto stopped = mesh->MoveAlongSurface({-3, 0, 0}, {3, 0, 0});
    ASSERT_TRUE(stopped);
    EXPECT_NEAR(stopped->x, -0.5f - kRadius, kCell);
    EXPECT_NEAR(stopped->z, 0.0f, 1e-3f);
    // The wall takes away the x part of the move, while z still gets its full 2 m.
    const auto slid = mesh->MoveAlongSurface({-3, 0, 0}, {3, 0, 2});
    ASSERT_TRUE(slid);
    EXPECT_NEAR(slid->x, -0.5f - kRadius, kCell);
    EXPECT_NEAR(slid->z, 2.0f, kCell);
    EXPECT_NEAR(slid->y, 0.0f, kHeightTolerance);
    // With no mesh under the start there is no result at all, rather than the start point handed
    // back.
    EXPECT_FALSE(mesh->MoveAlongSurface({50, 0, 0}, {51, 0, 0}));
}

TEST(NavMeshTest, TurnedWallsCutTheirOwnFootprint) {
    // A wall 10 m long turned a quarter: it now runs along x and blocks travel along z.
    NavMeshSource s;
    s.floors.push_back(Floor({0, 0, 0}, 20, 20));
    s.walls.push_back(Wall({0, 0, 0}, 1, 10, 90.0f));
    auto mesh = BuildOrFail(s);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->Raycast({0, 0, -5}, {0, 0, 5}).hit);
    // This ray at z = 3 would cross the wall if it still ran along z out to 5. Turned, the wall
    // reaches only to z = 0.5.
    EXPECT_FALSE(mesh->Raycast({-8, 0, 3}, {8, 0, 3}).hit);
    EXPECT_TRUE(mesh->IsOnMesh({0, 0, 7}));
    // (4, 0, 0) would be open floor beside an unturned wall, so this fails if the yaw is ignored.
    EXPECT_FALSE(mesh->IsOnMesh({4, 0, 0}));
}

TEST(NavMeshTest, RaisedFloorsAreWalkedAtTheirHeight) {
    NavMeshSource s;
    s.floors.push_back(Floor({0, 0, 0}, 10, 10, 2.0f));
    auto mesh = BuildOrFail(s);
    ASSERT_TRUE(mesh);
    EXPECT_NEAR(*mesh->HeightAt({1, 0, 1}), 2.0f, kHeightTolerance);
    EXPECT_TRUE(mesh->IsOnMesh({1, 2, 1}));
    // The point is 2 m below the raised floor, well past the 0.5 m of height allowed here.
    EXPECT_FALSE(mesh->IsOnMesh({1, 0, 1}, 0.5f));
}

TEST(NavMeshTest, BadInputIsRefusedWithAReason) {
    // mentions is a piece of text the error must contain, so the wording may change as long as
    // that piece stays.
    struct Case {
        const char* label;
        NavMeshSource source;
        NavMeshBuildSettings settings;
        const char* mentions;
    };
    NavMeshBuildSettings noRadius;
    noRadius.agentRadius = 0.0f;
    NavMeshBuildSettings steep;
    steep.maxSlope = 120.0f;
    NavMeshBuildSettings tinyCells;
    tinyCells.cellSize = 0.001f;
    NavMeshSource flatFloor;
    // The box has no height, and the error is expected to name it by its index, 0.
    flatFloor.floors.push_back(NavMeshBox{{0, 0, 0}, {10, 0, 10}, 0.0f});
    NavMeshSource narrow;
    // Shrinking by the radius on both long sides leaves nothing of a 0.8 m strip.
    narrow.floors.push_back(Floor({0, 0, 0}, 0.8f, 10));
    NavMeshSource covered = WalledFloor();
    // A 30 x 30 m wall over a 20 x 20 m floor: the input boxes are well formed, yet no walkable
    // area is left.
    covered.walls.push_back(Wall({0, 0, 0}, 30, 30));

    const Case cases[] = {
        {"no floors", NavMeshSource{}, {}, "no floor"},
        {"flat floor box", flatFloor, {}, "floor box 0"},
        {"agent without radius", WalledFloor(), noRadius, "radius"},
        {"slope past upright", WalledFloor(), steep, "slope"},
        {"grid too fine", WalledFloor(), tinyCells, "cell size"},
        {"floor narrower than the agent", narrow, {}, "no walkable floor"},
        {"walls cover the floor", covered, {}, "no walkable floor"},
    };
    for (const Case& c : cases) {
        const NavMeshBuildResult r = NavMesh::Build(c.source, c.settings);
        EXPECT_FALSE(r.mesh) << c.label;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.label << ": " << r.error;
    }
}

TEST(NavMeshTest, DataRoundTripGivesTheSameMesh) {
    auto mesh = BuildOrFail(WalledFloor());
    ASSERT_TRUE(mesh);
    // The copy gets the same settings as well as the bytes, since the two are passed separately.
    auto copy = NavMesh::FromData(mesh->data(), mesh->settings());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->polygonCount(), mesh->polygonCount());
    // Corners are compared exactly: the copy must give the same path, not just a similar one.
    EXPECT_EQ(copy->CalculatePath({-5, 0, 0}, {5, 0, 0}).corners, mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}).corners);
    EXPECT_EQ(copy->Triangles().size(), mesh->Triangles().size());
    // Triangles come as a flat list with three entries to a triangle.
    EXPECT_EQ(copy->Triangles().size() % 3, 0u);
    EXPECT_FALSE(NavMesh::FromData({}, {}));
    // Bytes that are no mesh are refused with null, as is empty data.
    EXPECT_FALSE(NavMesh::FromData(std::vector<std::uint8_t>(64, 7), {}));
}

TEST(NavMeshTest, BuildIsDeterministic) {
    auto a = BuildOrFail(WalledFloor());
    auto b = BuildOrFail(WalledFloor());
    ASSERT_TRUE(a && b);
    // Compared byte for byte, so a change that lets build order or leftover memory reach the data
    // fails here.
    EXPECT_EQ(a->data(), b->data());
}

}  // namespace
}  // namespace vd
