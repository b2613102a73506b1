#include "core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace vd {
namespace {

std::filesystem::path& Dir() {
    static std::filesystem::path dir = [] {
        if (const char* env = std::getenv("VD_ASSETS_DIR"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(VD_DEFAULT_ASSETS_DIR);
    }();
    return dir;
}

}  // namespace

std::filesystem::path Resources::AssetsDir() { return Dir(); }
void Resources::SetAssetsDir(std::filesystem::path dir) { Dir() = std::move(dir); }

std::optional<std::filesystem::path> Resources::PathOf(std::string_view name) {
    std::filesystem::path rel(name);
    if (name.empty() || rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    if (!rel.has_extension()) rel += ".json";
    return Dir() / rel;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const auto path = PathOf(name);
    if (!path) {
        Log::Error("resources", "refused resource name \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        Log::Error("resources", "cannot read " + path->string());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view name) {
    const auto text = LoadText(name);
    if (!text) return std::nullopt;
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error("resources", PathOf(name)->string() + ": " + e.what());
        return std::nullopt;
    }
}

std::optional<nlohmann::json> ParseJson(std::string_view text) {
    auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

}  // namespace vd
