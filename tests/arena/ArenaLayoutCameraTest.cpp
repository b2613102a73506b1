// The arena rules judge what the camera sees with the same projection as the game's camera:
// otherwise "out of view" spawn points would show up on screen.

#include <gtest/gtest.h>

#include "arena/layout/ArenaCameraView.h"
#include "arena/layout/ArenaLayout.h"
#include "engine/Camera.h"
#include "engine/World.h"

namespace vd {
namespace {

TEST(ArenaLayoutCamera, RulesProjectPointsLikeTheGameCamera) {
    World world;
    ArenaCameraLayout layout;
    layout.offset = glm::vec3(1.5f, 17.0f, -11.7f);
    layout.pitch = 52.0f;
    layout.fieldOfView = 40.0f;
    constexpr float kAspect = 2.2f;
    const ArenaCameraView view(layout, kAspect);

    const glm::vec3 fighter(6.0f, 0.0f, -9.0f);
    GameObject* o = world.Create("Main Camera");
    o->transform().SetPosition(view.PositionFor(fighter));
    o->transform().SetEulerAngles(glm::vec3(layout.pitch, 0.0f, 0.0f));
    auto* camera = o->AddComponent<Camera>();
    camera->fieldOfView = layout.fieldOfView;
    camera->aspect = kAspect;

    const glm::vec3 cam = view.PositionFor(fighter);
    for (float x = -30.0f; x <= 30.0f; x += 7.5f) {
        for (float z = -30.0f; z <= 30.0f; z += 7.5f) {
            const glm::vec3 p(x, 0.0f, z);
            const glm::vec3 ours = view.ViewportPoint(cam, p);
            const glm::vec3 theirs = camera->WorldToViewportPoint(p);
            EXPECT_NEAR(ours.x, theirs.x, 1e-3f) << x << ", " << z;
            EXPECT_NEAR(ours.y, theirs.y, 1e-3f) << x << ", " << z;
            EXPECT_NEAR(ours.z, theirs.z, 1e-3f) << x << ", " << z;
        }
    }
}

}  // namespace
}  // namespace vd
