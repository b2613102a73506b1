#include <gtest/gtest.h>

#include <cmath>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace vd {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;  // one fixed step per frame
constexpr float kCell = NavMeshBuildSettings{}.cellSize;
constexpr float kRadius = NavMeshBuildSettings{}.agentRadius;

class PhysicsBodyTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }

    Rigidbody* Body(const glm::vec3& at, float mass, float drag) {
        GameObject* o = world.Create("fighter");
        o->transform().SetLocalPosition(at);
        auto* b = o->AddComponent<Rigidbody>();
        b->mass = mass;
        b->drag = drag;
        return b;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }
    // A 20 x 20 m floor with a wall across the middle: x in [-0.5, 0.5], z in [-5, 5].
    void UseWalledFloor() {
        NavMeshSource s;
        s.floors.push_back(NavMeshBox{{0, -0.5f, 0}, {20, 1, 20}, 0.0f});
        s.walls.push_back(NavMeshBox{{0, 1.5f, 0}, {1, 3, 10}, 0.0f});
        auto built = NavMesh::Build(s);
        ASSERT_TRUE(built.mesh) << built.error;
        Navigation::SetActiveMesh(built.mesh);
    }

    World world;
};

TEST_F(PhysicsBodyTest, ForceIsAOneStepImpulseThatDragDecays) {
    Rigidbody* free = Body({0, 0, 0}, 2.0f, 0.0f);
    Rigidbody* dragged = Body({0, 0, 5}, 2.0f, 5.0f);
    for (Rigidbody* b : {free, dragged}) {
        b->SetKinematic(false);
        b->AddForce({100, 0, 0});  // 100 N for 0.02 s on 2 kg: 1 m/s
    }
    EXPECT_NEAR(free->velocity().x, 1.0f, 1e-5f);

    Steps(1);
    EXPECT_NEAR(free->transform().position().x, 0.02f, 1e-5f);
    // v = 1 / (1 + 5 × 0.02), then the move.
    EXPECT_NEAR(dragged->velocity().x, 1.0f / 1.1f, 1e-5f);
    EXPECT_NEAR(dragged->transform().position().x, 0.02f / 1.1f, 1e-5f);

    Steps(9);
    EXPECT_NEAR(free->transform().position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(free->velocity().x, 1.0f, 1e-5f);
    Steps(300);
    // Unblocked, a push carries v / drag in all.
    EXPECT_NEAR(dragged->transform().position().x, 1.0f / 5.0f, 1e-3f);
    EXPECT_NEAR(dragged->transform().position().z, 5.0f, 1e-6f);
}

TEST_F(PhysicsBodyTest, KinematicBodiesTakeNoForceAndStopWhenSwitchedBack) {
    Rigidbody* b = Body({0, 0, 0}, 1.0f, 0.0f);
    EXPECT_TRUE(b->isKinematic());
    b->AddForce({100, 0, 0});
    b->SetVelocity({3, 0, 0});
    Steps(5);
    EXPECT_EQ(b->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(b->transform().position(), glm::vec3(0.0f));

    b->SetKinematic(false);
    b->AddForce({100, 0, 0});
    Steps(2);
    const float moved = b->transform().position().x;
    EXPECT_GT(moved, 0.0f);
    b->SetKinematic(true);
    EXPECT_EQ(b->velocity(), glm::vec3(0.0f));
    Steps(5);
    EXPECT_EQ(b->transform().position().x, moved);

    // Switched off or on an inactive object, a dynamic body stays put.
    b->SetKinematic(false);
    b->AddForce({100, 0, 0});
    b->enabled = false;
    Steps(3);
    EXPECT_EQ(b->transform().position().x, moved);
}

TEST_F(PhysicsBodyTest, PushOnTheMeshStopsAtTheWallAndSlidesAlongIt) {
    UseWalledFloor();
    struct Case {
        const char* label;
        glm::vec3 velocity;
        float wantZ;  // where it ends along the wall: sum of 2 m/s × 0.02 s / 1.02^n, n = 1..50
    };
    const Case cases[] = {
        {"straight at the wall", {20, 0, 0}, 0.0f},
        {"at a slant: slides", {20, 0, 2}, 1.2571f},
    };
    for (const Case& c : cases) {
        Rigidbody* b = Body({-3, 0, 0}, 1.0f, 1.0f);
        GameObject& o = b->gameObject();
        auto* agent = o.AddComponent<NavMeshAgent>();
        o.AddComponent<CapsuleCollider>();
        b->SetKinematic(false);
        b->SetVelocity(c.velocity);
        Steps(1);
        EXPECT_TRUE(agent->isOnNavMesh()) << c.label;
        Steps(49);
        // The body's centre keeps the agent's radius from the wall face at x = -0.5.
        EXPECT_NEAR(o.transform().position().x, -0.5f - kRadius, kCell) << c.label;
        EXPECT_NEAR(b->velocity().x, 0.0f, 1e-3f) << c.label;
        // Whatever the wall did not stop still moves along it, decaying with drag; 1 s at
        // drag 1 leaves each component at (1/1.02)^50 of its start.
        const float left = std::pow(1.0f / 1.02f, 50.0f);
        EXPECT_NEAR(b->velocity().z, c.velocity.z * left, 1e-3f) << c.label;
        EXPECT_NEAR(o.transform().position().z, c.wantZ, 0.02f) << c.label;
        EXPECT_TRUE(agent->isOnNavMesh()) << c.label;
        b->SetKinematic(true);
        world.Destroy(&o);
        world.Frame(0.0f);
    }
}

}  // namespace
}  // namespace vd
