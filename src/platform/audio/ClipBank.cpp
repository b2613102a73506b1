/*
 * Builds a bank of named clips in one go. Names and lengths are gathered first; then the calling
 * thread and its helpers render the samples, and the constructor returns once they have all
 * finished. After that, Find is a plain index lookup.
 */
#include "platform/audio/ClipBank.h"

#include <algorithm>
#include <thread>

#include "core/Log.h"
#include "platform/audio/Synthesizer.h"

namespace vd {
namespace {
constexpr unsigned kMaxSynthesisThreads = 4;  // the bank is small: more threads would only wait to start
}  // namespace

ClipBank::ClipBank(const std::vector<SoundRecipe>& recipes, int sampleRate) : sampleRate_(sampleRate) {
    clips_.reserve(recipes.size());
    std::vector<const SoundRecipe*> kept;
    for (const SoundRecipe& r : recipes) {
        if (index_.contains(r.name)) {
            Log::Warn("audio", "clip \"" + r.name + "\" is defined twice; the first recipe stays");
            continue;
        }
        index_.emplace(r.name, clips_.size());
        clips_.push_back(AudioClip{r.name, {}, r.length});
        // Duplicates are left out of both lists, so kept[i] is the recipe of clips_[i]. The
        // pointers refer to the caller's recipes, which outlive the rendering.
        kept.push_back(&r);
    }
    if (sampleRate <= 0) return;
    // Each clip renders on its own, so a few threads share the bank (each takes every n-th clip).
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxSynthesisThreads);
    auto work = [&](unsigned first) {
        // With 4 threads, thread 1 takes clips 1, 5, 9 and so on. No two threads write the same
        // clip and clips_ no longer grows, so no lock is needed.
        for (std::size_t i = first; i < kept.size(); i += threads) clips_[i].samples = Synthesizer::Render(*kept[i], sampleRate);
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work, t);
    work(0);
    for (auto& h : helpers) h.join();
}

ClipBank ClipBank::FromAssets(int sampleRate) {
    std::vector<std::string> errors;
    const auto recipes = SoundRecipeBook::LoadAll(errors);
    for (const auto& e : errors) Log::Warn("audio", e);
    return ClipBank(recipes, sampleRate);
}

const AudioClip* ClipBank::Find(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &clips_[it->second];
}

}  // namespace vd
