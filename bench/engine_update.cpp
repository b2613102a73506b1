// Cost of the frame loop's rhythms: Update of many components, and resuming timed sequences.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kComponentsPerObject = 3;

// A little work per update, as a gameplay component would do: read and move its transform.
class Drifter : public vd::Component {
public:
    explicit Drifter(float speed) : speed_(speed) {}
    void Update() override {
        transform().SetLocalPosition(transform().localPosition() + glm::vec3(speed_ * vd::Time::deltaTime(), 0.0f, 0.0f));
    }

private:
    float speed_;
};

// A sequence that wakes every frame, or after a short timed wait.
class Waker : public vd::Component {
public:
    explicit Waker(bool timed) : timed_(timed) {}
    void Start() override { StartSequence(Loop()); }
    int wakes = 0;

private:
    vd::Sequence Loop() {
        for (;;) {
            ++wakes;
            if (timed_) {
                co_await vd::Wait(kFrame * 0.5f);
            } else {
                co_await vd::NextFrame();
            }
        }
    }
    bool timed_;
};

void BM_ComponentUpdate(benchmark::State& state) {
    vd::Time::Reset();
    vd::World world;
    const auto objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        vd::GameObject* o = world.Create("o");
        for (int c = 0; c < kComponentsPerObject; ++c) o->AddComponent<Drifter>(static_cast<float>(c + 1));
    }
    world.Frame(kFrame);  // Start runs once, outside the measurement
    for (auto _ : state) world.Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * objects * kComponentsPerObject);
    state.counters["components"] = objects * kComponentsPerObject;
}
BENCHMARK(BM_ComponentUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SequenceResume(benchmark::State& state) {
    vd::Time::Reset();
    vd::World world;
    const auto sequences = static_cast<int>(state.range(0));
    const bool timed = state.range(1) != 0;
    for (int i = 0; i < sequences; ++i) world.Create("o")->AddComponent<Waker>(timed);
    world.Frame(kFrame);
    for (auto _ : state) world.Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * sequences);
    state.SetLabel(timed ? "Wait(s)" : "NextFrame()");
}
BENCHMARK(BM_SequenceResume)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
