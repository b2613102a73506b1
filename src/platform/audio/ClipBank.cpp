#include "platform/audio/ClipBank.h"

#include "core/Log.h"
#include "platform/audio/Synthesizer.h"

namespace vd {

ClipBank::ClipBank(const std::vector<SoundRecipe>& recipes, int sampleRate) : sampleRate_(sampleRate) {
    clips_.reserve(recipes.size());
    for (const SoundRecipe& r : recipes) {
        if (index_.contains(r.name)) {
            Log::Warn("audio", "clip \"" + r.name + "\" is defined twice; the first recipe stays");
            continue;
        }
        AudioClip clip;
        clip.name = r.name;
        clip.seconds = r.length;
        if (sampleRate > 0) clip.samples = Synthesizer::Render(r, sampleRate);
        index_.emplace(clip.name, clips_.size());
        clips_.push_back(std::move(clip));
    }
}

ClipBank ClipBank::FromAssets(int sampleRate) {
    std::vector<std::string> errors;
    const auto recipes = SoundRecipeBook::LoadAll(errors);
    for (const auto& e : errors) Log::Warn("audio", e);
    return ClipBank(recipes, sampleRate);
}

const AudioClip* ClipBank::Find(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &clips_[it->second];
}

}  // namespace vd
