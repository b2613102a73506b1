/*
 * Picks the directory the app stores its files in and makes it usable. Resolve only computes a
 * path, going from the override to the environment to the home directory. Prepare is the step that
 * touches the disk, so it belongs before any file is opened there.
 */
#include "platform/providers/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace vd {
namespace {

// Unset and empty both count as absent, so the caller falls through to its next choice.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    std::filesystem::path p(v);
    // A relative value is invalid for these variables and is ignored.
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

std::filesystem::path HomeDir() {
    if (auto home = AbsoluteEnv("HOME")) return *home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& overrideDir) {
    if (overrideDir && !overrideDir->empty()) return *overrideDir;
    if (auto xdg = AbsoluteEnv("XDG_DATA_HOME")) return *xdg / kAppFolderName;
    return HomeDir() / ".local" / "share" / kAppFolderName;
}

std::optional<std::string> DataFolder::Prepare(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create the data folder " + dir.string() + ": " + ec.message();
    if (!std::filesystem::is_directory(dir, ec)) return "the data folder " + dir.string() + " is not a folder";
    // Creating files in a directory takes both write and search permission, hence the two flags.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        return "cannot write to the data folder " + dir.string() + ": " + std::generic_category().message(errno);
    }
    return std::nullopt;
}

}  // namespace vd
