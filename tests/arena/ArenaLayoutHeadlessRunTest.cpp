// Every arena opened on its own runs headless for a minute of game time with its walkers, who
// stay on the floor, out of the walls, and get where they set out for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/layout/ArenaCatalog.h"
#include "arena/layout/ArenaScene.h"
#include "arena/layout/ArenaScenes.h"
#include "arena/layout/ArenaWalkableArea.h"
#include "arena/layout/WanderingTestAgent.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "platform/headless/HeadlessRunner.h"

namespace vd {
namespace {

constexpr int kMinuteOfFrames = 60 * HeadlessRunner::kFrameRate;
constexpr int kCheckEvery = HeadlessRunner::kFrameRate / 2;  // frames between position checks
// The navigation mesh keeps walkers a body's radius from walls only to within its voxel and
// outline precision (corners of turned walls come nearest); their centres never get closer
// than this, metres.
constexpr float kMinWallClearance = 0.1f;

class ArenaLayoutHeadlessRun : public ::testing::TestWithParam<std::string> {};

TEST_P(ArenaLayoutHeadlessRun, WalkersRoamTheArenaForAMinuteOfGameTime) {
    Time::Reset();
    Random::SeedAll(20261223);
    SceneManager::ResetForTests();
    std::vector<std::string> problems;
    const auto previous = Log::SetSink([&](LogLevel level, std::string_view category, std::string_view message) {
        if (level >= LogLevel::Warning) problems.push_back(std::string(category) + ": " + std::string(message));
    });
    {
        World world;
        ArenaScene* scene = ArenaScenes::Build(world, GetParam(), ArenaBuildOptions::Standalone());
        ASSERT_NE(scene, nullptr);
        const ArenaLayout& layout = scene->layout;
        const ArenaWalkableArea ground(layout.floors, layout.walls);
        const auto walkers = world.Find("TestAgents")->GetComponentsInChildren<WanderingTestAgent>();
        ASSERT_EQ(walkers.size(), static_cast<size_t>(ArenaBuildOptions::kDefaultTestAgents));

        for (int frame = 1; frame <= kMinuteOfFrames; ++frame) {
            world.Frame(HeadlessRunner::kFrameTime);
            if (frame % kCheckEvery != 0) continue;
            for (WanderingTestAgent* w : walkers) {
                const glm::vec3 p = w->transform().position();
                ASSERT_TRUE(w->GetComponent<NavMeshAgent>()->isOnNavMesh()) << w->gameObject().name << " frame " << frame;
                ASSERT_GE(ground.FloorUnder(p), 0) << w->gameObject().name << " left the floor at frame " << frame;
                ASSERT_LT(ground.WallAt(p, kMinWallClearance), 0)
                    << w->gameObject().name << " walked into a wall at frame " << frame << " at (" << p.x << ", " << p.z
                    << ")";
            }
        }
        EXPECT_NEAR(Time::time(), 60.0f, 0.05f);
        for (WanderingTestAgent* w : walkers) EXPECT_GE(w->goalsReached(), 1) << w->gameObject().name;
    }
    Log::SetSink(previous);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(AllArenas, ArenaLayoutHeadlessRun, ::testing::ValuesIn(ArenaCatalog::Instance().SceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace vd
