#pragma once
// The sound device's music: score tracks turned into MIDI and loaded into SDL_mixer's FluidSynth
// decoder on a worker thread (a load reads the whole sound font, tens of milliseconds or more),
// so asking for a track never holds up a frame. A track asked for plays at once when it is
// loaded, else as soon as its load ends, unless another track or a stop was asked meanwhile;
// until then the track playing before goes on. With nothing asked the worker loads the
// remaining tracks ahead, so a match's first track starts without a wait either.
//
// A load that fails is logged once and not tried again; asking for that track changes nothing.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct _Mix_Music;

namespace vd {

class MixerMusic {
public:
    // FluidSynth reads a sound font's samples with OpenMP over every core; on a busy machine
    // that team is several times slower than a couple of threads (about 145 ms against 30 ms
    // for our font) and its waiting threads take processor time from the first frames. The
    // worker's loads use this many.
    static constexpr int kLoadThreads = 2;

    // `ahead` are the tracks the worker loads, in order, when none is asked for.
    explicit MixerMusic(std::vector<std::string> ahead);
    // Starts the worker (once): until then tracks asked for wait.
    void Start();
    // Stops the worker after the load in progress, stops the music and frees the tracks.
    ~MixerMusic();
    MixerMusic(const MixerMusic&) = delete;
    MixerMusic& operator=(const MixerMusic&) = delete;

    // Game thread.
    void Play(std::string_view track);
    void Stop();
    // The music volume, 0..MIX_MAX_VOLUME, kept for the tracks that start later.
    void SetVolume(int volume);
    std::string playing() const;

    // Starts the worker if nothing has, then blocks until no load is waiting or running, or the
    // time is up; true when idle (tests).
    bool WaitUntilIdle(std::chrono::milliseconds timeout);

private:
    struct Track {
        std::vector<std::uint8_t> midi;
        _Mix_Music* music = nullptr;  // none: the load failed
    };

    void Run();
    // Worker, without the lock: the score as MIDI in FluidSynth.
    static Track Load(const std::string& name);
    // With the lock held: starts a loaded track.
    void StartLocked(const std::string& name, Track& track);
    bool IdleLocked() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    mutable std::condition_variable idle_;
    std::deque<std::string> asked_;   // loads asked for by Play, first first
    std::vector<std::string> ahead_;  // loads ahead of need
    std::map<std::string, Track, std::less<>> tracks_;  // loaded or failed
    std::string loading_;             // the load running now
    std::string wanted_;              // the track Play asked for last (empty after Stop)
    std::string playing_;
    int volume_ = 128;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace vd
