#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/TestScene.h"
#include "engine/Camera.h"
#include "engine/DebugShape.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace vd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(TestScene, ItsShapesMoveByUpdateAndBySequence) {
    SceneManager::ResetForTests();
    Time::Reset();
    TestScene::Register();
    World world;
    ASSERT_TRUE(SceneManager::LoadNow(world, TestScene::kName));
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_NE(world.Find("Floor")->GetComponent<DebugShape>(), nullptr);

    GameObject* hopper = world.Find("Hopper");
    GameObject* bobber = world.Find("Bobber");
    ASSERT_TRUE(hopper && bobber);
    world.Frame(kFrame);
    const float rest = hopper->transform().position().y;
    // Frame by frame for a little over two seconds: the box leaves the floor once per half
    // second (at 0.5, 1, 1.5 and 2 s) and lands again, while the sphere keeps moving.
    int takeOffs = 0;
    bool airborne = false;
    std::vector<float> bobHeights;
    for (int frame = 0; frame < 125; ++frame) {
        world.Frame(kFrame);
        const bool up = hopper->transform().position().y > rest + 1e-4f;
        takeOffs += up && !airborne;
        airborne = up;
        bobHeights.push_back(bobber->transform().position().y);
    }
    EXPECT_EQ(takeOffs, 4);
    EXPECT_GT(*std::max_element(bobHeights.begin(), bobHeights.end()) -
                  *std::min_element(bobHeights.begin(), bobHeights.end()),
              0.5f);
    SceneManager::ResetForTests();
}

}  // namespace
}  // namespace vd
