/*
 * Turns the JSON sound recipes into checked SoundRecipe values ready for rendering. LoadAll goes
 * through the folder's .json files in sorted order and hands each parsed document to Read. Read
 * passes a clip through ReadClip and ReadLayer, then puts out either the clip itself or the
 * variants Vary makes from it. Problems become lines in the caller's error list, and a failing
 * clip is dropped while the others go on. Offsets and noise seeds are hashes of clip names, so
 * unchanged files give the same clips on every run, and renaming a clip changes its noise.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/ContentFieldReader.h"
#include "core/Resources.h"

namespace vd {
namespace {

constexpr int kMaxVariants = 16;
constexpr float kMaxClipLength = 4.0f;  // seconds: effects are short
constexpr float kMinAttack = 0.001f;    // seconds: a faster rise clicks
constexpr float kMaxFrequency = 20000.0f;

// FNV-1a with the salt mixed into its starting value, so one text gives unrelated numbers for
// different salts. Zero is replaced by 1 because the result also seeds the xorshift noise, which
// would stay at zero for good.
std::uint32_t Hash(const std::string& text, std::uint32_t salt) {
    std::uint32_t h = 2166136261u ^ salt;
    for (const char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h ? h : 1u;
}

// A value in [-1, 1] fixed by the clip's name and variant.
float Offset(const std::string& name, int variant, std::uint32_t salt) {
    const std::uint32_t h = Hash(name + "#" + std::to_string(variant), salt);
    // The remainder 0..20000 maps onto -1..1 in steps of 0.0001: a remainder of 15000 gives 1.5 -
    // 1 = 0.5.
    return static_cast<float>(h % 20001u) / 10000.0f - 1.0f;
}

// Leaves `wave` untouched when the text matches no name.
bool ReadWave(const std::string& text, SoundLayer::Wave& wave) {
    static const std::pair<const char*, SoundLayer::Wave> kWaves[] = {
        {"sine", SoundLayer::Wave::Sine},     {"triangle", SoundLayer::Wave::Triangle},
        {"square", SoundLayer::Wave::Square}, {"saw", SoundLayer::Wave::Saw},
        {"noise", SoundLayer::Wave::Noise},
    };
    for (const auto& [name, value] : kWaves) {
        if (text == name) {
            wave = value;
            return true;
        }
    }
    return false;
}

// Reads one layer into `layer`; false (with a line naming the layer and the field or rule) when
// a field is of the wrong kind or a value breaks a rule.
bool ReadLayer(const nlohmann::json& node, ContentFieldReader& f, SoundLayer& layer) {
    if (!node.is_object()) return f.Fail("a layer must be an object");
    std::string wave = "sine";
    bool ok = f.Text("wave", wave);
    if (ok && !ReadWave(wave, layer.wave)) return f.Fail("unknown wave \"" + wave + "\" (sine, triangle, square, saw, noise)");
    const std::pair<const char*, float*> numbers[] = {
        {"start", &layer.start},         {"length", &layer.length},       {"gain", &layer.gain},
        {"freq", &layer.freq},           {"freqEnd", &layer.freqEnd},     {"attack", &layer.attack},
        {"hold", &layer.hold},           {"decay", &layer.decay},         {"lowpass", &layer.lowpass},
        {"lowpassEnd", &layer.lowpassEnd}, {"highpass", &layer.highpass}, {"resonance", &layer.resonance},
        {"fmRatio", &layer.fmRatio},     {"fmIndex", &layer.fmIndex},     {"vibratoRate", &layer.vibratoRate},
        {"vibratoDepth", &layer.vibratoDepth},
    };
    // The read stands left of the && so that the remaining fields are still checked after one has
    // failed.
    for (const auto& [key, value] : numbers) ok = f.Real(key, *value) && ok;
    if (!ok) return false;
    if (layer.start < 0.0f || layer.length < 0.0f || layer.hold < 0.0f || layer.decay < 0.0f) {
        return f.Fail("start, length, hold and decay must be >= 0");
    }
    if (layer.attack < kMinAttack) return f.Fail("attack must be at least 0.001 s (a faster rise clicks)");
    if (layer.gain < 0.0f) return f.Fail("gain must be >= 0");
    // freq must be above zero because the renderer divides by it to get the sweep's step; freqEnd
    // may be 0, which means no sweep.
    if (layer.freq <= 0.0f || layer.freq > kMaxFrequency || layer.freqEnd < 0.0f || layer.freqEnd > kMaxFrequency) {
        return f.Fail("freq must be in (0, 20000] Hz and freqEnd in [0, 20000] Hz");
    }
    if (layer.lowpass < 0.0f || layer.lowpassEnd < 0.0f || layer.highpass < 0.0f) return f.Fail("filter cutoffs must be >= 0");
    // The filters divide by the resonance.
    if (layer.resonance <= 0.0f) return f.Fail("resonance must be > 0");
    if (layer.fmRatio < 0.0f || layer.fmIndex < 0.0f || layer.vibratoRate < 0.0f || layer.vibratoDepth < 0.0f) {
        return f.Fail("fmRatio, fmIndex, vibratoRate and vibratoDepth must be >= 0");
    }
    return true;
}

// Fills `recipe` as it goes, so after a false return it may hold some of the layers and the caller
// must throw it away.
bool ReadClip(const std::string& name, const nlohmann::json& node, const std::string& where, SoundRecipe& recipe,
              std::vector<std::string>& errors) {
    ContentFieldReader f(node, where, errors);
    if (!node.is_object()) return f.Fail("a clip must be an object");
    recipe.name = name;
    bool ok = f.Real("length", recipe.length);
    ok = f.Real("peak", recipe.peak) && ok;
    if (!(f.Real("drive", recipe.drive) && ok)) return false;
    if (recipe.length <= 0.0f || recipe.length > kMaxClipLength) return f.Fail("length must be in (0, 4] seconds");
    if (recipe.peak <= 0.0f || recipe.peak > 1.0f) return f.Fail("peak must be in (0, 1]");
    if (recipe.drive < 0.0f) return f.Fail("drive must be >= 0");
    const auto layers = node.find("layers");
    if (layers == node.end() || !layers->is_array() || layers->empty()) return f.Fail("needs a non-empty \"layers\" list");
    std::uint32_t index = 0;
    for (const auto& l : *layers) {
        SoundLayer layer;
        ContentFieldReader lf(l, where + ": layer " + std::to_string(index), errors);
        if (!ReadLayer(l, lf, layer)) return false;
        // The layer's position salts the seed, so two noise layers of one clip differ. The salt
        // counts from 1 while the error text above counts from 0. Reordering layers changes their
        // noise.
        layer.seed = Hash(name, ++index);
        recipe.layers.push_back(layer);
    }
    return true;
}

// The same recipe a little higher or lower, longer or shorter, louder or softer.
SoundRecipe Vary(const SoundRecipe& base, int variant, float pitch, float length, float gain) {
    // Attack stays as read: scaling it down could take it below kMinAttack. Filter cutoffs, FM and
    // vibrato are also kept from the base.
    SoundRecipe v = base;
    v.name = base.name + "_" + std::to_string(variant);
    // Salts 1, 2 and 3 make the three offsets independent of each other. With pitch 0.1 and an
    // offset of 0.5, p is 1.05 and 440 Hz becomes 462 Hz.
    const float p = 1.0f + pitch * Offset(base.name, variant, 1u);
    const float s = 1.0f + length * Offset(base.name, variant, 2u);
    const float g = 1.0f + gain * Offset(base.name, variant, 3u);
    v.length = base.length * s;
    std::uint32_t index = 0;
    for (SoundLayer& l : v.layers) {
        l.freq = std::min(l.freq * p, kMaxFrequency);
        // A freqEnd of 0 stays 0, so a layer without a sweep doesn't gain one.
        l.freqEnd = std::min(l.freqEnd * p, kMaxFrequency);
        // All times but the attack stretch by the same factor as the clip, which keeps the layers
        // in step with each other.
        l.start *= s;
        l.length *= s;
        l.hold *= s;
        l.decay *= s;
        l.gain *= g;
        // Seeded from the variant's own name, so each variant has different noise even when "vary"
        // is absent.
        l.seed = Hash(v.name, ++index);
    }
    return v;
}

}  // namespace

std::vector<SoundRecipe> SoundRecipeBook::Read(const nlohmann::json& doc, const std::string& file,
                                               std::vector<std::string>& errors) {
    std::vector<SoundRecipe> out;
    const auto clips = doc.is_object() ? doc.find("clips") : doc.end();
    if (!doc.is_object() || clips == doc.end() || !clips->is_object()) {
        errors.push_back(file + ": needs a \"clips\" object");
        return out;
    }
    // nlohmann::json keeps object keys sorted, so clips come out in name order, not in the order
    // written in the file.
    for (const auto& [name, node] : clips->items()) {
        SoundRecipe recipe;
        const std::string where = file + ": " + name;
        if (!ReadClip(name, node, where, recipe, errors)) continue;
        ContentFieldReader f(node, where, errors);
        std::int32_t variants = 0;
        if (!f.Whole("variants", variants, 0, kMaxVariants)) continue;
        // Without variants the clip keeps its plain name. With them only the numbered clips are
        // put out, so "variants": 1 gives just "<name>_1".
        if (variants == 0) {
            out.push_back(std::move(recipe));
            continue;
        }
        // A static object, because `vary` below is a reference and needs something that outlives
        // the expression when the key is absent.
        static const nlohmann::json kNoVariety = nlohmann::json::object();
        const auto varyIt = node.find("vary");
        const nlohmann::json& vary = varyIt != node.end() ? *varyIt : kNoVariety;
        if (!vary.is_object()) {
            f.Fail("\"vary\" is not an object of pitch, length and gain");
            continue;
        }
        ContentFieldReader vf(vary, where + ": vary", errors);
        float pitch = 0.0f, length = 0.0f, gain = 0.0f;
        bool ok = vf.Real("pitch", pitch);
        ok = vf.Real("length", length) && ok;
        if (!(vf.Real("gain", gain) && ok)) continue;
        // Staying below 1 keeps the multipliers positive: 0.9 with an offset of -1 still leaves
        // 0.1, so no length or frequency reaches zero or turns negative.
        if (pitch < 0.0f || pitch >= 1.0f || length < 0.0f || length >= 1.0f || gain < 0.0f || gain >= 1.0f) {
            f.Fail("vary pitch, length and gain must be in [0, 1)");
            continue;
        }
        for (int i = 1; i <= variants; ++i) {
            SoundRecipe v = Vary(recipe, i, pitch, length, gain);
            // Varying can push a clip past the limit: 3.9 s stretched by 1.1 is 4.29 s and is cut
            // to 4. The layers keep their stretched times, and the renderer stops them at the
            // clip's end.
            if (v.length > kMaxClipLength) v.length = kMaxClipLength;
            out.push_back(std::move(v));
        }
    }
    return out;
}

std::vector<SoundRecipe> SoundRecipeBook::LoadAll(std::vector<std::string>& errors) {
    std::vector<SoundRecipe> out;
    const std::filesystem::path folder = Resources::AssetsDir() / kFolder;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error_code overload a folder that can't be opened gives an empty loop and sets
    // `ec`, rather than throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec) {
        errors.push_back(folder.string() + ": " + ec.message());
        return out;
    }
    // Directory order is unspecified; sorting makes the result the same on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string name = std::string(kFolder) + "/" + path.filename().string();
        auto doc = Resources::LoadJson(name);
        if (!doc) {
            errors.push_back(name + ": unreadable or not JSON");
            continue;
        }
        auto clips = Read(*doc, name, errors);
        for (auto& c : clips) out.push_back(std::move(c));
    }
    return out;
}

}  // namespace vd
