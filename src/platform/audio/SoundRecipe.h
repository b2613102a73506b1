#pragma once
// How a sound effect is made, read from the recipes in assets/sounds/recipes/*.json. A clip is
// a sum of layers; each layer is an oscillator or noise with a pitch sweep, an envelope
// (attack, hold, exponential decay), optional frequency modulation, vibrato and two filters
// (low-pass, swept, and high-pass). The clip is then driven (soft clipping), normalised to its
// peak and faded at both ends so it never clicks.
//
// A recipe with "variants": N gives N clips named "<name>_1" .. "<name>_N", each with its own
// noise and a small pitch, length and gain offset within "vary", so lists never sound alike.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vd {

struct SoundLayer {
    enum class Wave { Sine, Triangle, Square, Saw, Noise };

    Wave wave = Wave::Sine;
    float start = 0.0f;      // seconds after the clip starts, >= 0
    float length = 0.0f;     // seconds; 0: to the end of the clip
    float gain = 1.0f;       // linear, before normalisation
    float freq = 440.0f;     // Hz at the layer's start (oscillators; noise ignores it)
    float freqEnd = 0.0f;    // Hz at the layer's end; 0: no sweep
    float attack = 0.002f;   // seconds of linear rise, > 0 (at least a millisecond: no click)
    float hold = 0.0f;       // seconds at full level after the attack
    float decay = 0.0f;      // seconds to fall to -60 dB after the hold; 0: the rest of the layer
    float lowpass = 0.0f;    // Hz cutoff at the start; 0: none
    float lowpassEnd = 0.0f; // Hz cutoff at the end; 0: no sweep
    float highpass = 0.0f;   // Hz cutoff; 0: none
    float resonance = 0.707f;  // Q of the filters, > 0
    float fmRatio = 0.0f;    // modulator frequency / carrier frequency; 0: no modulation
    float fmIndex = 0.0f;    // modulation depth in radians, fading with the envelope
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // fraction of the frequency
    std::uint32_t seed = 1;  // noise seed (set per clip and layer when read)
};

struct SoundRecipe {
    std::string name;
    float length = 0.1f;  // seconds, > 0
    float peak = 0.8f;    // the clip is normalised to this peak, 0..1
    float drive = 0.0f;   // soft clipping amount; 0: clean
    std::vector<SoundLayer> layers;
};

class SoundRecipeBook {
public:
    static constexpr const char* kFolder = "sounds/recipes";  // under the assets folder

    // Every recipe of every file in the folder, variants expanded, in file and entry order.
    // `errors` gets one line per entry that breaks a rule ("file: clip: rule"); that entry is left out.
    static std::vector<SoundRecipe> LoadAll(std::vector<std::string>& errors);
    // The recipes of one document {"clips": {name: recipe}}; `file` names it in errors.
    static std::vector<SoundRecipe> Read(const nlohmann::json& doc, const std::string& file,
                                         std::vector<std::string>& errors);
};

}  // namespace vd
