/*
 * Opens the device through SDL_mixer and feeds it along two paths. Play starts clips on mixer_,
 * whose output PostMix adds on the audio thread to what SDL_mixer has already mixed; music calls
 * go to MixerMusic, and do nothing when there is none. Each of the two groups stores its decibels
 * and level, and a change to either recomputes the group's gain. Open fills in all that the
 * callback reads before hooking it up, and the destructor unhooks it before freeing anything.
 */
#include "platform/desktop/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/Log.h"
#include "core/Settings.h"
#include "platform/audio/MusicScore.h"
#include "platform/desktop/MixerMusic.h"

namespace vd {
namespace {

constexpr const char* kLog = "audio";
constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kFluidSynth = "FLUIDSYNTH";  // SDL_mixer's name of its FluidSynth decoder
constexpr float kSilenceDecibels = -80.0f;
constexpr int kScratchBuffers = 4;  // callbacks may ask for more frames than asked for

// For example, -20 dB at level 0.5 gives 0.1 * 0.5 = 0.05. Only the level is clamped, so positive
// decibels can give a gain above 1.
float Gain(float decibels, float level) {
    if (decibels <= kSilenceDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f) * std::clamp(level, 0.0f, 1.0f);
}

bool HasMusicDecoder(const char* name) {
    for (int i = 0; i < Mix_GetNumMusicDecoders(); ++i) {
        if (const char* d = Mix_GetMusicDecoder(i); d && std::strcmp(d, name) == 0) return true;
    }
    return false;
}

}  // namespace

SdlMixerAudio::OpenResult SdlMixerAudio::Open(const Config& config) {
    OpenResult result;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        result.message = std::string("no audio device (") + SDL_GetError() + ")";
        return result;
    }
    const int midi = Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(config.frequency, AUDIO_S16SYS, 2, config.bufferFrames) != 0) {
        result.message = std::string("no audio device (") + Mix_GetError() + ")";
        // Each failure path undoes just what had been started before it, as no object exists yet
        // whose destructor would.
        if (midi) Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<SdlMixerAudio> audio(new SdlMixerAudio());
    int channels = 0;
    Uint16 format = 0;
    // The device may open with another rate or channel count than asked, so the values used from
    // here on are read back.
    Mix_QuerySpec(&audio->rate_, &format, &channels);
    audio->format_ = format;
    audio->channels_ = std::max(channels, 1);
    // Two floats per frame: 1024 buffer frames give 2 * 4 * 1024 = 8192 floats, room for 4096
    // frames. Sizing it here keeps PostMix from allocating.
    audio->scratch_.assign(static_cast<std::size_t>(2 * kScratchBuffers * std::max(config.bufferFrames, 256)), 0.0f);

    // The clips render and the tracks load in the background: the first frames need neither.
    audio->bank_ = BackgroundClipBank::FromAssets(audio->rate_);

    std::string font = config.soundFont.empty() ? Settings::GetString("audio.soundFont", kDefaultSoundFont) : config.soundFont;
    std::error_code ec;
    const bool fontFound = std::filesystem::is_regular_file(font, ec);
    // Set before the worker can start, since the tracks' loads need the sound font.
    if (fontFound) Mix_SetSoundFonts(font.c_str());
    // The MIDI flag alone does not say which decoder plays MIDI, so FluidSynth is also looked up
    // by name.
    const bool fluid = (midi & MIX_INIT_MID) && HasMusicDecoder(kFluidSynth);
    if (fontFound && fluid) audio->music_ = std::make_unique<MixerMusic>(MusicScore::TrackNames());
    if (!audio->music_) {
        Log::Warn(kLog, !fontFound ? "sound font " + font + " not found: the game plays no music (scripts/setup.sh installs it)"
                                   : std::string("SDL_mixer has no FluidSynth MIDI decoder: the game plays no music"));
    }
    // The audio thread may call PostMix as soon as this returns, so format_, channels_ and
    // scratch_ must be set by now. It gets a raw pointer, which stays valid because the destructor
    // removes the hook first.
    Mix_SetPostMix(&SdlMixerAudio::PostMix, audio.get());
    if (!config.deferBackgroundWork) audio->StartBackgroundWork();

    result.message = std::to_string(audio->rate_) + " Hz, " + std::to_string(audio->channels_) + " channels, " +
                     std::to_string(audio->bank_->size()) + " clips, music " +
                     (audio->music_ ? "by FluidSynth with " + font : std::string("off"));
    result.audio = std::move(audio);
    return result;
}

