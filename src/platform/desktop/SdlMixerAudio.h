#pragma once
// The sound device of the desktop app (SDL2_mixer). Sound effects are synthesised from the
// recipes at the device's sample rate, in the background from the moment it opens (a clip asked
// for before it is ready is not played), and mixed by our VoiceMixer into the mixer's output
// (the post-mix hook: no lock, no allocation on the audio thread). Music tracks are scores
// turned into MIDI and played by SDL_mixer through FluidSynth with a General-MIDI sound font
// (assets/settings.json "audio.soundFont"), loaded on a worker thread (MixerMusic).
//
// Gains: a group's gain is 10^(dB/20) of its exposed parameter (-80 dB and below is silence)
// times its slider level.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/Audio.h"
#include "platform/audio/BackgroundClipBank.h"
#include "platform/audio/VoiceMixer.h"

namespace vd {

class MixerMusic;

class SdlMixerAudio final : public AudioService {
public:
    struct Config {
        int frequency = 48000;     // Hz asked of the device
        int bufferFrames = 1024;   // frames per audio callback asked of the device
        std::string soundFont;     // .sf2 file for the music; empty: the setting "audio.soundFont"
        // The clips' synthesis and the tracks' loads wait for StartBackgroundWork (an app starts
        // them once its first frame is on screen: on a busy machine they would slow it).
        bool deferBackgroundWork = false;
    };
    struct OpenResult {
        std::shared_ptr<SdlMixerAudio> audio;  // null when there is no device
        std::string message;                   // what opened, or why nothing did
    };

    // Opens the default sound device and (unless deferred) starts synthesising the clips and
    // loading the tracks in the background.
    static OpenResult Open(const Config& config);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void SetGroupVolume(std::string_view group, float decibels) override;
    void SetGroupLevel(std::string_view group, float level) override;
    float ClipLength(std::string_view clip) const override;
    AudioVoice Play(std::string_view clip, std::string_view group, const VoicePlacement& placement) override;
    void Stop(AudioVoice voice) override;
    void PlayMusic(std::string_view track) override;
    void StopMusic() override;

    int sampleRate() const { return rate_; }
    const BackgroundClipBank& bank() const { return *bank_; }
    bool musicReady() const { return music_ != nullptr; }  // FluidSynth and the sound font were found
    std::string playingTrack() const;
    // Starts synthesising the clips and loading the tracks (once).
    void StartBackgroundWork();
    // Starts the work if nothing has, then blocks until every clip is synthesised and no track
    // load waits or runs (tests, benchmarks); false when the loads took longer than `timeout`.
    bool WaitForBackgroundWork(std::chrono::milliseconds timeout);

private:
    struct Group {
        float decibels = 0.0f;
        float level = 1.0f;
    };

    SdlMixerAudio() = default;
    static void PostMix(void* self, std::uint8_t* stream, int bytes);
    void ApplySounds();
    void ApplyMusic();

    std::unique_ptr<BackgroundClipBank> bank_;
    std::unique_ptr<MixerMusic> music_;  // none without FluidSynth or the sound font
    VoiceMixer mixer_;
    std::vector<float> scratch_;  // stereo frames of one callback, sized when the device opens
    int rate_ = 0;
    int channels_ = 2;
    std::uint16_t format_ = 0;
    Group soundsGroup_, musicGroup_;
    AudioVoice next_ = kNoVoice;
};

}  // namespace vd
