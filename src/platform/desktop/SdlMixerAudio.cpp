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

namespace vd {
namespace {

constexpr const char* kLog = "audio";
constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kFluidSynth = "FLUIDSYNTH";  // SDL_mixer's name of its FluidSynth decoder
constexpr float kSilenceDecibels = -80.0f;
constexpr int kScratchBuffers = 4;  // callbacks may ask for more frames than asked for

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
        if (midi) Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    std::shared_ptr<SdlMixerAudio> audio(new SdlMixerAudio());
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&audio->rate_, &format, &channels);
    audio->format_ = format;
    audio->channels_ = std::max(channels, 1);
    audio->scratch_.assign(static_cast<std::size_t>(2 * kScratchBuffers * std::max(config.bufferFrames, 256)), 0.0f);

    const auto start = std::chrono::steady_clock::now();
    audio->bank_ = ClipBank::FromAssets(audio->rate_);
    audio->synthesisMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    std::string font = config.soundFont.empty() ? Settings::GetString("audio.soundFont", kDefaultSoundFont) : config.soundFont;
    std::error_code ec;
    const bool fontFound = std::filesystem::is_regular_file(font, ec);
    if (fontFound) Mix_SetSoundFonts(font.c_str());
    const bool fluid = (midi & MIX_INIT_MID) && HasMusicDecoder(kFluidSynth);
    audio->musicReady_ = fontFound && fluid;
    if (!audio->musicReady_) {
        Log::Warn(kLog, !fontFound ? "sound font " + font + " not found: the game plays no music (scripts/setup.sh installs it)"
                                   : std::string("SDL_mixer has no FluidSynth MIDI decoder: the game plays no music"));
    }
    Mix_SetPostMix(&SdlMixerAudio::PostMix, audio.get());

    result.message = std::to_string(audio->rate_) + " Hz, " + std::to_string(audio->channels_) + " channels, " +
                     std::to_string(audio->bank_.size()) + " clips synthesised in " +
                     std::to_string(static_cast<int>(std::lround(audio->synthesisMs_))) + " ms, music " +
                     (audio->musicReady_ ? "by FluidSynth with " + font : std::string("off"));
    result.audio = std::move(audio);
    return result;
}

SdlMixerAudio::~SdlMixerAudio() {
    Mix_SetPostMix(nullptr, nullptr);  // under the audio lock: no callback runs past this line
    Mix_HaltMusic();
    for (auto& [name, track] : tracks_) {
        if (track.music) Mix_FreeMusic(track.music);
    }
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
    int frames = bytes / (sampleBytes * channels);
    const int chunk = static_cast<int>(a->scratch_.size() / 2);
    int done = 0;
    while (frames > 0) {
        const int n = std::min(frames, chunk);
        a->mixer_.Mix(a->scratch_.data(), n);
        for (int i = 0; i < n; ++i) {
            const float left = a->scratch_[2 * static_cast<std::size_t>(i)];
            const float right = a->scratch_[2 * static_cast<std::size_t>(i) + 1];
            for (int c = 0; c < channels; ++c) {
                const float v = channels == 1 ? 0.5f * (left + right) : (c == 0 ? left : c == 1 ? right : 0.0f);
                const std::size_t at = static_cast<std::size_t>(done + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c);
                if (f32) {
                    float* out = reinterpret_cast<float*>(stream) + at;
                    *out = std::clamp(*out + v, -1.0f, 1.0f);
                } else {
                    std::int16_t* out = reinterpret_cast<std::int16_t*>(stream) + at;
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
    if (group == "Music") {
        music_.decibels = decibels;
        ApplyMusic();
    } else {
        sounds_.decibels = decibels;
        ApplySounds();
    }
}

void SdlMixerAudio::SetGroupLevel(std::string_view group, float level) {
    if (group == "Music") {
        music_.level = level;
        ApplyMusic();
    } else {
        sounds_.level = level;
        ApplySounds();
    }
}

void SdlMixerAudio::ApplySounds() { mixer_.SetGain(Gain(sounds_.decibels, sounds_.level)); }

void SdlMixerAudio::ApplyMusic() {
    Mix_VolumeMusic(static_cast<int>(std::lround(Gain(music_.decibels, music_.level) * MIX_MAX_VOLUME)));
}

float SdlMixerAudio::ClipLength(std::string_view clip) const {
    const AudioClip* c = bank_.Find(clip);
    return c ? c->seconds : 0.0f;
}

AudioVoice SdlMixerAudio::Play(std::string_view clip, std::string_view, const VoicePlacement& placement) {
    const AudioClip* c = bank_.Find(clip);
    if (!c || placement.gain <= 0.0f) return kNoVoice;  // unknown, or too far away to be heard
    const AudioVoice id = ++next_;
    return mixer_.Start(id, *c, placement.gain, placement.pan) ? id : kNoVoice;
}

void SdlMixerAudio::Stop(AudioVoice voice) {
    if (voice != kNoVoice) mixer_.Stop(voice);
}

SdlMixerAudio::Track* SdlMixerAudio::LoadTrack(const std::string& name) {
    if (const auto it = tracks_.find(name); it != tracks_.end()) return it->second.music ? &it->second : nullptr;
    Track& track = tracks_[name];  // a failed load is remembered, and not tried again
    MusicScore score;
    std::string error;
    if (!MusicScore::Load(name, score, error)) {
        Log::Warn(kLog, error);
        return nullptr;
    }
    track.midi = score.ToMidi();
    SDL_RWops* rw = SDL_RWFromConstMem(track.midi.data(), static_cast<int>(track.midi.size()));
    track.music = rw ? Mix_LoadMUSType_RW(rw, MUS_MID, SDL_TRUE) : nullptr;
    if (!track.music) {
        Log::Warn(kLog, "music \"" + name + "\" could not be loaded: " + Mix_GetError());
        return nullptr;
    }
    return &track;
}

void SdlMixerAudio::PlayMusic(std::string_view name) {
    if (!musicReady_) return;
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = tracks_.contains(name);
    Track* track = LoadTrack(std::string(name));
    if (!track) return;
    if (!loaded) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        Log::Info(kLog, "music \"" + std::string(name) + "\" loaded in " + std::to_string(static_cast<int>(std::lround(ms))) + " ms");
    }
    if (Mix_PlayMusic(track->music, -1) != 0) {
        Log::Warn(kLog, std::string("music \"") + std::string(name) + "\" could not start: " + Mix_GetError());
        return;
    }
    playing_ = std::string(name);
    ApplyMusic();
    Log::Info(kLog, "music \"" + playing_ + "\" plays");
}

void SdlMixerAudio::StopMusic() {
    Mix_HaltMusic();
    playing_.clear();
}

}  // namespace vd
