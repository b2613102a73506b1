// The audio's costs: synthesising the whole clip bank at start-up (budget 100 ms), mixing 32
// voices on the audio thread (budget 2 % of one core: reported as "core_share", the time one
// callback takes over the time its frames last), and writing the music scores as MIDI.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/audio/ClipBank.h"
#include "platform/audio/MusicScore.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/VoiceMixer.h"

namespace {

constexpr int kRate = 48000;          // Hz, the desktop's usual device rate
constexpr int kCallbackFrames = 1024; // frames per audio callback

std::vector<vd::SoundRecipe> Recipes() {
    std::vector<std::string> errors;
    return vd::SoundRecipeBook::LoadAll(errors);
}

void BM_SynthesiseClipBank(benchmark::State& state) {
    const auto recipes = Recipes();
    for (auto _ : state) {
        vd::ClipBank bank(recipes, kRate);
        benchmark::DoNotOptimize(bank.clips().data());
    }
    state.counters["clips"] = static_cast<double>(recipes.size());
}
BENCHMARK(BM_SynthesiseClipBank)->Unit(benchmark::kMillisecond);

void BM_MixVoices(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    // Long clips, so every voice sounds through every callback.
    vd::SoundRecipe longest;
    longest.name = "tone";
    longest.length = 4.0f;
    longest.layers.push_back({});
    const vd::ClipBank bank({longest}, kRate);
    const vd::AudioClip& clip = bank.clips().front();
    vd::VoiceMixer mixer;
    std::vector<float> out(2 * kCallbackFrames);
    std::uint32_t id = 0;
    std::size_t played = 0;
    std::chrono::steady_clock::duration mixing{};
    std::int64_t callbacks = 0;
    const std::size_t clipFrames = clip.samples.size();
    for (auto _ : state) {
        if (played == 0) {
            state.PauseTiming();
            for (int v = 0; v < voices; ++v) mixer.Start(++id, clip, 0.5f, static_cast<float>(v % 3) - 1.0f);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        mixer.Mix(out.data(), kCallbackFrames);
        benchmark::DoNotOptimize(out.data());
        mixing += std::chrono::steady_clock::now() - start;
        ++callbacks;
        played += kCallbackFrames;
        if (played + kCallbackFrames >= clipFrames) played = 0;
    }
    state.counters["voices"] = voices;
    // The share of one core: time spent mixing over the time the mixed frames last.
    const double soundSeconds = static_cast<double>(callbacks) * kCallbackFrames / kRate;
    state.counters["core_percent"] = soundSeconds > 0.0 ? 100.0 * std::chrono::duration<double>(mixing).count() / soundSeconds : 0.0;
}
BENCHMARK(BM_MixVoices)->Arg(8)->Arg(32);

void BM_ScoresToMidi(benchmark::State& state) {
    std::vector<vd::MusicScore> scores(2);
    std::string error;
    vd::MusicScore::Load("lobby", scores[0], error);
    vd::MusicScore::Load("battle", scores[1], error);
    for (auto _ : state) {
        for (const auto& s : scores) benchmark::DoNotOptimize(s.ToMidi().size());
    }
}
BENCHMARK(BM_ScoresToMidi)->Unit(benchmark::kMicrosecond);

}  // namespace
