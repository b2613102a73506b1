// What the engine keeps between reads, and what it costs when nothing or little has changed:
// world values of a transform deep in a hierarchy, a frame loop over a scene whose objects mostly
// sleep (pools, hidden stages), and the collider check each physics query starts with, on a
// death match's mix of colliders.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.25f;  // metres a moved object goes per iteration

// A chain of `depth` transforms, each offset and turned from its parent.
vd::Transform& Chain(vd::World& world, int depth) {
    vd::Transform* t = nullptr;
    for (int i = 0; i < depth; ++i) {
        vd::GameObject* o = world.Create("link" + std::to_string(i), t);
        o->transform().SetLocalPosition({1.0f, 0.5f, 0.0f});
        o->transform().SetEulerAngles({0.0f, 15.0f, 0.0f});
        t = &o->transform();
    }
    return *t;
}

// position() of the last link, nothing changed since the last read.
void BM_WorldPositionUnchanged(benchmark::State& state) {
    vd::World world;
    const vd::Transform& leaf = Chain(world, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(leaf.position());
    state.counters["depth"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_WorldPositionUnchanged)->Arg(2)->Arg(4)->Arg(8);

// position() of the last link after the root moved (every link recomputed once).
void BM_WorldPositionAfterRootMove(benchmark::State& state) {
    vd::World world;
    vd::Transform& leaf = Chain(world, static_cast<int>(state.range(0)));
    vd::Transform& root = *leaf.root();
    for (auto _ : state) {
        root.SetLocalPosition(root.localPosition() + glm::vec3(kStep, 0.0f, 0.0f));
        benchmark::DoNotOptimize(leaf.position());
    }
    state.counters["depth"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_WorldPositionAfterRootMove)->Arg(2)->Arg(4)->Arg(8);

class Ticker : public vd::Component {
public:
    void Update() override { ++ticks; }
    void FixedUpdate() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
    int ticks = 0;
};

// One frame of `awake` ticking components among `asleep` ones on inactive objects (as a match
// keeps its pooled effects, hidden bonus stage and zone border), plus as many that use no rhythm.
void BM_FrameMostlyAsleep(benchmark::State& state) {
    vd::Time::Reset();
    vd::World world;
    const auto awake = static_cast<int>(state.range(0));
    const auto asleep = static_cast<int>(state.range(1));
    vd::GameObject* pool = world.Create("pool");
    pool->SetActive(false);
    for (int i = 0; i < asleep; ++i) world.Create("sleeper", &pool->transform())->AddComponent<Ticker>();
    for (int i = 0; i < awake; ++i) {
        vd::GameObject* o = world.Create("awake");
        o->AddComponent<Ticker>();
        o->AddComponent<vd::Component>();  // uses no rhythm
    }
    world.Frame(kFrame);
    for (auto _ : state) world.Frame(kFrame);
    state.counters["awake"] = awake;
    state.counters["asleep"] = asleep;
}
BENCHMARK(BM_FrameMostlyAsleep)->Args({100, 1000})->Unit(benchmark::kMicrosecond);

// A death match's colliders: 19 walls and a floor (boxes under one parent), 16 fighters
// (capsules under one parent, each moved every `movesEvery` queries), 48 boxes on inactive
// objects (the zone border and bonus stage), 2 rune triggers. One iteration is the collider
// check a query starts with.
void BM_ColliderSyncMatchMix(benchmark::State& state) {
    constexpr int kWalls = 20;
    constexpr int kFighters = 16;
    constexpr int kResting = 48;
    constexpr int kRunes = 2;
    constexpr float kSpacing = 3.0f;  // metres between neighbours
    vd::Time::Reset();
    vd::World world;
    vd::GameObject* walls = world.Create("walls");
    for (int i = 0; i < kWalls; ++i) {
        vd::GameObject* o = world.Create("wall", &walls->transform());
        o->layer = vd::Layers::Walls;
        o->transform().SetLocalPosition({kSpacing * static_cast<float>(i), 1.5f, 0.0f});
        o->AddComponent<vd::BoxCollider>()->size = {1.0f, 3.0f, 4.0f};
    }
    vd::GameObject* arena = world.Create("arena");
    std::vector<vd::Transform*> fighters;
    for (int i = 0; i < kFighters; ++i) {
        vd::GameObject* o = world.Create("fighter", &arena->transform());
        o->layer = vd::Layers::Character;
        o->transform().SetLocalPosition({kSpacing * static_cast<float>(i), 0.0f, kSpacing});
        o->AddComponent<vd::CapsuleCollider>()->center = {0.0f, 1.0f, 0.0f};
        fighters.push_back(&o->transform());
    }
    vd::GameObject* hidden = world.Create("hidden");
    for (int i = 0; i < kResting; ++i) world.Create("border", &hidden->transform())->AddComponent<vd::BoxCollider>();
    hidden->SetActive(false);
    for (int i = 0; i < kRunes; ++i) {
        vd::GameObject* o = world.Create("rune");
        o->transform().SetLocalPosition({kSpacing * static_cast<float>(i), 0.5f, -kSpacing});
        o->AddComponent<vd::SphereCollider>()->isTrigger = true;
    }
    vd::PhysicsWorld& physics = vd::PhysicsWorld::Of(world);
    physics.SyncTransforms();
    const auto movesEvery = static_cast<int>(state.range(0));
    int query = 0;
    for (auto _ : state) {
        if (++query % movesEvery == 0) {
            for (vd::Transform* f : fighters) f->SetLocalPosition(f->localPosition() + glm::vec3(0.0f, 0.0f, kStep));
        }
        physics.SyncTransforms();
    }
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
    state.SetLabel(movesEvery == 1 ? "fighters move before every query" : "fighters move once per 17 queries");
}
// 17 queries a physics step in a match, and the fighters move once a frame.
BENCHMARK(BM_ColliderSyncMatchMix)->Arg(1)->Arg(17);

}  // namespace
