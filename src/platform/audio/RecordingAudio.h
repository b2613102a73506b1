#pragma once
// The audio provider of runs without a sound device (the simulator, tests, a machine without
// sound): nothing is heard, but every play is known with its clip, group and placement, and the
// clips' lengths come from the same recipes the desktop synthesises. A watcher may see each
// play as it happens (the simulator's trace); keeping the plays in memory is for tests.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Audio.h"
#include "platform/audio/ClipBank.h"

namespace vd {

class RecordingAudio final : public AudioService {
public:
    struct Played {
        std::string clip;
        std::string group;
        VoicePlacement placement;
        AudioVoice voice = kNoVoice;
    };
    using Watcher = std::function<void(const Played&)>;

    // `keep`: keep every play in memory (tests); the bank gives clip names and lengths.
    explicit RecordingAudio(ClipBank bank, bool keep = true) : bank_(std::move(bank)), keep_(keep) {}
    // The shipped recipes, measured only.
    static std::shared_ptr<RecordingAudio> FromAssets(bool keep);

    void SetGroupVolume(std::string_view group, float decibels) override { volumes_[std::string(group)] = decibels; }
    void SetGroupLevel(std::string_view group, float level) override { levels_[std::string(group)] = level; }
    float ClipLength(std::string_view clip) const override;
    AudioVoice Play(std::string_view clip, std::string_view group, const VoicePlacement& placement) override;
    void Stop(AudioVoice voice) override { stopped_.push_back(voice); }
    void PlayMusic(std::string_view track) override;
    void StopMusic() override { music_.reset(); }

    void SetWatcher(Watcher watcher) { watcher_ = std::move(watcher); }

    const std::vector<Played>& played() const { return played_; }
    const std::vector<AudioVoice>& stopped() const { return stopped_; }
    void Clear() {
        played_.clear();
        stopped_.clear();
    }
    // The track playing now (none when stopped), and every track started, in order.
    const std::optional<std::string>& music() const { return music_; }
    const std::vector<std::string>& musicStarted() const { return musicStarted_; }
    // The last value set for a group (none before any).
    std::optional<float> groupVolume(const std::string& group) const;
    std::optional<float> groupLevel(const std::string& group) const;

private:
    ClipBank bank_;
    bool keep_;
    Watcher watcher_;
    AudioVoice next_ = kNoVoice;
    std::vector<Played> played_;
    std::vector<AudioVoice> stopped_;
    std::optional<std::string> music_;
    std::vector<std::string> musicStarted_;
    std::map<std::string, float> volumes_, levels_;
};

}  // namespace vd
