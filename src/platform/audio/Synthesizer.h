#pragma once
// Renders a sound recipe into mono samples at a sample rate: our own small synthesiser
// (oscillators, noise, envelopes, pitch sweeps, FM, biquad filters), run once per clip when the
// game starts.

#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace vd {

class Synthesizer {
public:
    static constexpr float kFadeInSeconds = 0.001f;   // the start rises over this, so a clip never clicks
    static constexpr float kFadeOutSeconds = 0.004f;  // and its end falls over this

    // Mono samples in [-peak, peak]; ceil(length x rate) of them. Deterministic for a recipe.
    static std::vector<float> Render(const SoundRecipe& recipe, int sampleRate);
};

}  // namespace vd
