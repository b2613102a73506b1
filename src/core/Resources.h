#pragma once
// Resources loaded by name from the assets folder: text resources ("localization",
// "quests"...), JSON documents and settings. The folder is VD_ASSETS_DIR when set; else
// share/vorndaggers beside the executable's bin folder (an installed game, wherever it is
// installed and whatever the working folder); else, for the executables of a build tree only,
// the source tree's assets.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vd {

class Resources {
public:
    static std::filesystem::path AssetsDir();
    static void SetAssetsDir(std::filesystem::path dir);

    // The path of a resource name: "localization" -> <assets>/localization.json;
    // names with an extension are taken as they are. Names that leave the folder are refused.
    static std::optional<std::filesystem::path> PathOf(std::string_view name);
    // The whole text of a resource, or none (logged) when it is missing or unreadable.
    static std::optional<std::string> LoadText(std::string_view name);
    // A resource parsed as JSON, or none (logged with the reason) when missing or malformed.
    // `why`, when given, receives the one-line reason ("missing", or where the text breaks).
    static std::optional<nlohmann::json> LoadJson(std::string_view name, std::string* why = nullptr);
};

// Parses JSON text without throwing; none for malformed text (including numbers beyond the
// double range). `why`, when given, receives where and what: "perks[3].value: number overflow
// parsing '1e400'" or "syntax error at line 2, column 5 ...".
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* why = nullptr);

}  // namespace vd
