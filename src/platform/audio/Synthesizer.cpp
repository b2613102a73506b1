/*
 * Renders a recipe by adding its layers into one buffer and then shaping the sum. For each layer
 * RenderLayer makes a raw sample from Oscillator or Noise, passes it through the low-pass and then
 * the high-pass Biquad, and multiplies it by the Envelope. Render then applies drive, the end
 * fades and normalisation, in that order. Phases, filter history and noise state are local to a
 * layer's rendering, so layers don't affect each other before they are summed; just the constant
 * sine table is shared.
 */
#include "platform/audio/Synthesizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kDecayLog = 6.9077554f;   // ln(1000): the envelope reaches -60 dB at the decay's end
constexpr int kFilterUpdate = 16;         // samples between recomputed filter coefficients
constexpr float kNyquistShare = 0.45f;    // filter cutoffs stay below this share of the rate

// One second-order filter section (the usual audio biquad forms).
class Biquad {
public:
    void LowPass(float cutoff, float q, float rate) { Set(cutoff, q, rate, true); }
    void HighPass(float cutoff, float q, float rate) { Set(cutoff, q, rate, false); }
    float Process(float x) {
        // Uses the last two inputs and outputs. Setting new coefficients leaves this history
        // alone, so a cutoff can move in the middle of a sound without restarting the filter.
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    void Set(float cutoff, float q, float rate, bool low) {
        // At 48000 Hz the cutoff is held to 10..21600 Hz. That keeps w between 0 and pi, where the
        // sine is positive, so for a positive q a0 stays above 1 and the divisions below are
        // sound.
        cutoff = std::clamp(cutoff, 10.0f, kNyquistShare * rate);
        const float w = kTwoPi * cutoff / rate;
        const float cw = std::cos(w);
        const float alpha = std::sin(w) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        if (low) {
            b0_ = (1.0f - cw) * 0.5f / a0;
            b1_ = (1.0f - cw) / a0;
        } else {
            b0_ = (1.0f + cw) * 0.5f / a0;
            b1_ = -(1.0f + cw) / a0;
        }
        b2_ = b0_;
        a1_ = -2.0f * cw / a0;
        a2_ = (1.0f - alpha) / a0;
    }
    // Until coefficients are set the section passes its input through unchanged.
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// xorshift32: white noise in [-1, 1].
float Noise(std::uint32_t& state) {
    // The state must not be zero, or it stays zero and the output sticks at -1.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

// A sine from a table of one period (linear interpolation: the error stays far below hearing).
class SineTable {
public:
    static constexpr int kSize = 4096;
    // Fills one entry more than kSize, so the last interval has a right-hand neighbour to
    // interpolate towards.
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table_[static_cast<std::size_t>(i)] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
    }
    float operator()(float phase) const {  // phase in [0, 1)
        const float x = phase * kSize;
        // Wrap can round a tiny negative phase up to exactly 1. Then x is 4096, and the limit
        // gives i = 4095 and f = 1, which reads the last entry and not beyond it.
        const auto i = std::min(static_cast<std::size_t>(x), static_cast<std::size_t>(kSize - 1));
        const float f = x - static_cast<float>(i);
        return table_[i] + f * (table_[i + 1] - table_[i]);
    }

private:
    std::array<float, kSize + 1> table_{};
};

// Built on the first call and shared from then on.
const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// Keeps the fractional part, for negative phases too: -0.25 becomes 0.75.
float Wrap(float phase) { return phase - std::floor(phase); }

float Oscillator(SoundLayer::Wave wave, float phase) {  // phase in [0, 1)
    switch (wave) {
        case SoundLayer::Wave::Sine: return Sine()(phase);
        // Runs from -1 at phase 0 up to 1 at 0.5 and back down.
        case SoundLayer::Wave::Triangle: return 1.0f - 4.0f * std::abs(phase - 0.5f);
        case SoundLayer::Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case SoundLayer::Wave::Saw: return 2.0f * phase - 1.0f;
        // RenderLayer draws noise from its own state and doesn't come here for it.
        case SoundLayer::Wave::Noise: return 0.0f;
    }
    return 0.0f;
}

// Attack (linear), hold, then an exponential fall reaching -60 dB at the decay's end; one
// multiplication per sample.
class Envelope {
public:
    // The attack lasts at least one sample because Next divides by it: 0.002 s at 48000 Hz is 96
    // samples. holdEnd_ is computed from attack_, so attack_ must stay declared before it.
    Envelope(const SoundLayer& l, float layerLength, float rate)
        : attack_(std::max<std::size_t>(1, static_cast<std::size_t>(l.attack * rate))),
          holdEnd_(attack_ + static_cast<std::size_t>(l.hold * rate)) {
        // A decay of 0 takes what the layer has left: 0.5 s with 0.002 s attack and 0.1 s hold
        // leaves 0.398 s. When nothing is left, the attack's length is used instead.
        const float decay = l.decay > 0.0f ? l.decay : std::max(layerLength - l.attack - l.hold, l.attack);
        const auto decaySamples = std::max<std::size_t>(1, static_cast<std::size_t>(decay * rate));
        end_ = holdEnd_ + decaySamples;
        fall_ = std::exp(-kDecayLog / static_cast<float>(decaySamples));
    }
    // Must be called once per sample, in order. The first value is 0, sample 48 of a 96-sample
    // attack is 0.5, and the first decay sample is still at full level.
    float Next() {
        float v;
        if (i_ < attack_) v = static_cast<float>(i_) / static_cast<float>(attack_);
        else if (i_ < holdEnd_) v = 1.0f;
        else if (i_ < end_) {
            v = level_;
            level_ *= fall_;
        } else v = 0.0f;
        ++i_;
        return v;
    }

private:
    std::size_t attack_, holdEnd_, end_ = 0;
    float fall_ = 1.0f;
    float level_ = 1.0f;
    std::size_t i_ = 0;
};

void RenderLayer(const SoundLayer& l, float clipLength, int rate, std::vector<float>& out) {
    const auto first = static_cast<std::size_t>(std::lround(l.start * static_cast<float>(rate)));
    if (first >= out.size()) return;
    const float layerLength = l.length > 0.0f ? std::min(l.length, clipLength - l.start) : clipLength - l.start;
    const float fr = static_cast<float>(rate);
    // Rounding the start and the length separately could reach past the buffer, hence the first
    // limit.
    const std::size_t count = std::min(out.size() - first, static_cast<std::size_t>(std::ceil(layerLength * fr)));
    // A start that rounds to just inside the buffer may still lie slightly after the clip's end;
    // the small negative length then rounds up to 0 and ends here.
    if (count == 0) return;
    const float sweepEnd = l.freqEnd > 0.0f ? l.freqEnd : l.freq;
    const float cutEnd = l.lowpassEnd > 0.0f ? l.lowpassEnd : l.lowpass;
    // Exponential sweeps (even in pitch) as one multiplication per sample.
    const float sweepStep = std::pow(sweepEnd / l.freq, 1.0f / static_cast<float>(count));
    // This step covers 16 samples, not one. From 8000 to 1000 Hz over 1600 samples there are 100
    // updates, each multiplying the cutoff by about 0.979. Without a low-pass the division by zero
    // is avoided.
    const float cutStep = l.lowpass > 0.0f ? std::pow(cutEnd / l.lowpass, static_cast<float>(kFilterUpdate) / static_cast<float>(count)) : 1.0f;
    Biquad low, high;
    if (l.highpass > 0.0f) high.HighPass(l.highpass, l.resonance, fr);
    Envelope envelope(l, layerLength, fr);
    std::uint32_t noise = l.seed;
    float phase = 0.0f, modPhase = 0.0f, vibratoPhase = 0.0f;
    float f = l.freq;
    float cut = l.lowpass;
    const float vibratoStep = l.vibratoRate / fr;
    for (std::size_t i = 0; i < count; ++i) {
        // A fixed cutoff is set just once, at the first sample.
        if (l.lowpass > 0.0f && (i == 0 || (cutStep != 1.0f && i % kFilterUpdate == 0))) {
            low.LowPass(cut, l.resonance, fr);
            cut *= cutStep;
        }
        const float env = envelope.Next();
        float s;
        if (l.wave == SoundLayer::Wave::Noise) {
            s = Noise(noise);
        } else {
            // `f` carries the sweep alone; vibrato bends this copy, so its swings don't build up
            // in the pitch.
            float fi = f;
            if (l.vibratoDepth > 0.0f) {
                fi *= 1.0f + l.vibratoDepth * Sine()(vibratoPhase);
                vibratoPhase = Wrap(vibratoPhase + vibratoStep);
            }
            float p = phase;
            if (l.fmRatio > 0.0f) {
                // fmIndex is in radians and phases are in turns, hence the division: an index of
                // 3.14 shifts the phase by up to half a turn at full envelope. The shift isn't
                // kept in `phase`.
                p = Wrap(p + l.fmIndex * env * Sine()(modPhase) / kTwoPi);
                // Follows the bent frequency, so the ratio to the carrier holds through sweeps and
                // vibrato.
                modPhase = Wrap(modPhase + fi * l.fmRatio / fr);
            }
            s = Oscillator(l.wave, p);
            // Adding up the phase, rather than computing it from time, keeps the wave unbroken
            // while the frequency changes.
            phase = Wrap(phase + fi / fr);
            f *= sweepStep;
        }
        if (l.lowpass > 0.0f) s = low.Process(s);
        if (l.highpass > 0.0f) s = high.Process(s);
        out[first + i] += l.gain * env * s;
    }
}

}  // namespace

std::vector<float> Synthesizer::Render(const SoundRecipe& recipe, int sampleRate) {
    const auto frames = static_cast<std::size_t>(std::ceil(recipe.length * static_cast<float>(sampleRate)));
    std::vector<float> out(frames, 0.0f);
    if (frames == 0) return out;
    for (const SoundLayer& l : recipe.layers) RenderLayer(l, recipe.length, sampleRate, out);
    if (recipe.drive > 0.0f) {
        // Dividing by this keeps an input of 1 at 1 while quieter samples rise: with drive 1, 0.5
        // becomes about 0.79.
        const float norm = std::tanh(1.0f + recipe.drive);
        for (float& s : out) s = std::tanh((1.0f + recipe.drive) * s) / norm;
    }
    // Fade both ends first, then normalise, so the clip's loudest sample is exactly its peak.
    const auto rate = static_cast<float>(sampleRate);
    // At 48000 Hz the fades take 48 and 192 samples. Half the clip is the most either may take, so
    // they don't overlap, and the minimum of 1 avoids dividing by zero.
    const auto fadeIn = std::max<std::size_t>(1, std::min(frames / 2, static_cast<std::size_t>(kFadeInSeconds * rate)));
    const auto fadeOut = std::max<std::size_t>(1, std::min(frames / 2, static_cast<std::size_t>(kFadeOutSeconds * rate)));
    for (std::size_t i = 0; i < frames; ++i) {
        if (i < fadeIn) out[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
        if (frames - 1 - i < fadeOut) out[i] *= static_cast<float>(frames - 1 - i) / static_cast<float>(fadeOut);
    }
    float peak = 0.0f;
    for (const float s : out) peak = std::max(peak, std::abs(s));
    // A silent clip has no peak to scale to and stays silent.
    const float scale = peak > 0.0f ? recipe.peak / peak : 0.0f;
    for (float& s : out) s *= scale;
    return out;
}

}  // namespace vd
