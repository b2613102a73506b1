// Speed of a simulated death match and of its floor.
//
// BM_DeathMatch plays a whole 16-fighter death match with the autopilot for 300 s of game time
// (the player's fighter is given health no match wears down, so every run reaches the cap) and
// times its frames, not the arena's load. Counters: game seconds per wall second (realtime) and
// microseconds per frame.
//
// BM_DeathMatchFloor runs, in the same arena (its safe zone and bonus stage hidden, as in a death
// match) and for the same frames, only what no match can do without: the crowd moving 16 agents
// that chase each other (new destinations every 0.2 s), 16 target-sensor sweeps per physics step
// and the camera's ray each frame, with no game rules. Its arguments pick the parts: /7 all,
// /1 the crowd alone, /6 the sweeps and the ray alone (agents standing still). /15 is a league
// arena's floor with the same agents: the safe zone shown and shrinking (its 40-piece border
// ring in play) and the bonus stage shown, and each agent carrying the bots' zone-border sensor
// (a ZoningBotController ball on the layer "Zone", tested against the ring after each physics
// step); the league goal is that it costs at most 1.1 times /7.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "arena/ArenaController.h"
#include "arena/FocusArea.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "arena/Zoning.h"
#include "arena/ZoningBotController.h"
#include "arena/layout/ArenaScene.h"
#include "arena/layout/ArenaScenes.h"
#include "arena/sim/DeathMatchSession.h"
#include "core/Log.h"
#include "core/Managers.h"
#include "core/Random.h"
#include "core/Services.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

constexpr const char* kArena = "Arena_3_2";
constexpr std::uint64_t kSeed = 4;
constexpr double kMatchSeconds = 300.0;
constexpr std::int32_t kToughHealth = 1'000'000;
constexpr int kFighters = 16;
constexpr float kFrame = 1.0f / vd::DeathMatchSession::kFrameRate;
constexpr float kRetarget = 0.2f;            // seconds between two destinations of a floor agent
constexpr float kCapsuleRadius = 0.5f;       // metres
constexpr float kCapsuleHeight = 2.0f;       // metres
const glm::vec3 kCapsuleCentre{0.0f, 1.0f, 0.0f};
constexpr float kZoneSensorRadius = 0.8f;    // metres, as assets/zone.json's bots' sensors
const glm::vec3 kZoneSensorCentre{0.0f, 1.0f, 0.0f};

void Quiet() {
    vd::Log::SetSink([](vd::LogLevel, std::string_view, std::string_view) {});
}

