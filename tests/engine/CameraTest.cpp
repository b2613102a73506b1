/*
 * Places cameras in a World and checks how they convert between world points, viewport coordinates
 * and rays, and which one is chosen as the main camera. In viewport coordinates x and y run from 0
 * at the bottom left to 1 at the top right, and z is the depth in front of the camera. Position
 * and rotation come from the transform, the lens from the camera's own fields, and tests change
 * either before asking for a result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Camera.h"
#include "engine/World.h"

namespace vd {
namespace {

constexpr float kEps = 1e-4f;

// Googletest builds a new fixture for each test, so each starts with an empty world. The main
// camera test relies on this, as it expects none at first.
class CameraTest : public ::testing::Test {
protected:
    Camera* MakeCamera(const std::string& name = "Camera", const std::string& tag = "Untagged") {
        GameObject* o = world.Create(name);
        o->SetTag(tag);
        return o->AddComponent<Camera>();
    }
    World world;
};

void ExpectNear(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
    EXPECT_NEAR(got.z, want.z, kEps);
}

TEST_F(CameraTest, DefaultsAreSixtyDegreesWideScreen) {
    Camera* cam = MakeCamera();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
    EXPECT_FLOAT_EQ(cam->aspect, 16.0f / 9.0f);
    EXPECT_GT(cam->nearClipPlane, 0.0f);
    EXPECT_GT(cam->farClipPlane, cam->nearClipPlane);
}

TEST_F(CameraTest, ProjectsKnownPointsOfAnAxisAlignedCamera) {
    Camera* cam = MakeCamera();
    cam->aspect = 2.0f;
    cam->transform().SetPosition({1.0f, 2.0f, 3.0f});
    // Half of the 60 degree vertical field of view. The visible half height at depth d is d times
    // this value, and the half width is that times the aspect.
    const float halfH = std::tan(glm::radians(30.0f));  // at one unit in front
    const float halfW = halfH * 2.0f;
    struct Case {
        const char* what;
        glm::vec3 offset;  // from the camera, world units
        glm::vec3 want;
    };
    // Offsets are scaled by their depth to land on an exact fraction of the view. Twice the half
    // width, for example, gives 0.5 + 2 * 0.5 = 1.5.
    const Case cases[] = {
        {"centre", {0, 0, 5}, {0.5f, 0.5f, 5}},
        {"right edge", {halfW * 4, 0, 4}, {1.0f, 0.5f, 4}},
        {"left edge", {-halfW * 4, 0, 4}, {0.0f, 0.5f, 4}},
        {"top edge", {0, halfH * 10, 10}, {0.5f, 1.0f, 10}},
        {"bottom-left corner", {-halfW * 2, -halfH * 2, 2}, {0.0f, 0.0f, 2}},
        {"off screen right", {halfW * 2 * 2, 0, 2}, {1.5f, 0.5f, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The camera is not rotated and looks along +z, so the z of the offset is also the
        // expected depth.
        ExpectNear(cam->WorldToViewportPoint(glm::vec3(1, 2, 3) + c.offset), c.want);
    }
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepthAndAreNotOnScreen) {
    Camera* cam = MakeCamera();
    const glm::vec3 behind = cam->WorldToViewportPoint({0.0f, 0.0f, -3.0f});
    EXPECT_NEAR(behind.z, -3.0f, kEps);
    EXPECT_FALSE(cam->IsOnScreen({0.0f, 0.0f, -3.0f}));
    // A point behind and to the right mirrors through the centre, as a perspective divide does.
    EXPECT_LT(cam->WorldToViewportPoint({1.0f, 0.0f, -3.0f}).x, 0.5f);
    EXPECT_TRUE(cam->IsOnScreen({0.0f, 0.0f, 3.0f}));
    // In the camera's own plane the result stays finite.
    const glm::vec3 side = cam->WorldToViewportPoint({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(std::isfinite(side.x));
}

TEST_F(CameraTest, FollowsTheTransformRotation) {
    Camera* cam = MakeCamera();
    cam->transform().SetPosition({0.0f, 10.0f, -10.0f});
    cam->transform().LookAt({0.0f, 0.0f, 0.0f});
    const glm::vec3 v = cam->WorldToViewportPoint({0.0f, 0.0f, 0.0f});
    // The target sits in the centre of the view, at a distance of the root of 10² + 10², about
    // 14.14.
    ExpectNear(v, {0.5f, 0.5f, std::sqrt(200.0f)});
    // World +x is to the camera's right while it looks along +z.
    EXPECT_GT(cam->WorldToViewportPoint({1.0f, 0.0f, 0.0f}).x, 0.5f);
    // Turned half way round, world +x is on the left.
    cam->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    cam->transform().SetPosition({0.0f, 0.0f, 0.0f});
    // After the half turn the camera looks along -z, so z = -5 puts the point in front of it.
    EXPECT_LT(cam->WorldToViewportPoint({1.0f, 0.0f, -5.0f}).x, 0.5f);
}

TEST_F(CameraTest, ViewportToWorldAndRaysInvertTheProjection) {
    Camera* cam = MakeCamera();
    cam->transform().SetPosition({2.0f, 1.0f, 0.0f});
    cam->transform().SetEulerAngles({20.0f, 35.0f, 0.0f});
    // An off-centre point seen by a camera turned about two axes, so mixed-up axes or signs cannot
    // cancel out.
    const glm::vec3 viewport{0.8f, 0.3f, 7.0f};
    const glm::vec3 world = cam->ViewportToWorldPoint(viewport);
    ExpectNear(cam->WorldToViewportPoint(world), viewport);
    const Camera::Ray ray = cam->ViewportPointToRay(viewport);
    ExpectNear(ray.origin, cam->transform().position());
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, kEps);
    // Three units along a slanted ray are not a depth of three, so only x and y are compared.
    const glm::vec3 along = cam->WorldToViewportPoint(ray.GetPoint(3.0f));
    EXPECT_NEAR(along.x, 0.8f, kEps);
    EXPECT_NEAR(along.y, 0.3f, kEps);
}

TEST_F(CameraTest, ClipSpaceDepthSpansNearToFar) {
    Camera* cam = MakeCamera();
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 50.0f;
    const glm::mat4 vp = cam->ViewProjectionMatrix();
    const glm::vec4 n = vp * glm::vec4(0, 0, 0.5f, 1);
    const glm::vec4 f = vp * glm::vec4(0, 0, 50.0f, 1);
    // The depth after the divide by w runs from -1 at the near plane to 1 at the far plane, as in
    // OpenGL.
    EXPECT_NEAR(n.z / n.w, -1.0f, kEps);
    EXPECT_NEAR(f.z / f.w, 1.0f, kEps);
}

TEST_F(CameraTest, MainPrefersAnEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera("plain");
    EXPECT_EQ(Camera::main(), plain);
    Camera* taggedOff = MakeCamera("tagged off", Camera::kMainCameraTag);
    taggedOff->enabled = false;
    Camera* tagged = MakeCamera("tagged", Camera::kMainCameraTag);
    // The tagged camera wins over the plain one made earlier, and the tagged but disabled one is
    // passed over.
    EXPECT_EQ(Camera::main(), tagged);
    // Switching off the object rules its camera out just as disabling the component does.
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    world.Destroy(&plain->gameObject());
    // Carries out the pending Destroy, so that the plain camera is gone before the next query.
    world.EndOfFrame();
    // Only disabled or hidden cameras are left: the first one still answers.
    EXPECT_NE(Camera::main(), nullptr);
}

}  // namespace
}  // namespace vd
