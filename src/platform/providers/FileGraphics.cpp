/*
 * Keeps one quality value in memory and mirrors it to a small JSON file. The constructor fills the
 * value through Load, and SetQuality changes it and passes it to Save. An empty folder turns both
 * disk steps into no-ops that still succeed.
 */
#include "platform/providers/FileGraphics.h"

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace vd {
namespace {

constexpr const char* kFileGraphicsLog = "render";
constexpr const char* kQualityKey = "quality";

}  // namespace

// Load reads the member, not the moved-from parameter; this relies on folder_ being declared
// before quality_.
FileGraphics::FileGraphics(std::filesystem::path folder) : folder_(std::move(folder)), quality_(Load(folder_)) {}

bool FileGraphics::SetQuality(GraphicsQuality quality) {
    // The new value holds for this run even when saving it fails.
    quality_ = quality;
    return Save(folder_, quality);
}

GraphicsQuality FileGraphics::Load(const std::filesystem::path& folder) {
    if (folder.empty()) return kDefault;
    const std::filesystem::path path = folder / kFileName;
    std::ifstream in(path);
    if (!in) return kDefault;  // never saved yet
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends at the warning below.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_object()) {
        const auto it = doc.find(kQualityKey);
        if (it != doc.end() && it->is_string()) {
            if (auto quality = Parse(it->get<std::string>())) return *quality;
        }
    }
    Log::Warn(kFileGraphicsLog, path.string() + ": no quality low, medium or high in it; using medium");
    return kDefault;
}

bool FileGraphics::Save(const std::filesystem::path& folder, GraphicsQuality quality) {
    if (folder.empty()) return true;
    const std::filesystem::path path = folder / kFileName;
    // Written beside the real file so that the rename stays on one file system and replaces the
    // old file in one step.
    const std::filesystem::path temporary = folder / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << nlohmann::json{{kQualityKey, std::string(Name(quality))}}.dump() << "\n";
        if (!out) {
            Log::Warn(kFileGraphicsLog, temporary.string() + ": the quality setting cannot be written");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        Log::Warn(kFileGraphicsLog, path.string() + ": the quality setting cannot be saved: " + ec.message());
        return false;
    }
    return true;
}

}  // namespace vd
