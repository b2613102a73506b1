/*
 * Drives NavMeshAgent components on a small walled floor through whole world frames and checks
 * where they end up, how fast they move and what they report. The fixture resets the clock, builds
 * the mesh and makes it active before a test adds its agents. A test then gives orders (a
 * destination, a velocity, a warp) and steps the World at 60 frames a second. Many expected
 * positions are speed times time run, so changing a frame count or a speed changes the numbers
 * checked after it. The active mesh is set through static Navigation calls, not passed to a World
 * or an agent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationWorld.h"

namespace vd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Mesh edges follow the build grid, so positions held by an edge are checked to within one cell,
// not to 1e-3.
constexpr float kCell = NavMeshBuildSettings{}.cellSize;
// Fighters in the content start and stop at once.
constexpr float kInstantAcceleration = 1000.0f;

// A 20 x 20 m floor (top at y = 0) with a wall across the middle: x in [-0.5, 0.5], z in [-5, 5].
std::shared_ptr<NavMesh> WalledFloor() {
    // Boxes are given as centre, full size and yaw. The floor is 1 m thick and centred at y =
    // -0.5, which puts its top at 0; the wall is 3 m high and centred at 1.5, so it stands on that
    // top.
    NavMeshSource s;
    s.floors.push_back(NavMeshBox{{0, -0.5f, 0}, {20, 1, 20}, 0.0f});
    s.walls.push_back(NavMeshBox{{0, 1.5f, 0}, {1, 3, 10}, 0.0f});
    return NavMesh::Build(s).mesh;
}

class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is static, so it is reset here to keep one test's time out of the next.
        Time::Reset();
        mesh = WalledFloor();
        ASSERT_TRUE(mesh);
        // The mesh has to be active before Agent() runs, since tests give a destination right
        // after adding the component, with no frame in between.
        Navigation::SetActiveMesh(mesh);
    }

    // Places the object before adding the component, so the agent starts out where the test wants
    // it. The near-instant acceleration lets tests work out distance as speed times time.
    NavMeshAgent* Agent(const std::string& name, const glm::vec3& at, float speed = 4.0f) {
        GameObject* o = world.Create(name);
        o->transform().SetLocalPosition(at);
        auto* a = o->AddComponent<NavMeshAgent>();
        a->speed = speed;
        a->acceleration = kInstantAcceleration;
        return a;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
    static glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

    World world;
    std::shared_ptr<NavMesh> mesh;
};

// The way round an end of the wall is about 15 m, under 4 s at 4 m/s, so 8 s of frames leaves time
// to arrive and settle.
TEST_F(NavAgentTest, WalksAroundTheWallToItsDestination) {
    NavMeshAgent* a = Agent("bot", {-5, 0, 0});
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    // Either state is accepted: the path may be ready at once or still be on its way.
    EXPECT_TRUE(a->pathPending() || a->hasPath());
    glm::vec3 previous = a->transform().position();
    bool passedTheEnd = false;
    for (int i = 0; i < 8 * 60; ++i) {
        world.Frame(kFrame);
        const glm::vec3 p = a->transform().position();
        // Never through the wall, never faster than its speed (plus crowd smoothing).
        EXPECT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 5.0f) << i;
        // At 4 m/s a frame covers 0.067 m; the 5% margin allows 0.07 m.
        EXPECT_LE(glm::distance(Flat(p), Flat(previous)), a->speed * kFrame * 1.05f) << i;
        passedTheEnd = passedTheEnd || std::abs(p.z) > 5.0f;
        previous = p;
    }
    EXPECT_TRUE(passedTheEnd);
    EXPECT_LT(glm::distance(Flat(a->transform().position()), glm::vec2(5, 0)), 0.1f);
    // Arriving does not clear the path: the agent still has it, with almost nothing remaining.
    EXPECT_TRUE(a->hasPath());
    EXPECT_LT(a->remainingDistance(), 0.1f);
    EXPECT_LT(glm::length(a->velocity()), 0.05f);
}

TEST_F(NavAgentTest, TurnsToFaceItsMotionAtItsAngularSpeed) {
    NavMeshAgent* a = Agent("bot", {-8, 0, -8});
    a->angularSpeed = 90.0f;
    a->SetVelocity({0.5f, 0, 0});  // facing +z, moving along +x: a quarter turn
    // Half a second at 90 degrees a second gives 45 degrees. The next 60 frames would allow 90
    // more, but the turn ends once the agent faces +x.
    Run(30);
    EXPECT_NEAR(a->transform().eulerAngles().y, 45.0f, 1.0f);
    Run(60);
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-3f);

    // With rotation updates off the agent moves along -z yet keeps facing +x.
    a->updateRotation = false;
    a->SetVelocity({0, 0, -0.5f});
    Run(30);
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-3f);
}

TEST_F(NavAgentTest, PathAgentKeepsItsSpeedAndStopsShortByStoppingDistance) {
    NavMeshAgent* a = Agent("bot", {-8, 0, -8}, 3.0f);
    a->stoppingDistance = 2.0f;
    ASSERT_TRUE(a->SetDestination({2, 0, -8}));
    Run(30);  // half a second at 3 m/s on open floor
    EXPECT_NEAR(a->transform().position().x, -8.0f + 1.5f, 0.1f);
    EXPECT_NEAR(glm::length(a->velocity()), 3.0f, 0.05f);
    EXPECT_NEAR(a->remainingDistance(), 10.0f - 1.5f, 0.1f);
    // Five seconds would cover 15 m at 3 m/s, but the agent halts at x = 0, which is 2 m short of
    // its target at x = 2.
    Run(5 * 60);
    EXPECT_NEAR(a->transform().position().x, 0.0f, 0.15f);
    EXPECT_LT(glm::length(a->velocity()), 0.05f);
    EXPECT_TRUE(a->hasPath());

    // Speed changes reach the crowd.
    a->stoppingDistance = 0.0f;
    // Clearing the stopping distance leaves 2 m to go. Ten frames at 6 m/s use about 1 m of it, so
    // the agent is still at full speed when checked.
    a->speed = 6.0f;
    Run(10);
    EXPECT_NEAR(glm::length(a->velocity()), 6.0f, 0.05f);
}

TEST_F(NavAgentTest, SetVelocityMovesAtExactlyThatVelocity) {
    NavMeshAgent* a = Agent("player", {-8, 0, 8}, 1.0f);
    a->acceleration = 8.0f;  // a set velocity does not wait for acceleration, nor obey speed
    a->SetVelocity({3, 0, 0});
    // The new velocity can be read back before any frame has run.
    EXPECT_NEAR(a->velocity().x, 3.0f, 1e-4f);
    Run(60);
    EXPECT_NEAR(a->transform().position().x, -8.0f + 3.0f, 1e-3f);
    EXPECT_NEAR(a->transform().position().z, 8.0f, 1e-3f);
    EXPECT_NEAR(a->velocity().x, 3.0f, 1e-4f);
    EXPECT_FALSE(a->hasPath());

    // Half a second at 2 m/s takes z from 8 to 7, and a zero velocity then holds it there.
    a->SetVelocity({0, 0, -2});
    Run(30);
    EXPECT_NEAR(a->transform().position().z, 8.0f - 1.0f, 1e-3f);
    a->SetVelocity({0, 0, 0});
    Run(10);
    EXPECT_NEAR(a->transform().position().z, 7.0f, 1e-3f);

    // Held to the mesh: it stops at the floor's edge (10 m less its radius).
    a->SetVelocity({0, 0, 5});
    // Two seconds at 5 m/s would be 10 m, far more than the 3 m left to the floor's edge.
    Run(120);
    EXPECT_NEAR(a->transform().position().z, 10.0f - a->radius, kCell);

    // A velocity set while stopped is kept, not dropped: nothing moves until isStopped is cleared,
    // then 12 frames at 5 m/s give 1 m.
    a->isStopped = true;
    a->SetVelocity({0, 0, -5});
    Run(10);
    EXPECT_NEAR(a->transform().position().z, 10.0f - a->radius, kCell);
    a->isStopped = false;
    Run(12);
    EXPECT_NEAR(a->transform().position().z, 10.0f - a->radius - 1.0f, kCell);
}

TEST_F(NavAgentTest, WarpMovesAtOnceAndDropsThePath) {
    NavMeshAgent* a = Agent("player", {-5, 0, 0});
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    Run(5);
    ASSERT_TRUE(a->Warp({6, 0, 6}));
    EXPECT_NEAR(a->transform().position().x, 6.0f, 1e-3f);
    EXPECT_NEAR(a->nextPosition().z, 6.0f, 1e-3f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    // More frames after the warp show that the old destination no longer pulls the agent.
    Run(5);
    EXPECT_NEAR(a->transform().position().x, 6.0f, 1e-3f);

    // A point off the mesh: nothing moves.
    EXPECT_FALSE(a->Warp({60, 0, 0}));
    EXPECT_NEAR(a->transform().position().x, 6.0f, 1e-3f);
    EXPECT_TRUE(a->isOnNavMesh());

    // A point near the mesh snaps onto it.
    ASSERT_TRUE(a->Warp({0.7f, 0, 0}));
    EXPECT_NEAR(a->transform().position().x, 0.5f + a->radius, kCell);
}

TEST_F(NavAgentTest, SwitchedOffAgentsLeaveTheCrowdAndJoinWhereTheyStand) {
    NavMeshAgent* a = Agent("bot", {-5, 0, -8});
    a->SetVelocity({2, 0, 0});
    Run(1);
    EXPECT_EQ(NavigationWorld::Of(world).placedAgentCount(), 1);

    a->enabled = false;
    EXPECT_FALSE(a->isOnNavMesh());
    // Exactly zero, and without a frame: switching off clears the velocity at once.
    EXPECT_EQ(glm::length(a->velocity()), 0.0f);
    a->transform().SetLocalPosition({5, -2, 5});  // sinking, say: the crowd leaves it alone
    Run(3);
    EXPECT_EQ(a->transform().position(), glm::vec3(5, -2, 5));
    EXPECT_EQ(NavigationWorld::Of(world).placedAgentCount(), 0);

    a->transform().SetLocalPosition({5, 0, 5});
    // Enabling puts the agent back on the mesh at its present position straight away, so the
    // object is moved onto the floor first.
    a->enabled = true;
    EXPECT_TRUE(a->isOnNavMesh());
    Run(3);  // its old velocity went with it
    EXPECT_NEAR(a->transform().position().x, 5.0f, 1e-3f);

    // Deactivating the object takes the agent off the mesh just as disabling the component does.
    a->gameObject().SetActive(false);
    EXPECT_FALSE(a->isOnNavMesh());
    a->gameObject().SetActive(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({100, 0, 100}));  // no mesh near the target
}

TEST_F(NavAgentTest, AgentOffTheMeshReportsItAndWaitsToBeMovedOn) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local warnings vector, so the previous sink must be put
    // back before this test returns. The checks in between are EXPECTs, which do not leave the
    // function early.
    const auto previous = Log::SetSink([&](LogLevel level, std::string_view, std::string_view message) {
        if (level == LogLevel::Warning) warnings.emplace_back(message);
    });
    NavMeshAgent* a = Agent("lost", {50, 0, 0});
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({0, 0, 8}));
    a->SetVelocity({1, 0, 0});
    Run(10);
    EXPECT_EQ(a->transform().position(), glm::vec3(50, 0, 0));
    EXPECT_EQ(warnings.size(), 1u);  // once, not every frame

    // No call on the agent is needed: once its object stands on the floor, the following frames
    // pick it up. 30 frames at the 1 m/s set earlier give the 0.5 m.
    a->transform().SetLocalPosition({-3, 0, 8});
    Run(30);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform().position().x, -3.0f + 0.5f, 1e-3f);  // the velocity set earlier holds
    Log::SetSink(previous);
}

TEST_F(NavAgentTest, ObjectMovedFromOutsideCarriesOnFromThere) {
    NavMeshAgent* a = Agent("bot", {-8, 0, -8});
    ASSERT_TRUE(a->SetDestination({8, 0, -8}));
    Run(10);
    a->transform().SetLocalPosition({-8, 0, 8});  // a push or a scripted move
    Run(1);
    // One frame at 4 m/s is under 0.07 m, so 0.1 shows the agent neither jumped back nor lost its
    // new place.
    EXPECT_NEAR(a->transform().position().z, 8.0f, 0.1f);
    // The destination outlives the move, and 10 s at 4 m/s is ample for the way round the wall
    // from the new corner.
    Run(10 * 60);
    EXPECT_LT(glm::distance(Flat(a->transform().position()), glm::vec2(8, -8)), 0.1f);
}

TEST_F(NavAgentTest, ResetPathAndMeshChangesStopAgents) {
    NavMeshAgent* a = Agent("bot", {-8, 0, -8});
    ASSERT_TRUE(a->SetDestination({8, 0, -8}));
    Run(10);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    const glm::vec3 stopped = a->transform().position();
    Run(10);
    EXPECT_LT(glm::distance(a->transform().position(), stopped), 0.05f);

    world.UnloadScene();  // a scene change drops the mesh
    EXPECT_EQ(Navigation::ActiveMesh(), nullptr);
}

TEST_F(NavAgentTest, CrowdRunsTheSameWayEveryTime) {
    // Builds a fresh World on the same mesh for a run. Eight agents start in two rows of four
    // (agent 5 at x = -7, z = -2, as i / 4 is integer division) and head for crossing targets
    // around the wall, so they get in each other's way.
    auto runOnce = [&]() {
        World local;
        Navigation::SetActiveMesh(mesh);
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 8; ++i) {
            GameObject* o = local.Create("bot");
            o->transform().SetLocalPosition({-8.0f + static_cast<float>(i % 4), 0, -6.0f + 4.0f * static_cast<float>(i / 4)});
            auto* a = o->AddComponent<NavMeshAgent>();
            a->speed = 4.0f;
            agents.push_back(a);
        }
        for (size_t i = 0; i < agents.size(); ++i) {
            agents[i]->SetDestination({8.0f - static_cast<float>(i), 0, 6.0f - static_cast<float>(i)});
        }
        for (int f = 0; f < 120; ++f) local.Frame(kFrame);
        std::vector<glm::vec3> out;
        for (auto* a : agents) out.push_back(a->transform().position());
        return out;
    };
    // Compared with no tolerance: the two runs must agree to the last bit.
    EXPECT_EQ(runOnce(), runOnce());
}

}  // namespace
}  // namespace vd