void BM_DeathMatch(benchmark::State& state) {
    Quiet();
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        vd::Managers::ResetAll();
        vd::Services::Reset();
        vd::SceneManager::ResetForTests();
        vd::Random::SeedAll(kSeed);
        vd::DeathMatchSession::Config config;
        config.arena = kArena;
        config.seconds = kMatchSeconds;
        config.seed = kSeed;
        config.onLoaded = [](vd::ArenaController& arena) {
            arena.Player->Info->Health = kToughHealth;
            arena.Player->Info->CurrentHealth = static_cast<float>(kToughHealth);
        };
        vd::World world;
        vd::DeathMatchSession session(config);
        if (!session.Run(world)) {
            state.SkipWithError("the arena could not be played");
            return;
        }
        const vd::DeathMatchSummary& s = session.summary();
        state.SetIterationTime(s.wallSeconds);
        gameSeconds += s.simulatedSeconds;
        wallSeconds += s.wallSeconds;
        frames += s.frames;
    }
    state.counters["realtime"] = gameSeconds / wallSeconds;
    state.counters["us_per_frame"] = 1e6 * wallSeconds / static_cast<double>(frames);
}
BENCHMARK(BM_DeathMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One floor agent: a body on the layer "Character", walking to another agent every 0.2 s and
// sweeping for targets every physics step, as a fighter's sensor does.
enum FloorPart { kCrowd = 1, kSweeps = 2, kRay = 4, kLeague = 8 };

class FloorAgent : public vd::Component {
public:
    std::vector<FloorAgent*>* all = nullptr;
    int index = 0;
    int parts = kCrowd | kSweeps | kRay;
    void Start() override { agent_ = GetComponent<vd::NavMeshAgent>(); }
    void Update() override {
        if (!(parts & kCrowd) || vd::Time::time() < nextAim_) return;
        nextAim_ = vd::Time::time() + kRetarget;
        const FloorAgent* other = (*all)[static_cast<size_t>((index + 1 + aims_++ % (kFighters - 1)) % kFighters)];
        agent_->SetDestination(other->transform().position());
    }
    void FixedUpdate() override {
        if (!(parts & kSweeps)) return;
        constexpr vd::LayerMask mask = vd::Layers::MaskOf(vd::Layers::Character) | vd::Layers::MaskOf(vd::Layers::Chest);
        vd::Physics::OverlapSphereNonAlloc(transform().position(), vd::FocusArea::kRadius, hits_, mask);
        seen += hits_.size();
    }
    std::size_t seen = 0;

private:
    vd::NavMeshAgent* agent_ = nullptr;
    std::vector<vd::Collider*> hits_;
    float nextAim_ = 0.0f;
    int aims_ = 0;
};

// The camera's line of sight to the first agent, every frame.
class FloorCamera : public vd::Component {
public:
    vd::GameObject* target = nullptr;
    void Update() override {
        const glm::vec3 from = transform().position();
        const glm::vec3 v = target->transform().position() - from;
        vd::Physics::RaycastAllNonAlloc(from, glm::normalize(v), glm::length(v), hits_,
                                        vd::Layers::MaskOf(vd::Layers::Walls));
    }

private:
    std::vector<vd::RaycastHit> hits_;
};

void BM_DeathMatchFloor(benchmark::State& state) {
    Quiet();
    const auto frames = static_cast<std::int64_t>(kMatchSeconds * vd::DeathMatchSession::kFrameRate);
    double wallSeconds = 0.0;
    for (auto _ : state) {
        vd::Time::Reset();
        vd::World world;
        vd::ArenaBuildOptions options;
        options.fallbackScene = "";
        vd::ArenaScene* scene = vd::ArenaScenes::Build(world, kArena, options);
        if (!scene) {
            state.SkipWithError("the arena could not be built");
            return;
        }
        const bool league = (state.range(0) & kLeague) != 0;
        if (league) {
            auto* zone = scene->zoning->AddComponent<vd::Zoning>();
            zone->safeZone = scene->safeZone;
            zone->Activate();
        } else {
            scene->zoning->SetActive(false);
            scene->bonusStage->SetActive(false);
        }
        std::vector<FloorAgent*> agents;
        const vd::Transform& spawns = scene->spawns->transform();
        for (int i = 0; i < kFighters; ++i) {
            vd::GameObject* o = world.Create("Agent_" + std::to_string(i));
            o->SetLayer(vd::Layers::Character);
            o->transform().SetPosition(spawns.GetChild(i)->position());
            auto* body = o->AddComponent<vd::CapsuleCollider>();
            body->center = kCapsuleCentre;
            body->radius = kCapsuleRadius;
            body->height = kCapsuleHeight;
            o->AddComponent<vd::NavMeshAgent>();
            if (league) {
                vd::GameObject* sensor = world.Create("ZoneSensor", &o->transform());
                sensor->SetLayer(vd::Layers::Zone);
                auto* ball = sensor->AddComponent<vd::ZoningBotController>();
                ball->radius = kZoneSensorRadius;
                ball->center = kZoneSensorCentre;
            }
            auto* a = o->AddComponent<FloorAgent>();
            a->all = &agents;
            a->index = i;
            a->parts = static_cast<int>(state.range(0));
            agents.push_back(a);
        }
        if (state.range(0) & kRay) scene->mainCamera->AddComponent<FloorCamera>()->target = &agents.front()->gameObject();
        const auto start = std::chrono::steady_clock::now();
        for (std::int64_t f = 0; f < frames; ++f) world.Frame(kFrame);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        wallSeconds += wall;
        benchmark::DoNotOptimize(agents.front()->seen);
    }
    state.counters["realtime"] = kMatchSeconds * static_cast<double>(state.iterations()) / wallSeconds;
    state.counters["us_per_frame"] = 1e6 * wallSeconds / static_cast<double>(frames * state.iterations());
}
BENCHMARK(BM_DeathMatchFloor)
    ->Arg(kCrowd | kSweeps | kRay)
    ->Arg(kCrowd)
    ->Arg(kSweeps | kRay)
    ->Arg(kCrowd | kSweeps | kRay | kLeague)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
