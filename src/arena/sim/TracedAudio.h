#pragma once
// An audio service that hands every clip and music track the game plays to the match trace,
// then forwards everything to the service it wraps.

#include <memory>

#include "core/Audio.h"

namespace vd {

class MatchTraceWriter;

class TracedAudio final : public AudioService {
public:
    // `inner` may be null (plays are then only traced); `trace` must outlive this service.
    TracedAudio(std::shared_ptr<AudioService> inner, MatchTraceWriter& trace) : inner_(std::move(inner)), trace_(&trace) {}

    void SetGroupVolume(std::string_view group, float decibels) override;
    void SetGroupLevel(std::string_view group, float level) override;
    float ClipLength(std::string_view clip) const override;
    AudioVoice Play(std::string_view clip, std::string_view group, const VoicePlacement& placement) override;
    void Stop(AudioVoice voice) override;
    void PlayMusic(std::string_view track) override;
    void StopMusic() override;

    const std::shared_ptr<AudioService>& inner() const { return inner_; }

private:
    std::shared_ptr<AudioService> inner_;
    MatchTraceWriter* trace_;
};

}  // namespace vd
