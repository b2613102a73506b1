// The navigation rules of arena layouts: what the player must be able to reach, and the bonus
// stage that must stay out of reach on foot.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "arena/ArenaLayoutFixture.h"
#include "arena/layout/ArenaCatalog.h"
#include "arena/layout/ArenaLayoutLoader.h"
#include "arena/layout/ArenaLayoutReader.h"
#include "arena/layout/ArenaNavigationValidator.h"
#include "engine/navigation/NavMesh.h"

namespace vd {
namespace {

using nlohmann::json;

// Reads an arena document from memory, builds its navigation mesh and collects the errors of the
// navigation validator. The tests check that the valid fixture gives none, that a turned wall
// blocks the mesh where it stands, and that each edit in a table yields its exact first error.
// This name only labels error lines; no such file is opened.
constexpr const char* kFile = "fixture.json";

// Takes the centre and the full extents, not half extents: a depth of 18 around z = 40.5 spans
// 31.5 to 49.5.
json Box(float x, float y, float z, float w, float h, float d) { return {{"center", {x, y, z}}, {"size", {w, h, d}}}; }

// Four walls closing in the rectangle [x0, x1] x [z0, z1].
void FenceIn(json& walls, float x0, float x1, float z0, float z1) {
    // The walls are 1 m thick and stand outside the rectangle. The two along x are 2 m longer than
    // it, which closes the corners. For x 2 to 6 and z -22 to -18 they are centred at z = -22.5
    // and -17.5 and run from x = 1 to 7. A null walls value works too, as push_back turns it into
    // an array; the fixture's bonus stage has no walls entry.
    const float cx = 0.5f * (x0 + x1), cz = 0.5f * (z0 + z1);
    walls.push_back(Box(cx, 1, z0 - 0.5f, x1 - x0 + 2, 2, 1));
    walls.push_back(Box(cx, 1, z1 + 0.5f, x1 - x0 + 2, 2, 1));
    walls.push_back(Box(x0 - 0.5f, 1, cz, 1, 2, z1 - z0));
    walls.push_back(Box(x1 + 0.5f, 1, cz, 1, 2, z1 - z0));
}

std::vector<LayoutError> NavigationErrors(const json& doc) {
    std::vector<LayoutError> errors;
    const ArenaLayout layout = ArenaLayoutReader::Read(doc.dump(), "Arena_1_1", kFile, errors);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front().Line();
    const ArenaCatalog& catalog = ArenaCatalog::Instance();
    // Borrowing the loader's settings keeps this mesh the same kind as the one the loader builds.
    const auto built =
        NavMesh::Build(ArenaNavigationValidator::SourceOf(layout, catalog.props()), ArenaLayoutLoader::NavSettings());
    EXPECT_TRUE(built.mesh) << built.error;
    // Fatal assertions need a void function, so a failed build is recorded above and left here
    // before the mesh is dereferenced.
    if (!built.mesh) return {};
    return ArenaNavigationValidator(catalog).Validate(layout, *built.mesh);
}

TEST(ArenaLayoutNavigation, ValidFixtureBreaksNoRule) {
    const auto errors = NavigationErrors(test::ValidLayout());
    EXPECT_TRUE(errors.empty()) << errors.front().Line();
}

// A turned wall cuts the mesh where the layout's geometry says it stands: the mesh builder and
// the layout agree on which way a yaw turns a box.
TEST(ArenaLayoutNavigation, TurnedWallsCutTheMeshWhereTheyStand) {
    json doc = test::ValidLayout();
    doc["walls"].push_back({{"center", {0, 1, -16}}, {"size", {9, 2, 0.6}}, {"yaw", 30}});
    std::vector<LayoutError> errors;
    const ArenaLayout layout = ArenaLayoutReader::Read(doc.dump(), "Arena_1_1", kFile, errors);
    ASSERT_TRUE(errors.empty());
    const auto built = NavMesh::Build(ArenaNavigationValidator::SourceOf(layout, ArenaCatalog::Instance().props()),
                                      ArenaLayoutLoader::NavSettings());
    ASSERT_TRUE(built.mesh) << built.error;
    const ArenaBox& wall = layout.walls.back().box;
    const glm::quat turn = wall.Rotation();
    // All four points lie within the wall's half length of 4.5 m. If the mesh turned the wall the
    // other way, even those at 1.5 m would be about 1.3 m off its centre line and on the mesh,
    // failing the test.
    for (float along : {-3.5f, -1.5f, 1.5f, 3.5f}) {
        const glm::vec3 inside = wall.center + turn * glm::vec3(along, 0, 0);
        // 1.5 m sideways is 1.2 m clear of the face, as the wall is 0.6 m thick.
        const glm::vec3 beside = wall.center + turn * glm::vec3(along, 0, 1.5f);
        // The wall's centre is at y = 1, so the query drops to y = 0, the top of the floor.
        EXPECT_FALSE(built.mesh->IsOnMesh(glm::vec3(inside.x, 0, inside.z))) << along;
        EXPECT_TRUE(built.mesh->IsOnMesh(glm::vec3(beside.x, 0, beside.z))) << along;
    }
}

struct UnreachableCase {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* line;  // the first error, without the file
};

class UnreachableLayout : public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(UnreachableLayout, IsReported) {
    json doc = test::ValidLayout();
    GetParam().breakIt(doc);
    const auto errors = NavigationErrors(doc);
    ASSERT_FALSE(errors.empty()) << GetParam().what;
    // Compares the whole line, but only of the first error, so the order in which rules report
    // matters when an edit breaks several.
    EXPECT_EQ(errors.front().Line(), std::string(kFile) + ": " + GetParam().line) << GetParam().what;
}

// The bridge overlaps the arena, which ends at z = 32, and the bonus stage, which starts at 45.
// The two crates leave a gap from z = -20.4 to -19.6. At 0.8 m it is too narrow for a walker, so
// point 3 at z = -20 has no mesh under it although no crate covers it.
const UnreachableCase kUnreachable[] = {
    {"a bridge from the arena to the bonus stage",
     [](json& d) { d["floors"].push_back(Box(0, -0.25f, 40.5f, 4, 0.5f, 18)); },
     "bonusStage.spawn: can be walked to from the arena (spawnPoints[0]); only the teleport may lead there"},
    {"a rune spot on an island of its own",
     [](json& d) {
         d["floors"].push_back(Box(30, -0.25f, 0, 6, 0.5f, 6));
         d["runeSpots"][0]["position"] = {30, 0, 0};
     },
     "runeSpots[0].position: cannot be reached from the spawn area"},
    {"a spawn point fenced in", [](json& d) { FenceIn(d["walls"], 2, 6, -22, -18); },
     "spawnPoints[3]: cannot be walked to from spawnPoints[0]"},
    {"a chest fenced in", [](json& d) { FenceIn(d["walls"], -2, 2, 12, 16); },
     "chests[1].position: cannot be reached from the spawn area"},
    {"the perk vendor fenced in", [](json& d) { FenceIn(d["bonusStage"]["walls"], -6, -2, 50, 54); },
     "bonusStage.vendors[0].position: cannot be reached from bonusStage.spawn"},
    {"a spawn point squeezed between two crates",
     [](json& d) {
         d["walls"].push_back(Box(4, 0.5f, -20.9f, 6, 1, 1));
         d["walls"].push_back(Box(4, 0.5f, -19.1f, 6, 1, 1));
     },
     "spawnPoints[3]: off the navigation mesh"},
};

INSTANTIATE_TEST_SUITE_P(Rules, UnreachableLayout, ::testing::ValuesIn(kUnreachable));

}  // namespace
}  // namespace vd
