/*
 * Renders sound recipes into clips on low-priority worker threads while callers look clips up by
 * name. The constructor fixes the slots, the name index and the rendering order, so lookups take
 * no lock. Workers draw positions from a shared atomic counter, fill the slot they drew and
 * publish it through its ready flag. The mutex covers the start, the timing and the finished count
 * that Wait sleeps on.
 */
#include "platform/audio/BackgroundClipBank.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "core/Log.h"
#include "core/StartupTimeline.h"
#include "platform/audio/BackgroundPriority.h"
#include "platform/audio/Synthesizer.h"

namespace vd {
namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

BackgroundClipBank::BackgroundClipBank(std::vector<SoundRecipe> recipes, int sampleRate) : sampleRate_(sampleRate) {
    std::vector<SoundRecipe> kept;
    kept.reserve(recipes.size());
    for (SoundRecipe& r : recipes) {
        if (index_.contains(r.name)) {
            Log::Warn("audio", "clip \"" + r.name + "\" is defined twice; the first recipe stays");
            continue;
        }
        // The name is copied into the index before the recipe is moved away, and kept.size() is
        // the position it is about to take.
        index_.emplace(r.name, kept.size());
        kept.push_back(std::move(r));
    }
    count_ = kept.size();
    // A slot holds an atomic and cannot be moved, so the array is allocated once at its final
    // size; pointers to its clips stay valid as long as the bank.
    slots_ = std::make_unique<Slot[]>(count_);
    for (std::size_t i = 0; i < count_; ++i) {
        slots_[i].clip = AudioClip{kept[i].name, {}, kept[i].length};
        slots_[i].recipe = std::move(kept[i]);
        order_.push_back(i);
    }
    // The shortest first: the menus' clicks are short, and a short clip is ready soonest.
    std::stable_sort(order_.begin(), order_.end(),
                     [this](std::size_t a, std::size_t b) { return slots_[a].clip.seconds < slots_[b].clip.seconds; });
    // With nothing to render the bank counts as done at once: Start launches no thread and Wait
    // returns, though Ready still gives null.
    if (count_ == 0 || sampleRate_ <= 0) {
        finished_.store(count_, std::memory_order_release);
        return;
    }
}

void BackgroundClipBank::Start() {
    std::lock_guard lock(mutex_);
    if (started_ || done()) return;
    started_ = true;
    // hardware_concurrency may return 0 when the count is unknown; the clamp then leaves one
    // worker.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    startedAt_ = Clock::now();
    for (unsigned t = 0; t < std::min<std::size_t>(threads, count_); ++t) workers_.emplace_back([this] { Work(); });
}

BackgroundClipBank::~BackgroundClipBank() {
    stop_.store(true, std::memory_order_relaxed);
    // The workers use this object's members, so they must end before those are destroyed.
    for (std::thread& w : workers_) w.join();
}

std::unique_ptr<BackgroundClipBank> BackgroundClipBank::FromAssets(int sampleRate) {
    std::vector<std::string> errors;
    auto recipes = SoundRecipeBook::LoadAll(errors);
    for (const auto& e : errors) Log::Warn("audio", e);
    return std::make_unique<BackgroundClipBank>(std::move(recipes), sampleRate);
}

void BackgroundClipBank::Work() {
    BackgroundPriority::LowerCallingThread();
    while (!stop_.load(std::memory_order_relaxed)) {
        const std::size_t at = next_.fetch_add(1, std::memory_order_relaxed);
        if (at >= count_) return;
        Slot& slot = slots_[order_[at]];
        slot.clip.samples = Synthesizer::Render(slot.recipe, sampleRate_);
        // Pairs with the acquire load in Ready: whoever sees the flag also sees the finished
        // samples.
        slot.ready.store(true, std::memory_order_release);
        std::lock_guard lock(mutex_);
        // The count changes only under the mutex, so exactly one worker finds itself last. It
        // stores the time before raising the count, so done() implies that milliseconds_ is set.
        if (finished_.load(std::memory_order_relaxed) + 1 == count_) {
            milliseconds_ = std::chrono::duration<double, std::milli>(Clock::now() - startedAt_).count();
            StartupTimeline::Mark("sound bank synthesised");
            Log::Info("audio", std::to_string(count_) + " clips synthesised in the background in " +
                                   std::to_string(static_cast<int>(std::lround(milliseconds_))) + " ms");
        }
        finished_.fetch_add(1, std::memory_order_release);
        allDone_.notify_all();
    }
}

const BackgroundClipBank::Slot* BackgroundClipBank::Find(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &slots_[it->second];
}

const AudioClip* BackgroundClipBank::Ready(std::string_view name) const {
    const Slot* s = Find(name);
    return s && s->ready.load(std::memory_order_acquire) ? &s->clip : nullptr;
}

float BackgroundClipBank::Length(std::string_view name) const {
    const Slot* s = Find(name);
    return s ? s->clip.seconds : 0.0f;
}

bool BackgroundClipBank::Knows(std::string_view name) const { return Find(name) != nullptr; }

void BackgroundClipBank::Wait() {
    Start();
    std::unique_lock lock(mutex_);
    allDone_.wait(lock, [this] { return finished_.load(std::memory_order_acquire) == count_ || stop_.load(); });
}

double BackgroundClipBank::milliseconds() const {
    std::lock_guard lock(mutex_);
    return milliseconds_;
}

}  // namespace vd
