// The arena camera follows the player's fighter at its offset, stays put while the fighter is
// down, and turns the walls in its line of sight see-through, each for exactly as long as it
// blocks the view.

#include <gtest/gtest.h>

#include "arena/CameraController.h"
#include "arena/HideWalls.h"
#include "arena/PlayerController.h"
#include "arena/TransparentWall.h"
#include "combat/FightFixture.h"
#include "engine/DebugShape.h"

namespace vd::testing {
namespace {

const glm::vec4 kOwnLook{0.5f, 0.4f, 0.3f, 1.0f};
const glm::vec4 kSeeThrough{0.5f, 0.4f, 0.3f, 0.3f};

class ArenaCamera : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        world.SetViewed(true);  // as the window marks the world it draws
        me = MakeFighter("me", {0, 0, 0}, 0.0f, Player::kPlayerTag);
        control = world.Create("Controls")->AddComponent<PlayerController>();
        control->SetPlayer(me);
        camera = Camera::main();
        follow = camera->gameObject().AddComponent<CameraController>();
        follow->playerController = control;
        occlusion = camera->gameObject().AddComponent<HideWalls>();
    }

    // A wall on the layer "Walls" across the steep line of sight at depth z: 4 m wide, 40 m tall.
    GameObject* Wall(float z, bool seeThrough = true) {
        GameObject* o = MakeWall({0.0f, 20.0f, z}, {4.0f, 40.0f, 0.5f});
        o->AddComponent<DebugShape>()->color = kOwnLook;
        if (seeThrough) {
            auto* wall = o->AddComponent<TransparentWall>();
            wall->defaultMaterial = kOwnLook;
            wall->transparentMaterial = kSeeThrough;
        }
        return o;
    }
    static bool Hidden(const GameObject* wall) { return wall->GetComponent<TransparentWall>()->hidden(); }

    Player* me = nullptr;
    PlayerController* control = nullptr;
    Camera* camera = nullptr;
    CameraController* follow = nullptr;
    HideWalls* occlusion = nullptr;
};

TEST_F(ArenaCamera, FollowsTheFighterAtItsOffsetExceptWhileItIsDown) {
    const glm::vec3 offset = camera->transform().position();  // the scene places it relative to the origin
    const glm::quat turn = camera->transform().rotation();
    me->transform().SetPosition({3, 0, 1});
    world.Frame(kFrame);
    EXPECT_EQ(follow->offset, offset);
    EXPECT_EQ(camera->transform().position(), glm::vec3(3, 0, 1) + offset);

    me->transform().SetPosition({-2, 0, 4});
    world.Frame(kFrame);
    EXPECT_EQ(camera->transform().position(), glm::vec3(-2, 0, 4) + offset);

    me->IsDead = true;
    me->transform().SetPosition({8, 0, 8});
    world.Frame(kFrame);
    EXPECT_EQ(camera->transform().position(), glm::vec3(-2, 0, 4) + offset) << "stays where the fighter fell";

    me->IsDead = false;  // revived
    world.Frame(kFrame);
    EXPECT_EQ(camera->transform().position(), glm::vec3(8, 0, 8) + offset);
    EXPECT_EQ(camera->transform().rotation(), turn) << "the camera never turns";
}

TEST_F(ArenaCamera, WallsInTheLineTurnSeeThroughAndBackOneByOne) {
    // the camera stands at (0, 30, -20) behind the fighter; two walls between them
    GameObject* nearWall = Wall(-6.0f);
    GameObject* farWall = Wall(-3.0f);
    GameObject* plain = Wall(-9.0f, false);  // on the layer but without two looks
    world.Frame(kFrame);
    EXPECT_TRUE(Hidden(nearWall));
    EXPECT_TRUE(Hidden(farWall));
    EXPECT_EQ(nearWall->GetComponent<DebugShape>()->color, kSeeThrough);
    EXPECT_EQ(occlusion->hiddenObjects.size(), 2u);
    EXPECT_EQ(plain->GetComponent<DebugShape>()->color, kOwnLook);

    // the fighter steps back past the far wall: only that one takes its own look again
    me->transform().SetPosition({0.0f, 0.0f, -4.5f});
    follow->enabled = false;  // keep the camera where it is, so the line only shortens
    world.Frame(kFrame);
    EXPECT_TRUE(Hidden(nearWall));
    EXPECT_FALSE(Hidden(farWall));
    EXPECT_EQ(farWall->GetComponent<DebugShape>()->color, kOwnLook);
    ASSERT_EQ(occlusion->hiddenObjects.size(), 1u);
    EXPECT_EQ(occlusion->hiddenObjects[0].get(), nearWall);

    // out of the line altogether
    me->transform().SetPosition({10.0f, 0.0f, -8.0f});
    world.Frame(kFrame);
    EXPECT_FALSE(Hidden(nearWall));
    EXPECT_TRUE(occlusion->hiddenObjects.empty());
}

TEST_F(ArenaCamera, NobodyWatchingLeavesEveryLookAsItIs) {
    GameObject* wall = Wall(-6.0f);
    world.SetViewed(false);  // a headless run
    world.Frame(kFrame);
    EXPECT_FALSE(Hidden(wall));
    EXPECT_EQ(wall->GetComponent<DebugShape>()->color, kOwnLook);

    world.SetViewed(true);  // a window starts drawing it
    world.Frame(kFrame);
    EXPECT_TRUE(Hidden(wall));
}

}  // namespace
}  // namespace vd::testing
