#include "platform/desktop/world/RenderQuality.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace vd {
namespace {

constexpr const char* kLogCategory = "render";
constexpr const char* kQualityKey = "quality";

struct Entry {
    RenderQuality::Level level;
    const char* name;
    RenderQuality::Settings settings;
};

// Multisampling and the shadow map cost the software renderer most; medium keeps a smaller
// shadow map and no multisampling, so 16 fighters hold 60 frames per second there.
constexpr Entry kLevels[] = {
    {RenderQuality::Level::Low, "low", {0, 0, false, 0.35f}},
    {RenderQuality::Level::Medium, "medium", {0, 0, false, 0.7f}},
    {RenderQuality::Level::High, "high", {4, 2048, true, 1.0f}},
};

}  // namespace

RenderQuality::Settings RenderQuality::Of(Level level) {
    for (const Entry& e : kLevels) {
        if (e.level == level) return e.settings;
    }
    return Of(kDefault);
}

std::string_view RenderQuality::Name(Level level) {
    for (const Entry& e : kLevels) {
        if (e.level == level) return e.name;
    }
    return "medium";
}

std::optional<RenderQuality::Level> RenderQuality::Parse(std::string_view name) {
    for (const Entry& e : kLevels) {
        if (name == e.name) return e.level;
    }
    return std::nullopt;
}

std::vector<std::string> RenderQuality::Names() {
    std::vector<std::string> names;
    for (const Entry& e : kLevels) names.emplace_back(e.name);
    return names;
}

RenderQuality::Level RenderQuality::Load(const std::filesystem::path& folder) {
    if (folder.empty()) return kDefault;
    const std::filesystem::path path = folder / kFileName;
    std::ifstream in(path);
    if (!in) return kDefault;  // never saved yet
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_object()) {
        const auto it = doc.find(kQualityKey);
        if (it != doc.end() && it->is_string()) {
            if (auto level = Parse(it->get<std::string>())) return *level;
        }
    }
    Log::Warn(kLogCategory, path.string() + ": no quality low, medium or high in it; using medium");
    return kDefault;
}

bool RenderQuality::Save(const std::filesystem::path& folder, Level level) {
    if (folder.empty()) return true;
    const std::filesystem::path path = folder / kFileName;
    const std::filesystem::path temporary = folder / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << nlohmann::json{{kQualityKey, std::string(Name(level))}}.dump() << "\n";
        if (!out) {
            Log::Warn(kLogCategory, temporary.string() + ": the quality setting cannot be written");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        Log::Warn(kLogCategory, path.string() + ": the quality setting cannot be saved: " + ec.message());
        return false;
    }
    return true;
}

}  // namespace vd
