#include "content/TestScene.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/Camera.h"
#include "engine/DebugShape.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frontend/AudioSetup.h"

namespace vd {
namespace {

// Layout, in world units (y up, the camera looks along +z from behind the floor).
constexpr float kFloorSize = 16.0f;
constexpr float kFloorThickness = 0.2f;
constexpr int kFloorTiles = 8;                     // per side, in two alternating shades
constexpr float kWallHeight = 1.5f;
constexpr float kWallThickness = 0.4f;
constexpr float kSeeThroughAlpha = 0.35f;          // the near wall, so the camera sees past it
const glm::vec3 kCameraPosition{0.0f, 12.5f, -16.0f};
const glm::vec3 kCameraTarget{0.0f, 0.0f, 0.6f};
constexpr float kCameraFieldOfView = 45.0f;        // degrees

// Motion.
constexpr float kBobHeight = 1.4f;         // world units above the floor at rest
constexpr float kBobAmplitude = 0.6f;      // world units
constexpr float kBobPeriod = 2.0f;         // seconds per bob
constexpr float kHopInterval = 0.5f;       // seconds between hops
constexpr float kHopDuration = 0.35f;      // seconds in the air
constexpr float kHopHeight = 1.0f;         // world units at the top of a hop
constexpr float kWalkRadius = 5.0f;        // world units
constexpr float kWalkPeriod = 6.0f;        // seconds per lap
constexpr float kSpinSpeed = 90.0f;        // degrees per second

// Colours (linear RGBA).
const glm::vec4 kFloorColor{0.20f, 0.24f, 0.19f, 1.0f};
const glm::vec4 kFloorAltColor{0.16f, 0.20f, 0.15f, 1.0f};
const glm::vec4 kWallColor{0.42f, 0.33f, 0.25f, 1.0f};
const glm::vec4 kGlassColor{0.25f, 0.50f, 0.80f, kSeeThroughAlpha};
const glm::vec4 kSphereColor{0.80f, 0.16f, 0.06f, 1.0f};
const glm::vec4 kBoxColor{0.06f, 0.25f, 0.80f, 1.0f};
const glm::vec4 kCapsuleColor{0.85f, 0.58f, 0.06f, 1.0f};
const glm::vec4 kPillarColor{0.35f, 0.14f, 0.50f, 1.0f};

// Bobs its object up and down around where it started, every frame.
class Bobber : public Component {
public:
    void Start() override { base_ = transform().localPosition(); }
    void Update() override {
        const float phase = Time::time() / kBobPeriod * glm::two_pi<float>();
        transform().SetLocalPosition(base_ + glm::vec3(0.0f, kBobAmplitude * std::sin(phase), 0.0f));
    }

private:
    glm::vec3 base_{0.0f};
};

// Hops every half second: a timed sequence waits, then moves the object along a parabola.
class Hopper : public Component {
public:
    void Start() override {
        base_ = transform().localPosition();
        StartSequence(Hop());
    }

private:
    Sequence Hop() {
        co_await Wait(kHopInterval);
        for (;;) {
            const float start = Time::time();
            for (float t = 0.0f; t < 1.0f; t = (Time::time() - start) / kHopDuration) {
                transform().SetLocalPosition(base_ + glm::vec3(0.0f, kHopHeight * 4.0f * t * (1.0f - t), 0.0f));
                co_await NextFrame();
            }
            transform().SetLocalPosition(base_);
            // The next hop starts half a second after this one did.
            co_await Wait(kHopInterval - (Time::time() - start));
        }
    }
    glm::vec3 base_{0.0f};
};

// Walks a circle around the centre, facing where it goes.
class Walker : public Component {
public:
    void Update() override {
        const float angle = Time::time() / kWalkPeriod * glm::two_pi<float>();
        const glm::vec3 at{kWalkRadius * std::cos(angle), transform().localPosition().y, kWalkRadius * std::sin(angle)};
        transform().SetLocalPosition(at);
        transform().SetLocalRotation(glm::angleAxis(-angle, glm::vec3(0, 1, 0)));
    }
};

// Turns its object about the vertical axis.
class Spinner : public Component {
public:
    void Update() override {
        transform().SetLocalRotation(glm::angleAxis(glm::radians(kSpinSpeed) * Time::deltaTime(), glm::vec3(0, 1, 0)) *
                                     transform().localRotation());
    }
};

GameObject* Shape(World& world, const char* name, DebugShape::Kind kind, const glm::vec3& position,
                  const glm::vec3& size, const glm::vec4& color) {
    GameObject* o = world.Create(name);
    o->transform().SetLocalPosition(position);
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
    AudioSetup::AddTo(world, SceneMusic::Track::Lobby);  // the start scene plays the lobby track
    const float half = kFloorSize * 0.5f;
    const float wallY = kWallHeight * 0.5f;

    const float tile = kFloorSize / static_cast<float>(kFloorTiles);
    for (int x = 0; x < kFloorTiles; ++x) {
        for (int z = 0; z < kFloorTiles; ++z) {
            const glm::vec3 at{-half + tile * (static_cast<float>(x) + 0.5f), -kFloorThickness * 0.5f,
                               -half + tile * (static_cast<float>(z) + 0.5f)};
            Shape(world, "Floor", Kind::Box, at, {tile, kFloorThickness, tile},
                  (x + z) % 2 == 0 ? kFloorColor : kFloorAltColor);
        }
    }
    Shape(world, "WallFar", Kind::Box, {0.0f, wallY, half}, {kFloorSize, kWallHeight, kWallThickness}, kWallColor);
    Shape(world, "WallLeft", Kind::Box, {-half, wallY, 0.0f}, {kWallThickness, kWallHeight, kFloorSize}, kWallColor);
    Shape(world, "WallRight", Kind::Box, {half, wallY, 0.0f}, {kWallThickness, kWallHeight, kFloorSize}, kWallColor);
    Shape(world, "WallInner", Kind::Box, {-4.0f, wallY, 4.0f}, {4.0f, kWallHeight, kWallThickness}, kWallColor);
    Shape(world, "WallNear", Kind::Box, {0.0f, wallY, -half}, {kFloorSize, kWallHeight, kWallThickness}, kGlassColor);

    Shape(world, "Bobber", Kind::Sphere, {-3.5f, kBobHeight, 0.5f}, glm::vec3(1.4f), kSphereColor)
        ->AddComponent<Bobber>();
    Shape(world, "Hopper", Kind::Box, {3.5f, 0.6f, -1.0f}, glm::vec3(1.2f), kBoxColor)->AddComponent<Hopper>();
    Shape(world, "Walker", Kind::Capsule, {kWalkRadius, 1.0f, 0.0f}, {0.8f, 2.0f, 0.8f}, kCapsuleColor)
        ->AddComponent<Walker>();
    Shape(world, "Pillar", Kind::Box, {2.5f, 1.25f, 4.0f}, {1.0f, 2.5f, 1.0f}, kPillarColor)->AddComponent<Spinner>();

    GameObject* camera = world.Create("Main Camera");
    camera->SetTag(Camera::kMainCameraTag);
    camera->transform().SetLocalPosition(kCameraPosition);
    camera->transform().LookAt(kCameraTarget);
    camera->AddComponent<Camera>()->fieldOfView = kCameraFieldOfView;
}

}  // namespace vd
