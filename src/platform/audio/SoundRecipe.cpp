#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/Resources.h"

namespace vd {
namespace {

constexpr int kMaxVariants = 16;
constexpr float kMaxClipLength = 4.0f;  // seconds: effects are short
constexpr float kMinAttack = 0.001f;    // seconds: a faster rise clicks
constexpr float kMaxFrequency = 20000.0f;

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
    return static_cast<float>(h % 20001u) / 10000.0f - 1.0f;
}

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

float Number(const nlohmann::json& node, const char* key, float fallback) {
    const auto it = node.find(key);
    return it != node.end() && it->is_number() ? it->get<float>() : fallback;
}

// Reads one layer; an empty text when it is sound, else the rule it breaks.
std::string ReadLayer(const nlohmann::json& node, SoundLayer& layer) {
    if (!node.is_object()) return "a layer must be an object";
    const std::string wave = node.value("wave", std::string("sine"));
    if (!ReadWave(wave, layer.wave)) return "unknown wave \"" + wave + "\" (sine, triangle, square, saw, noise)";
    layer.start = Number(node, "start", layer.start);
    layer.length = Number(node, "length", layer.length);
    layer.gain = Number(node, "gain", layer.gain);
    layer.freq = Number(node, "freq", layer.freq);
    layer.freqEnd = Number(node, "freqEnd", layer.freqEnd);
    layer.attack = Number(node, "attack", layer.attack);
    layer.hold = Number(node, "hold", layer.hold);
    layer.decay = Number(node, "decay", layer.decay);
    layer.lowpass = Number(node, "lowpass", layer.lowpass);
    layer.lowpassEnd = Number(node, "lowpassEnd", layer.lowpassEnd);
    layer.highpass = Number(node, "highpass", layer.highpass);
    layer.resonance = Number(node, "resonance", layer.resonance);
    layer.fmRatio = Number(node, "fmRatio", layer.fmRatio);
    layer.fmIndex = Number(node, "fmIndex", layer.fmIndex);
    layer.vibratoRate = Number(node, "vibratoRate", layer.vibratoRate);
    layer.vibratoDepth = Number(node, "vibratoDepth", layer.vibratoDepth);
    if (layer.start < 0.0f || layer.length < 0.0f || layer.hold < 0.0f || layer.decay < 0.0f) {
        return "start, length, hold and decay must be >= 0";
    }
    if (layer.attack < kMinAttack) return "attack must be at least 0.001 s (a faster rise clicks)";
    if (layer.gain < 0.0f) return "gain must be >= 0";
    if (layer.freq <= 0.0f || layer.freq > kMaxFrequency || layer.freqEnd < 0.0f || layer.freqEnd > kMaxFrequency) {
        return "freq must be in (0, 20000] Hz and freqEnd in [0, 20000] Hz";
    }
    if (layer.lowpass < 0.0f || layer.lowpassEnd < 0.0f || layer.highpass < 0.0f) return "filter cutoffs must be >= 0";
    if (layer.resonance <= 0.0f) return "resonance must be > 0";
    if (layer.fmRatio < 0.0f || layer.fmIndex < 0.0f || layer.vibratoRate < 0.0f || layer.vibratoDepth < 0.0f) {
        return "fmRatio, fmIndex, vibratoRate and vibratoDepth must be >= 0";
    }
    return {};
}

std::string ReadClip(const std::string& name, const nlohmann::json& node, SoundRecipe& recipe) {
    if (!node.is_object()) return "a clip must be an object";
    recipe.name = name;
    recipe.length = Number(node, "length", recipe.length);
    recipe.peak = Number(node, "peak", recipe.peak);
    recipe.drive = Number(node, "drive", recipe.drive);
    if (recipe.length <= 0.0f || recipe.length > kMaxClipLength) return "length must be in (0, 4] seconds";
    if (recipe.peak <= 0.0f || recipe.peak > 1.0f) return "peak must be in (0, 1]";
    if (recipe.drive < 0.0f) return "drive must be >= 0";
    const auto layers = node.find("layers");
    if (layers == node.end() || !layers->is_array() || layers->empty()) return "needs a non-empty \"layers\" list";
    std::uint32_t index = 0;
    for (const auto& l : *layers) {
        SoundLayer layer;
        if (auto error = ReadLayer(l, layer); !error.empty()) return "layer " + std::to_string(index) + ": " + error;
        layer.seed = Hash(name, ++index);
        recipe.layers.push_back(layer);
    }
    return {};
}

// The same recipe a little higher or lower, longer or shorter, louder or softer.
SoundRecipe Vary(const SoundRecipe& base, int variant, float pitch, float length, float gain) {
    SoundRecipe v = base;
    v.name = base.name + "_" + std::to_string(variant);
    const float p = 1.0f + pitch * Offset(base.name, variant, 1u);
    const float s = 1.0f + length * Offset(base.name, variant, 2u);
    const float g = 1.0f + gain * Offset(base.name, variant, 3u);
    v.length = base.length * s;
    std::uint32_t index = 0;
    for (SoundLayer& l : v.layers) {
        l.freq = std::min(l.freq * p, kMaxFrequency);
        l.freqEnd = std::min(l.freqEnd * p, kMaxFrequency);
        l.start *= s;
        l.length *= s;
        l.hold *= s;
        l.decay *= s;
        l.gain *= g;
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
    for (const auto& [name, node] : clips->items()) {
        SoundRecipe recipe;
        if (auto error = ReadClip(name, node, recipe); !error.empty()) {
            errors.push_back(file + ": " + name + ": " + error);
            continue;
        }
        const int variants = node.value("variants", 0);
        if (variants < 0 || variants > kMaxVariants) {
            errors.push_back(file + ": " + name + ": variants must be in [0, 16]");
            continue;
        }
        if (variants == 0) {
            out.push_back(std::move(recipe));
            continue;
        }
        const nlohmann::json vary = node.value("vary", nlohmann::json::object());
        const float pitch = Number(vary, "pitch", 0.0f);
        const float length = Number(vary, "length", 0.0f);
        const float gain = Number(vary, "gain", 0.0f);
        if (pitch < 0.0f || pitch >= 1.0f || length < 0.0f || length >= 1.0f || gain < 0.0f || gain >= 1.0f) {
            errors.push_back(file + ": " + name + ": vary pitch, length and gain must be in [0, 1)");
            continue;
        }
        for (int i = 1; i <= variants; ++i) {
            SoundRecipe v = Vary(recipe, i, pitch, length, gain);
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
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec) {
        errors.push_back(folder.string() + ": " + ec.message());
        return out;
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string name = std::string(kFolder) + "/" + path.filename().string();
        auto doc = Resources::LoadJson(name);
        if (!doc) {
            errors.push_back(name + ": unreadable or not JSON");
            continue;
        }
        try {
            auto clips = Read(*doc, name, errors);
            for (auto& c : clips) out.push_back(std::move(c));
        } catch (const nlohmann::json::exception& e) {
            // a field of the wrong kind: the file's clips are left out, the game plays on
            errors.push_back(name + ": " + e.what());
        }
    }
    return out;
}

}  // namespace vd
