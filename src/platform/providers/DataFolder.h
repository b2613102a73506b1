#pragma once
// The folder the game keeps its save store and analytics file in:
// `--data-dir DIR` when given, else $XDG_DATA_HOME/vorndaggers/, else ~/.local/share/vorndaggers/.

#include <filesystem>
#include <optional>
#include <string>

namespace vd {

class DataFolder {
public:
    static constexpr const char* kAppFolderName = "vorndaggers";

    // The folder to use; `overrideDir` wins when set. Nothing is created.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overrideDir = std::nullopt);
    // Creates the folder (with its parents) and checks that it can be written. Returns an
    // error text that names the path, or none when the folder is ready.
    static std::optional<std::string> Prepare(const std::filesystem::path& dir);
};

}  // namespace vd
