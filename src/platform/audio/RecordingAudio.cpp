/*
 * Answers sound requests without producing sound, keeping a record of them instead. Clip names and
 * lengths come from a bank built at rate 0, which renders no samples. Requests go to the watcher
 * if there is one, and into the lists only when keep_ is set.
 */
#include "platform/audio/RecordingAudio.h"

namespace vd {

std::shared_ptr<RecordingAudio> RecordingAudio::FromAssets(bool keep) {
    return std::make_shared<RecordingAudio>(ClipBank::FromAssets(0), keep);
}

float RecordingAudio::ClipLength(std::string_view clip) const {
    const AudioClip* c = bank_.Find(clip);
    return c ? c->seconds : 0.0f;
}

AudioVoice RecordingAudio::Play(std::string_view clip, std::string_view group, const VoicePlacement& placement) {
    if (!bank_.Find(clip)) return kNoVoice;
    // An unknown clip has returned by now, so it uses up no voice number.
    Played p{std::string(clip), std::string(group), placement, ++next_};
    if (watcher_) watcher_(p);
    if (keep_) played_.push_back(std::move(p));
    return next_;
}

void RecordingAudio::PlayMusic(std::string_view track) {
    music_ = std::string(track);
    if (keep_) musicStarted_.emplace_back(track);
    // Music tracks are not looked up in the bank, so any name is reported.
    if (watcher_) watcher_(Played{std::string(track), "Music", VoicePlacement{}, kNoVoice});
}

std::optional<float> RecordingAudio::groupVolume(const std::string& group) const {
    const auto it = volumes_.find(group);
    // No value means the group has no entry, which differs from a stored 0.
    return it == volumes_.end() ? std::nullopt : std::optional<float>(it->second);
}

std::optional<float> RecordingAudio::groupLevel(const std::string& group) const {
    const auto it = levels_.find(group);
    return it == levels_.end() ? std::nullopt : std::optional<float>(it->second);
}

}  // namespace vd
