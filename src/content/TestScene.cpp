#include "content/TestScene.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/Camera.h"
#include "engine/DebugShape.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace vd {
namespace {

// Layout, in world units (y up, the camera looks along +z from behind the floor).
constexpr float kFloorSize = 16.0f;
constexpr float kFloorThickness = 0.2f;
constexpr float kWallHeight = 1.5f;
constexpr float kWallThickness = 0.4f;
constexpr float kSeeThroughAlpha = 0.35f;          // the near wall, so the camera sees past it
const glm::vec3 kCameraPosition{0.0f, 9.5f, -13.0f};
const glm::vec3 kCameraTarget{0.0f, 0.0f, 0.5f};
constexpr float kCameraFieldOfView = 50.0f;        // degrees

// Motion.
constexpr float kBobHeight = 1.4f;         // world units above the floor at rest
constexpr float kBobAmplitude = 0.6f;      // world units
constexpr float kBobPeriod = 2.0f;         // seconds per bob
constexpr float kHopInterval = 0.5f;       // seconds between hops
constexpr float kHopDuration = 0.35f;      // seconds in the air
constexpr float kHopHeight = 1.0f;         // world units at the top of a hop
constexpr float kWalkRadius = 4.0f;        // world units
constexpr float kWalkPeriod = 6.0f;        // seconds per lap
constexpr float kSpinSpeed = 90.0f;        // degrees per second

// Colours (linear RGBA).
const glm::vec4 kFloorColor{0.42f, 0.45f, 0.40f, 1.0f};
const glm::vec4 kWallColor{0.62f, 0.56f, 0.50f, 1.0f};
const glm::vec4 kGlassColor{0.45f, 0.65f, 0.85f, kSeeThroughAlpha};
const glm::vec4 kSphereColor{0.90f, 0.35f, 0.20f, 1.0f};
const glm::vec4 kBoxColor{0.25f, 0.55f, 0.95f, 1.0f};
const glm::vec4 kCapsuleColor{0.95f, 0.80f, 0.25f, 1.0f};
const glm::vec4 kPillarColor{0.55f, 0.35f, 0.70f, 1.0f};

// Bobs its object up and down around where it started, every frame.
class Bobber : public Component {
public:
    void Start() override { base_ = transform().localPosition; }
    void Update() override {
        const float phase = Time::time() / kBobPeriod * glm::two_pi<float>();
        transform().localPosition = base_ + glm::vec3(0.0f, kBobAmplitude * std::sin(phase), 0.0f);
    }

private:
    glm::vec3 base_{0.0f};
};

// Hops every half second: a timed sequence waits, then moves the object along a parabola.
class Hopper : public Component {
public:
    void Start() override {
        base_ = transform().localPosition;
        StartSequence(Hop());
    }

private:
    Sequence Hop() {
        for (;;) {
            co_await Wait(kHopInterval);
            const float start = Time::time();
            for (float t = 0.0f; t < 1.0f; t = (Time::time() - start) / kHopDuration) {
                transform().localPosition = base_ + glm::vec3(0.0f, kHopHeight * 4.0f * t * (1.0f - t), 0.0f);
                co_await NextFrame();
            }
            transform().localPosition = base_;
        }
    }
    glm::vec3 base_{0.0f};
};

// Walks a circle around the centre, facing where it goes.
class Walker : public Component {
public:
    void Update() override {
        const float angle = Time::time() / kWalkPeriod * glm::two_pi<float>();
        const glm::vec3 at{kWalkRadius * std::cos(angle), transform().localPosition.y, kWalkRadius * std::sin(angle)};
        transform().localPosition = at;
        transform().localRotation = glm::angleAxis(-angle, glm::vec3(0, 1, 0));
    }
};

// Turns its object about the vertical axis.
class Spinner : public Component {
public:
    void Update() override {
        transform().localRotation =
            glm::angleAxis(glm::radians(kSpinSpeed) * Time::deltaTime(), glm::vec3(0, 1, 0)) * transform().localRotation;
    }
};

GameObject* Shape(World& world, const char* name, DebugShape::Kind kind, const glm::vec3& position,
                  const glm::vec3& size, const glm::vec4& color) {
    GameObject* o = world.Create(name);
    o->transform().localPosition = position;
    auto* shape = o->AddComponent<DebugShape>();
    shape->kind = kind;
    shape->size = size;
    shape->color = color;
    return o;
}

}  // namespace

void TestScene::Register() { SceneManager::Register(kName, &TestScene::Build); }

void TestScene::Build(World& world) {
    using Kind = DebugShape::Kind;
    const float half = kFloorSize * 0.5f;
    const float wallY = kWallHeight * 0.5f;

    Shape(world, "Floor", Kind::Box, {0.0f, -kFloorThickness * 0.5f, 0.0f}, {kFloorSize, kFloorThickness, kFloorSize},
          kFloorColor);
    Shape(world, "WallFar", Kind::Box, {0.0f, wallY, half}, {kFloorSize, kWallHeight, kWallThickness}, kWallColor);
    Shape(world, "WallLeft", Kind::Box, {-half, wallY, 0.0f}, {kWallThickness, kWallHeight, kFloorSize}, kWallColor);
    Shape(world, "WallRight", Kind::Box, {half, wallY, 0.0f}, {kWallThickness, kWallHeight, kFloorSize}, kWallColor);
    Shape(world, "WallNear", Kind::Box, {0.0f, wallY, -half}, {kFloorSize, kWallHeight, kWallThickness}, kGlassColor);

    Shape(world, "Bobber", Kind::Sphere, {-2.5f, kBobHeight, 1.5f}, glm::vec3(1.2f), kSphereColor)
        ->AddComponent<Bobber>();
    Shape(world, "Hopper", Kind::Box, {2.5f, 0.5f, 1.5f}, glm::vec3(1.0f), kBoxColor)->AddComponent<Hopper>();
    Shape(world, "Walker", Kind::Capsule, {kWalkRadius, 0.9f, 0.0f}, {0.7f, 1.8f, 0.7f}, kCapsuleColor)
        ->AddComponent<Walker>();
    Shape(world, "Pillar", Kind::Box, {0.0f, 1.0f, 4.5f}, {0.8f, 2.0f, 0.8f}, kPillarColor)->AddComponent<Spinner>();

    GameObject* camera = world.Create("Main Camera");
    camera->tag = Camera::kMainCameraTag;
    camera->transform().localPosition = kCameraPosition;
    camera->transform().LookAt(kCameraTarget);
    camera->AddComponent<Camera>()->fieldOfView = kCameraFieldOfView;
}

}  // namespace vd
