// An arena opened on its own runs headless for a minute of game time with its walkers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/layout/ArenaScene.h"
#include "arena/layout/ArenaScenes.h"
#include "arena/layout/ArenaWalkableArea.h"
#include "arena/layout/FighterSize.h"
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
// How deep a walker may lean into a wall's clearance (the crowd allows small overlaps), metres.
constexpr float kWallTolerance = 0.2f;

TEST(ArenaLayoutHeadlessRun, WalkersRoamAnArenaForAMinuteOfGameTime) {
    Time::Reset();
    Random::SeedAll(20261223);
    SceneManager::ResetForTests();
    std::vector<std::string> problems;
    const auto previous = Log::SetSink([&](LogLevel level, std::string_view category, std::string_view message) {
        if (level >= LogLevel::Warning) problems.push_back(std::string(category) + ": " + std::string(message));
    });
    {
        World world;
        ArenaScene* scene = ArenaScenes::Build(world, "Arena_5_2", ArenaBuildOptions::Standalone());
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
                ASSERT_LT(ground.WallAt(p, FighterSize::kRadius - kWallTolerance), 0)
                    << w->gameObject().name << " walked into a wall at frame " << frame;
            }
        }
        EXPECT_NEAR(Time::time(), 60.0f, 0.05f);
        for (WanderingTestAgent* w : walkers) EXPECT_GE(w->goalsReached(), 1) << w->gameObject().name;
    }
    Log::SetSink(previous);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace vd
