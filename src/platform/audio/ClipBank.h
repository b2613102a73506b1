#pragma once
// The sound effects the game can play, by name: each recipe rendered once at the output's sample
// rate. The bank never changes after it is built, so the audio thread reads its samples freely.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace vd {

struct AudioClip {
    std::string name;
    std::vector<float> samples;  // mono, -1..1; empty in a bank built without samples
    float seconds = 0.0f;        // length
};

class ClipBank {
public:
    ClipBank() = default;
    // Renders every recipe at `sampleRate` (on up to four threads); 0 keeps only the names and
    // lengths (headless runs).
    ClipBank(const std::vector<SoundRecipe>& recipes, int sampleRate);
    // The recipes of assets/sounds/recipes, rendered (or only measured); each broken entry logged.
    static ClipBank FromAssets(int sampleRate);

    // The clip of that name, or null.
    const AudioClip* Find(std::string_view name) const;
    std::size_t size() const { return clips_.size(); }
    const std::vector<AudioClip>& clips() const { return clips_; }
    int sampleRate() const { return sampleRate_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<AudioClip> clips_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
    int sampleRate_ = 0;
};

}  // namespace vd
