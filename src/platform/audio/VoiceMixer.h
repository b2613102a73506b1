#pragma once
// Mixes the playing sound effects into the output, on the audio thread. The game thread sends
// starts, stops and the group gain through a fixed ring of commands (one writer, one reader, no
// lock); the audio thread owns the voices. Nothing here allocates after construction.
//
//   game thread:  Start(id, clip, gain, pan), Stop(id), SetGain(linear)
//   audio thread: Mix(stereo, frames) writes the voices into an interleaved stereo buffer
//
// With every voice busy, a start takes the voice that has played longest.

#include <array>
#include <atomic>
#include <cstdint>

#include "core/Audio.h"

namespace vd {

struct AudioClip;

class VoiceMixer {
public:
    static constexpr int kVoices = 32;          // sounds playing at once
    static constexpr int kCommands = 256;       // commands in flight, a power of two
    static constexpr float kGainGlide = 0.002f; // per-sample step of the group gain (no zipper noise)

    // Game thread. False when the ring is full (the command is dropped).
    bool Start(AudioVoice id, const AudioClip& clip, float gain, float pan);
    bool Stop(AudioVoice id);
    void SetGain(float linear) { gain_.store(linear, std::memory_order_relaxed); }
    float gain() const { return gain_.load(std::memory_order_relaxed); }

    // Audio thread: writes `frames` stereo frames of the voices to `stereo` (left, right, left, ...).
    void Mix(float* stereo, int frames);
    // Voices sounding after the last Mix (audio thread, or tests).
    int activeVoices() const;

private:
    struct Command {
        enum class Kind : std::uint8_t { Start, Stop } kind = Kind::Stop;
        AudioVoice id = kNoVoice;
        const float* samples = nullptr;
        std::uint32_t count = 0;
        float left = 0.0f, right = 0.0f;
    };
    struct Voice {
        AudioVoice id = kNoVoice;
        const float* samples = nullptr;
        std::uint32_t count = 0;  // samples in the clip
        std::uint32_t at = 0;     // next sample
        float left = 0.0f, right = 0.0f;
        std::uint64_t started = 0;
    };

    bool Push(const Command& c);
    void Apply(const Command& c);

    std::array<Command, kCommands> ring_{};
    std::atomic<std::uint32_t> head_{0};  // written by the game thread
    std::atomic<std::uint32_t> tail_{0};  // written by the audio thread
    std::atomic<float> gain_{1.0f};
    float currentGain_ = 1.0f;            // audio thread: glides towards gain_
    std::array<Voice, kVoices> voices_{};
    std::uint64_t starts_ = 0;
};

}  // namespace vd
