/*
 * Loads music scores on one worker thread and plays them through SDL_mixer. Play starts a loaded
 * track at once or queues its name; the worker loads it and starts it if it is still the one
 * wanted. When nothing is queued the worker goes through the names given ahead. The mutex guards
 * the queue, the tracks and the wanted, loading and playing names, and is released during a load
 * so that callers do not wait for it.
 */
#include "platform/desktop/MixerMusic.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/StartupTimeline.h"
#include "platform/audio/BackgroundPriority.h"
#include "platform/audio/MusicScore.h"

namespace vd {
namespace {

constexpr const char* kLog = "audio";

// OpenMP's team size for the calling thread only, when FluidSynth brought OpenMP in.
void LimitOpenMpThreads(int threads) {
    using SetThreads = void (*)(int);
    // Looked up at run time, so the program need not link to OpenMP; without the symbol nothing is
    // done.
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(threads);
}

}  // namespace

MixerMusic::MixerMusic(std::vector<std::string> ahead) : ahead_(std::move(ahead)), volume_(MIX_MAX_VOLUME) {}

void MixerMusic::Start() {
    std::lock_guard lock(mutex_);
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
}

MixerMusic::~MixerMusic() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The join waits for a load in progress to end, so the worker cannot add a track while the
    // tracks are freed below.
    if (worker_.joinable()) worker_.join();
    Mix_HaltMusic();
    for (auto& [name, track] : tracks_) {
        if (track.music) Mix_FreeMusic(track.music);
    }
}

// Music already playing goes on until the new track starts. A track whose load failed is kept
// without music, so asking for it again does not retry.
void MixerMusic::Play(std::string_view name) {
    std::lock_guard lock(mutex_);
    wanted_ = std::string(name);
    if (const auto it = tracks_.find(name); it != tracks_.end()) {
        if (it->second.music) StartLocked(it->first, it->second);
        return;
    }
    if (loading_ == name) return;  // it starts when its load ends
    // The latest request goes to the front, and an older entry of the same name is removed so that
    // it is queued once.
    asked_.erase(std::remove(asked_.begin(), asked_.end(), name), asked_.end());
    asked_.push_front(wanted_);
    wake_.notify_all();
}

void MixerMusic::Stop() {
    std::lock_guard lock(mutex_);
    // Clearing the wanted name also keeps a track still being loaded from starting afterwards.
    wanted_.clear();
    playing_.clear();
    Mix_HaltMusic();
}

void MixerMusic::SetVolume(int volume) {
    std::lock_guard lock(mutex_);
    volume_ = volume;
    Mix_VolumeMusic(volume);
}

std::string MixerMusic::playing() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

bool MixerMusic::IdleLocked() const {
    if (!loading_.empty() || !asked_.empty()) return false;
    return std::all_of(ahead_.begin(), ahead_.end(), [this](const std::string& t) { return tracks_.contains(t); });
}

bool MixerMusic::WaitUntilIdle(std::chrono::milliseconds timeout) {
    // Without the worker nothing would load and the wait would run to its timeout.
    Start();
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return IdleLocked(); });
}

// The caller holds the mutex. The -1 loops the track without end, and playing_ changes only when
// the start succeeds.
void MixerMusic::StartLocked(const std::string& name, Track& track) {
    if (Mix_PlayMusic(track.music, -1) != 0) {
        Log::Warn(kLog, "music \"" + name + "\" could not start: " + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(volume_);
    playing_ = name;
    Log::Info(kLog, "music \"" + name + "\" plays");
}

MixerMusic::Track MixerMusic::Load(const std::string& name) {
    Track track;
    MusicScore score;
    std::string error;
    if (!MusicScore::Load(name, score, error)) {
        Log::Warn(kLog, error);
        return track;
    }
    const auto start = std::chrono::steady_clock::now();
    track.midi = score.ToMidi();
    // SDL reads these bytes in place without copying them, so they are kept in the track beside
    // the music. SDL_TRUE lets the mixer close the reader.
    SDL_RWops* rw = SDL_RWFromConstMem(track.midi.data(), static_cast<int>(track.midi.size()));
    track.music = rw ? Mix_LoadMUSType_RW(rw, MUS_MID, SDL_TRUE) : nullptr;
    if (!track.music) {
        Log::Warn(kLog, "music \"" + name + "\" could not be loaded: " + Mix_GetError());
        return track;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    StartupTimeline::Mark("music \"" + name + "\" loaded");
    Log::Info(kLog, "music \"" + name + "\" loaded in " + std::to_string(static_cast<int>(std::lround(ms))) + " ms");
    return track;
}

void MixerMusic::Run() {
    BackgroundPriority::LowerCallingThread();
    LimitOpenMpThreads(kLoadThreads);
    std::unique_lock lock(mutex_);
    while (true) {
        std::string next;
        // The condition also picks the work: requests first, then names ahead. It is checked
        // before sleeping, so the names ahead load without a wake-up.
        wake_.wait(lock, [&] {
            if (stop_) return true;
            while (!asked_.empty() && tracks_.contains(asked_.front())) asked_.pop_front();
            if (!asked_.empty()) {
                next = asked_.front();
                asked_.pop_front();
                return true;
            }
            for (const std::string& t : ahead_) {
                if (!tracks_.contains(t)) {
                    next = t;
                    return true;
                }
            }
            idle_.notify_all();
            return false;
        });
        if (stop_) return;
        // Set before unlocking, so that Play sees the load in progress and does not queue the name
        // again.
        loading_ = next;
        lock.unlock();
        Track track = Load(next);
        lock.lock();
        loading_.clear();
        auto [it, added] = tracks_.emplace(next, std::move(track));
        // The wanted name is compared after the load, as Play or Stop may have changed it
        // meanwhile.
        if (added && it->second.music && wanted_ == next) StartLocked(it->first, it->second);
        idle_.notify_all();
    }
}

}  // namespace vd
