#pragma once
// Audio: a mixer with two exposed volume parameters ("Sounds", "Music") and a slider level for
// each, short voices playing named clips (placed by the game: a gain and a left/right pan worked
// out from the listener, plus the world position they come from), and one looping music track.
// Providers: the SDL mixer (desktop window), a recording provider (headless), SilentAudio.

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

namespace vd {

using AudioVoice = std::uint32_t;  // one playing clip; kNoVoice is none
inline constexpr AudioVoice kNoVoice = 0;

// Where a voice sounds from.
struct VoicePlacement {
    float gain = 1.0f;  // 0..1, after the distance attenuation
    float pan = 0.0f;   // -1 left .. 0 centre .. 1 right
    std::optional<glm::vec3> position;  // world units; none for sounds of the menus
};

class AudioService {
public:
    virtual ~AudioService() = default;
    // Sets an exposed mixer parameter ("Sounds" or "Music") in decibels (-80 is silence).
    virtual void SetGroupVolume(std::string_view group, float decibels) = 0;
    // Sets the player's volume slider of a group, 0..1 (applied on top of the parameter).
    virtual void SetGroupLevel(std::string_view group, float level) = 0;
    // Length of a clip in seconds; 0 for an unknown clip.
    virtual float ClipLength(std::string_view clip) const = 0;
    // Plays a clip once in a group. kNoVoice when nothing plays (unknown clip, no device).
    virtual AudioVoice Play(std::string_view clip, std::string_view group, const VoicePlacement& placement) = 0;
    // Stops a voice at once (nothing for a voice that has ended).
    virtual void Stop(AudioVoice voice) = 0;
    // Plays a music track in a loop from its start, replacing the one playing.
    virtual void PlayMusic(std::string_view track) = 0;
    virtual void StopMusic() = 0;
};

class SilentAudio final : public AudioService {
public:
    void SetGroupVolume(std::string_view, float) override {}
    void SetGroupLevel(std::string_view, float) override {}
    float ClipLength(std::string_view) const override { return 0.0f; }
    AudioVoice Play(std::string_view, std::string_view, const VoicePlacement&) override { return kNoVoice; }
    void Stop(AudioVoice) override {}
    void PlayMusic(std::string_view) override {}
    void StopMusic() override {}
};

}  // namespace vd
