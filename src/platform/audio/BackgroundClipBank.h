#pragma once
// The sound device's clips, synthesised on a few worker threads after the device opens, so the
// game's first frames do not wait for them. Every clip's name and length are known at once
// (from its recipe); its samples become playable when its rendering ends (the shortest clips,
// the menus' clicks among them, first). A clip asked for before it is ready is not played: the
// caller skips it, as it would an unknown clip. Once ready, a clip's samples never change, so
// the audio thread reads them freely.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/ClipBank.h"
#include "platform/audio/SoundRecipe.h"

namespace vd {

class BackgroundClipBank {
public:
    static constexpr unsigned kMaxThreads = 4;  // the bank is small: more threads would only wait to start

    // The clips of every recipe, to be rendered at `sampleRate` (a name defined twice keeps its
    // first recipe); their names and lengths are known at once.
    BackgroundClipBank(std::vector<SoundRecipe> recipes, int sampleRate);
    // The recipes of assets/sounds/recipes (each broken entry logged).
    static std::unique_ptr<BackgroundClipBank> FromAssets(int sampleRate);
    // Stops after the clips being rendered now.
    ~BackgroundClipBank();
    // Starts rendering on the worker threads (once; later calls change nothing).
    void Start();
    BackgroundClipBank(const BackgroundClipBank&) = delete;
    BackgroundClipBank& operator=(const BackgroundClipBank&) = delete;

    // The clip when its samples are ready; null while it renders, or for an unknown name.
    const AudioClip* Ready(std::string_view name) const;
    // A clip's length in seconds, known before its samples; 0 for an unknown name.
    float Length(std::string_view name) const;
    bool Knows(std::string_view name) const;
    std::size_t size() const { return count_; }
    std::size_t readyCount() const { return finished_.load(std::memory_order_acquire); }
    bool done() const { return readyCount() == count_; }
    // Starts the rendering if nothing has, then blocks until every clip is rendered (tests and
    // benchmarks).
    void Wait();
    // Wall time from the start to the last clip, once done.
    double milliseconds() const;
    int sampleRate() const { return sampleRate_; }

private:
    struct Slot {
        AudioClip clip;
        SoundRecipe recipe;
        std::atomic<bool> ready{false};
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void Work();
    const Slot* Find(std::string_view name) const;

    int sampleRate_ = 0;
    std::size_t count_ = 0;
    std::unique_ptr<Slot[]> slots_;
    std::vector<std::size_t> order_;  // slots by rendering order
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
    std::atomic<std::size_t> next_{0};      // the next entry of order_ to take
    std::atomic<std::size_t> finished_{0};  // clips rendered
    std::atomic<bool> stop_{false};
    bool started_ = false;  // under the mutex
    std::chrono::steady_clock::time_point startedAt_;
    double milliseconds_ = 0.0;             // written by the last worker, under the mutex
    mutable std::mutex mutex_;
    mutable std::condition_variable allDone_;
    std::vector<std::thread> workers_;
};

}  // namespace vd