SdlMixerAudio::~SdlMixerAudio() {
    Mix_SetPostMix(nullptr, nullptr);  // under the audio lock: no callback runs past this line
    music_.reset();  // waits for a load in progress
    bank_.reset();   // and for the clips being rendered
    // Comes after music_ is gone, because its tracks belong to SDL_mixer and must be freed while
    // that is still open.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::PostMix(void* self, std::uint8_t* stream, int bytes) {
    auto* a = static_cast<SdlMixerAudio*>(self);
    const bool f32 = a->format_ == AUDIO_F32SYS;
    if (!f32 && a->format_ != AUDIO_S16SYS) return;  // a format we do not write: effects stay silent
    const int sampleBytes = f32 ? 4 : 2;
    const int channels = a->channels_;
    // For example, 4096 bytes of 16-bit stereo are 4096 / (2 * 2) = 1024 frames.
    int frames = bytes / (sampleBytes * channels);
    // A callback larger than the scratch buffer is mixed in pieces: 5000 frames with room for 4096
    // take one pass of 4096 and one of 904.
    const int chunk = static_cast<int>(a->scratch_.size() / 2);
    int done = 0;
    while (frames > 0) {
        const int n = std::min(frames, chunk);
        a->mixer_.Mix(a->scratch_.data(), n);
        for (int i = 0; i < n; ++i) {
            const float left = a->scratch_[2 * static_cast<std::size_t>(i)];
            const float right = a->scratch_[2 * static_cast<std::size_t>(i) + 1];
            for (int c = 0; c < channels; ++c) {
                // Mono gets the average of both sides. With more than two channels, the third and
                // later ones get nothing added and keep what the stream held.
                const float v = channels == 1 ? 0.5f * (left + right) : (c == 0 ? left : c == 1 ? right : 0.0f);
                const std::size_t at = static_cast<std::size_t>(done + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c);
                if (f32) {
                    float* out = reinterpret_cast<float*>(stream) + at;
                    *out = std::clamp(*out + v, -1.0f, 1.0f);
                } else {
                    std::int16_t* out = reinterpret_cast<std::int16_t*>(stream) + at;
                    // Summed as float and clamped, since an int16 would wrap around: 30000 plus
                    // 0.5 * 32767 is 46383.5 and becomes 32767.
                    const float sum = static_cast<float>(*out) + v * 32767.0f;
                    *out = static_cast<std::int16_t>(std::clamp(sum, -32768.0f, 32767.0f));
                }
            }
        }
        frames -= n;
        done += n;
    }
}

void SdlMixerAudio::SetGroupVolume(std::string_view group, float decibels) {
    // Any other group name counts as sounds, so all such names share one gain and the last value
    // set holds.
    if (group == "Music") {
        musicGroup_.decibels = decibels;
        ApplyMusic();
    } else {
        soundsGroup_.decibels = decibels;
        ApplySounds();
    }
}

void SdlMixerAudio::SetGroupLevel(std::string_view group, float level) {
    if (group == "Music") {
        musicGroup_.level = level;
        ApplyMusic();
    } else {
        soundsGroup_.level = level;
        ApplySounds();
    }
}

void SdlMixerAudio::ApplySounds() { mixer_.SetGain(Gain(soundsGroup_.decibels, soundsGroup_.level)); }

void SdlMixerAudio::ApplyMusic() {
    // SDL_mixer takes whole steps up to 128: a gain of 0.5 becomes 64, and 0.05 becomes 6.
    if (music_) music_->SetVolume(static_cast<int>(std::lround(Gain(musicGroup_.decibels, musicGroup_.level) * MIX_MAX_VOLUME)));
}

float SdlMixerAudio::ClipLength(std::string_view clip) const { return bank_->Length(clip); }

AudioVoice SdlMixerAudio::Play(std::string_view clip, std::string_view, const VoicePlacement& placement) {
    // Unknown, too far away to be heard, or still being synthesised (the first moments after
    // the device opened): nothing plays, as a sound asked for late would be out of time.
    const AudioClip* c = bank_->Ready(clip);
    if (!c || placement.gain <= 0.0f) return kNoVoice;
    // The number is used up even if the mixer then refuses the voice, so a later sound does not
    // get the id of a refused one.
    const AudioVoice id = ++next_;
    return mixer_.Start(id, *c, placement.gain, placement.pan) ? id : kNoVoice;
}

void SdlMixerAudio::Stop(AudioVoice voice) {
    if (voice != kNoVoice) mixer_.Stop(voice);
}

void SdlMixerAudio::PlayMusic(std::string_view name) {
    if (music_) music_->Play(name);
}

void SdlMixerAudio::StopMusic() {
    if (music_) music_->Stop();
}

std::string SdlMixerAudio::playingTrack() const { return music_ ? music_->playing() : std::string(); }

void SdlMixerAudio::StartBackgroundWork() {
    bank_->Start();
    if (music_) music_->Start();
}

bool SdlMixerAudio::WaitForBackgroundWork(std::chrono::milliseconds timeout) {
    // The timeout limits only the wait for the music below; this wait for the clips takes none.
    bank_->Wait();
    return !music_ || music_->WaitUntilIdle(timeout);
}

}  // namespace vd
