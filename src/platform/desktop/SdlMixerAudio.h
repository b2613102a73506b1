#pragma once
// The sound device of the desktop app (SDL2_mixer). Sound effects are synthesised from the
// recipes when the device opens, at its sample rate, and mixed by our VoiceMixer into the
// mixer's output (the post-mix hook: no lock, no allocation on the audio thread). Music tracks
// are scores turned into MIDI and played by SDL_mixer through FluidSynth with a General-MIDI
// sound font (assets/settings.json "audio.soundFont").
//
// Gains: a group's gain is 10^(dB/20) of its exposed parameter (-80 dB and below is silence)
// times its slider level.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Audio.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/VoiceMixer.h"

struct _Mix_Music;

namespace vd {

class SdlMixerAudio final : public AudioService {
public:
    struct Config {
        int frequency = 48000;     // Hz asked of the device
        int bufferFrames = 1024;   // frames per audio callback asked of the device
        std::string soundFont;     // .sf2 file for the music; empty: the setting "audio.soundFont"
    };
    struct OpenResult {
        std::shared_ptr<SdlMixerAudio> audio;  // null when there is no device
        std::string message;                   // what opened, or why nothing did
    };

    // Opens the default sound device, synthesises the clips and loads the music tracks.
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
    const ClipBank& bank() const { return bank_; }
    bool musicReady() const { return musicReady_; }  // FluidSynth and the sound font were found
    std::string playingTrack() const { return playing_; }
    double synthesisMilliseconds() const { return synthesisMs_; }

private:
    struct Track {
        std::vector<std::uint8_t> midi;
        _Mix_Music* music = nullptr;
    };
    struct Group {
        float decibels = 0.0f;
        float level = 1.0f;
    };

    SdlMixerAudio() = default;
    static void PostMix(void* self, std::uint8_t* stream, int bytes);
    Track* LoadTrack(const std::string& name);
    void ApplySounds();
    void ApplyMusic();

    ClipBank bank_;
    VoiceMixer mixer_;
    std::vector<float> scratch_;  // stereo frames of one callback, sized when the device opens
    int rate_ = 0;
    int channels_ = 2;
    std::uint16_t format_ = 0;
    bool musicReady_ = false;
    double synthesisMs_ = 0.0;
    std::map<std::string, Track, std::less<>> tracks_;
    std::string playing_;
    Group sounds_, music_;
    AudioVoice next_ = kNoVoice;
};

}  // namespace vd
