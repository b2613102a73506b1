// World services of one arena frame: the navigation mesh build, the crowd of agents, the
// collision queries and trigger contacts, on an arena the size of the largest layouts
// (60 x 60 m, 40 walls, a bonus-stage island) with 16 fighters.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/Log.h"
#include "engine/Layers.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace vd {
namespace {

constexpr int kFighters = 16;
constexpr int kWalls = 40;
constexpr int kChests = 4;
constexpr int kRunes = 4;
constexpr float kHalfArena = 30.0f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSensorRadius = 6.0f;   // the bots' target sensor
// One seed starts both the wall generator and the scene's placement generator, so repeated runs
// with the same standard library time the same layout and their figures can be compared.
constexpr std::uint32_t kSeed = 20240611u;

// Walls scattered over the arena, fixed by the seed.
NavMeshSource LargeArena() {
    NavMeshSource s;
    // Centred half a metre below zero and 1 m thick, so the walkable top lies at y = 0, the height
    // at which fighters are later sampled.
    s.floors.push_back(NavMeshBox{{0, -0.5f, 0}, {2 * kHalfArena, 1, 2 * kHalfArena}, 0.0f});
    // The centre is at x = 42 and the box is 16 m wide, so it spans x = 34 to 50. That leaves a 4
    // m gap to the arena's edge at x = 30, which makes it a separate island.
    s.floors.push_back(NavMeshBox{{kHalfArena + 12, -0.5f, 0}, {16, 1, 16}, 0.0f});  // bonus stage
    std::mt19937 rng(kSeed);
    // Walls are at most 6 m long, so their corners reach about 3.04 m from the centre; the 4 m
    // margin keeps them on the floor at any yaw.
    std::uniform_real_distribution<float> pos(-kHalfArena + 4, kHalfArena - 4);
    std::uniform_real_distribution<float> len(2.0f, 6.0f);
    std::uniform_real_distribution<float> yaw(0.0f, 180.0f);
    for (int i = 0; i < kWalls; ++i) {
        // Braced initialisers are evaluated left to right, so the draws run x, z, length, yaw.
        // Changing that order gives another arena for the same seed.
        s.walls.push_back(NavMeshBox{{pos(rng), 1.5f, pos(rng)}, {1.0f, 3.0f, len(rng)}, yaw(rng)});
    }
    return s;
}

// The arena with its walls as colliders, fighters with agents, bodies, capsules and zone
// sensors, chests and rune triggers.
class ArenaScene {
public:
    ArenaScene() {
        Time::Reset();
        const NavMeshSource source = LargeArena();
        // The mesh and the wall colliders below come from the same source, so agents and collision
        // queries agree on where the walls stand.
        mesh = NavMesh::Build(source).mesh;
        NavigationWorld::Of(world).SetActiveMesh(mesh);
        for (const NavMeshBox& w : source.walls) {
            GameObject* o = world.Create("wall");
            o->layer = Layers::Walls;
            o->transform().SetLocalPosition(w.center);
            o->transform().SetEulerAngles({0, w.yaw, 0});
            o->AddComponent<BoxCollider>()->size = w.size;
        }
        // A fresh generator makes the placements independent of how many numbers the walls used
        // up.
        std::mt19937 rng(kSeed);
        std::uniform_real_distribution<float> pos(-kHalfArena + 2, kHalfArena - 2);
        for (int i = 0; i < kFighters; ++i) {
            GameObject* o = world.Create("fighter");
            o->layer = Layers::Character;
            // A random spot may fall inside a wall, so it is moved to a mesh position within 3 m;
            // if there is none, the fighter starts at the origin.
            const auto spot = mesh->SamplePosition({pos(rng), 0, pos(rng)}, 3.0f);
            o->transform().SetLocalPosition(spot ? spot->position : glm::vec3(0.0f));
            o->AddComponent<Rigidbody>();
            auto* capsule = o->AddComponent<CapsuleCollider>();
            capsule->center = {0, 1, 0};
            auto* agent = o->AddComponent<NavMeshAgent>();
            agent->speed = 5.0f;
            // At 1000 m/s² one 1/60 s frame could add about 16.7 m/s, so acceleration hardly
            // limits an agent whose top speed is 5.
            agent->acceleration = 1000.0f;
            agents.push_back(agent);
            // Parented to the fighter, so the trigger travels with it and gives the physics step
            // moving contacts to work on.
            GameObject* sensor = world.Create("sensor", &o->transform());
            sensor->layer = Layers::Zone;
            auto* t = sensor->AddComponent<SphereCollider>();
            t->isTrigger = true;
            t->radius = 1.0f;
        }
        // Chests and then runes go on drawing from the fighters' generator, so changing kFighters
        // moves them too.
        for (int i = 0; i < kChests; ++i) {
            GameObject* o = world.Create("chest");
            o->layer = Layers::Chest;
            o->transform().SetLocalPosition({pos(rng), 0.5f, pos(rng)});
            o->AddComponent<BoxCollider>();
        }
        for (int i = 0; i < kRunes; ++i) {
            GameObject* o = world.Create("rune");
            o->layer = Layers::Trigger;
            o->transform().SetLocalPosition({pos(rng), 0.5f, pos(rng)});
            auto* t = o->AddComponent<SphereCollider>();
            t->isTrigger = true;
        }
        // Let everyone join the crowd and head for the next fighter.
        ChooseDestinations();
        // This first crowd tick belongs to the set-up, which keeps the cost of joining out of the
        // timed loops.
        navigation().AfterUpdate(kFrame);
    }

