// Cost of stepping fighters' animation state machines for one 60 Hz frame, with every fighter
// attacking (triggers, chained swings, Hit and ResetHit events) or running (Step events).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kAttack = vd::Animator::StringToHash("Attack");
constexpr int kIsRun = vd::Animator::StringToHash("IsRun");
constexpr int kAttackSpeed = vd::Animator::StringToHash("AttackSpeed");

void BM_StepFighters(benchmark::State& state) {
    const auto set = vd::AnimationLibrary::Instance().Get("Sword1");
    std::vector<std::unique_ptr<vd::Animator>> fighters;
    int hits = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto a = std::make_unique<vd::Animator>(set);
        vd::Animator* raw = a.get();
        a->SetEventSink([raw, &hits](const vd::AnimationEvent& e) {
            if (e.functionName == "ResetHit") raw->ResetTrigger(kAttack);
            if (e.functionName == "Hit") ++hits;
        });
        a->SetBool(kIsRun, i % 2 == 1);
        a->SetFloat(kAttackSpeed, 0.6f + 0.1f * static_cast<float>(i % 10));
        fighters.push_back(std::move(a));
    }
    for (auto _ : state) {
        for (size_t i = 0; i < fighters.size(); ++i) {
            if (i % 2 == 0) fighters[i]->SetTrigger(kAttack);  // bots in reach swing every frame
            fighters[i]->Step(kFrame);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepFighters)->Arg(16)->Arg(256);

}  // namespace
