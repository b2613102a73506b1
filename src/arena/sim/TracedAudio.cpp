/*
 * Notes in the trace what starts to play and passes each call on; volume, level and stop calls
 * leave no note.
 */
#include "arena/sim/TracedAudio.h"

#include "arena/sim/MatchTraceWriter.h"

namespace vd {

void TracedAudio::SetGroupVolume(std::string_view group, float decibels) {
    if (inner_) inner_->SetGroupVolume(group, decibels);
}
void TracedAudio::SetGroupLevel(std::string_view group, float level) {
    if (inner_) inner_->SetGroupLevel(group, level);
}
// With no service wrapped, every clip has length zero.
float TracedAudio::ClipLength(std::string_view clip) const { return inner_ ? inner_->ClipLength(clip) : 0.0f; }

// The note is made first, so it stands even when no voice comes back.
AudioVoice TracedAudio::Play(std::string_view clip, std::string_view group, const VoicePlacement& placement) {
    trace_->SoundPlayed(clip, placement.position);
    return inner_ ? inner_->Play(clip, group, placement) : kNoVoice;
}

void TracedAudio::Stop(AudioVoice voice) {
    if (inner_) inner_->Stop(voice);
}

void TracedAudio::PlayMusic(std::string_view track) {
    // Music has no place in the world, hence no position.
    trace_->SoundPlayed(track, std::nullopt);
    if (inner_) inner_->PlayMusic(track);
}

void TracedAudio::StopMusic() {
    if (inner_) inner_->StopMusic();
}

}  // namespace vd