    NavigationWorld& navigation() { return NavigationWorld::Of(world); }
    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

    // Bots re-aim every 0.2 s at the fighter after them in the list.
    void ChooseDestinations() {
        for (size_t i = 0; i < agents.size(); ++i) {
            // The modulo closes the ring: fighter 15 heads for fighter 0. The target is the
            // position at this moment, so it goes stale until the next call.
            agents[i]->SetDestination(agents[(i + 1) % agents.size()]->transform().position());
        }
    }

    // One frame of world services: crowd, one physics step (bodies, triggers), the 16 sensor sweeps.
    void Frame(int frame) {
        // Twelve frames of 1/60 s make the 0.2 s interval.
        if (frame % 12 == 0) ChooseDestinations();
        navigation().AfterUpdate(kFrame);
        physics().FixedStep(Time::kFixedDeltaTime);
        for (NavMeshAgent* a : agents) {
            // The sweeps come last and so read positions left by the crowd and the physics step.
            // They share one vector, so its capacity can carry over from sweep to sweep.
            Physics::OverlapSphereNonAlloc(a->transform().position(), kSensorRadius, seen,
                                           Layers::GetMask("Character", "Chest"));
        }
    }

    // Declared first and therefore destroyed last, after the mesh and the lists of raw pointers to
    // its components.
    World world;
    std::shared_ptr<NavMesh> mesh;
    std::vector<NavMeshAgent*> agents;
    std::vector<Collider*> seen;
};

void BM_NavMeshBuildLargeArena(benchmark::State& state) {
    const NavMeshSource source = LargeArena();
    for (auto _ : state) {
        auto built = NavMesh::Build(source);
        benchmark::DoNotOptimize(built.mesh);
    }
    state.SetLabel("60x60 m, 40 walls, bonus island");
}
BENCHMARK(BM_NavMeshBuildLargeArena)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate16Agents(benchmark::State& state) {
    ArenaScene scene;
    int frame = 0;
    for (auto _ : state) {
        // Re-aiming falls in every twelfth iteration, so the reported mean spreads its cost over
        // all frames. Physics is never stepped here.
        if (++frame % 12 == 0) scene.ChooseDestinations();
        scene.navigation().AfterUpdate(kFrame);
    }
}
BENCHMARK(BM_CrowdUpdate16Agents)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphereFightersAndWalls(benchmark::State& state) {
    ArenaScene scene;
    std::vector<Collider*> hits;
    // Copied once before the loop, so every iteration asks the same query and the hit count read
    // afterwards stands for all of them.
    const glm::vec3 at = scene.agents[0]->transform().position();
    const LayerMask mask = Layers::GetMask("Character", "Chest", "Walls");
    for (auto _ : state) {
        Physics::OverlapSphereNonAlloc(at, kSensorRadius, hits, mask);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_OverlapSphereFightersAndWalls)->Unit(benchmark::kMicrosecond);

void BM_Raycast16Hits(benchmark::State& state) {
    World world;
    for (int i = 0; i < 16; ++i) {
        GameObject* o = world.Create("target");
        // Targets sit at x = 2, 4, up to 32, all on the ray's axis and well within its 100 m
        // length.
        o->transform().SetLocalPosition({2.0f * static_cast<float>(i + 1), 0, 0});
        o->AddComponent<SphereCollider>();
    }
    std::vector<RaycastHit> hits;
    for (auto _ : state) {
        Physics::RaycastAllNonAlloc({0, 0, 0}, {1, 0, 0}, 100.0f, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_Raycast16Hits)->Unit(benchmark::kMicrosecond);

// Picking up moved, switched and resized colliders before a query (here nothing changed).
void BM_ColliderSync(benchmark::State& state) {
    ArenaScene scene;
    for (auto _ : state) scene.physics().SyncTransforms();
    state.counters["colliders"] = static_cast<double>(scene.physics().colliderCount());
}
BENCHMARK(BM_ColliderSync)->Unit(benchmark::kMicrosecond);

void BM_TriggerStep(benchmark::State& state) {
    ArenaScene scene;
    // No crowd update runs between the steps, so only the physics step is timed.
    for (auto _ : state) scene.physics().FixedStep(Time::kFixedDeltaTime);
}
BENCHMARK(BM_TriggerStep)->Unit(benchmark::kMicrosecond);

void BM_FighterFrameWorldServices(benchmark::State& state) {
    ArenaScene scene;
    int frame = 0;
    for (auto _ : state) scene.Frame(++frame);
    state.SetLabel("crowd + physics step + 16 sensor sweeps");
}
BENCHMARK(BM_FighterFrameWorldServices)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vd
