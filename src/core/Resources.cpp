#include "core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace vd {
namespace {

// Where an installed game keeps its assets, from the folder of its executable.
constexpr const char* kInstalledAssets = "../share/vorndaggers";

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path& Dir() {
    static std::filesystem::path dir = [] {
        if (const char* env = std::getenv("VD_ASSETS_DIR"); env && *env) return std::filesystem::path(env);
        const std::filesystem::path exeFolder = ExecutableFolder();
        std::error_code ec;
        if (!exeFolder.empty()) {
            const auto installed = (exeFolder / kInstalledAssets).lexically_normal();
            if (std::filesystem::is_directory(installed, ec)) return installed;
        }
        // The source tree's assets serve only the executables of the build that knows them
        // (and the tests): an installed copy never reads the folder it was built from.
        const std::filesystem::path buildBin(VD_BUILD_BIN_DIR);
        const bool inBuild = std::filesystem::equivalent(exeFolder, buildBin, ec);
        if (exeFolder.empty() || inBuild) return std::filesystem::path(VD_DEFAULT_ASSETS_DIR);
        return (exeFolder / kInstalledAssets).lexically_normal();  // missing: every load says where it looked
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

std::optional<nlohmann::json> Resources::LoadJson(std::string_view name, std::string* why) {
    const auto text = LoadText(name);
    if (!text) {
        if (why) *why = "missing or unreadable";
        return std::nullopt;
    }
    std::string reason;
    auto json = ParseJson(*text, &reason);
    if (!json) {
        Log::Error("resources", PathOf(name)->string() + ": " + reason);
        if (why) *why = std::move(reason);
    }
    return json;
}

namespace {

// Where the parser stands: one frame per open object or array.
class JsonPathTracker {
public:
    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                CountElement();
                frames_.push_back({event == Event::array_start, {}, -1});
                break;
            case Event::key:
                if (!frames_.empty() && parsed.is_string()) frames_.back().key = parsed.get<std::string>();
                break;
            case Event::value:
                CountElement();
                break;
            case Event::object_end:
            case Event::array_end:
                if (!frames_.empty()) frames_.pop_back();
                break;
        }
        return true;
    }

    // The path of the value being read when the parser stopped: "perks[3].value".
    std::string Path() const {
        std::string out;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.isArray) {
                // The innermost array has not counted the element that broke yet.
                const long index = i + 1 == frames_.size() ? f.index + 1 : f.index;
                out += "[" + std::to_string(index) + "]";
            } else if (!f.key.empty()) {
                out += (out.empty() ? "" : ".") + f.key;
            }
        }
        return out;
    }

private:
    struct Frame {
        bool isArray = false;
        std::string key;  // objects: the key being read
        long index = -1;  // arrays: the element being read
    };
    void CountElement() {
        if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
    }
    std::vector<Frame> frames_;
};

// The library's message without its leading "[json.exception....] " tag.
std::string Untagged(const char* what) {
    std::string why = what;
    if (const auto close = why.find("] "); !why.empty() && why.front() == '[' && close != std::string::npos) {
        why = why.substr(close + 2);
    }
    return why;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* why) {
    if (!why) {
        auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (j.is_discarded()) return std::nullopt;
        return j;
    }
    JsonPathTracker tracker;
    try {
        return nlohmann::json::parse(text, std::ref(tracker));
    } catch (const nlohmann::json::parse_error& e) {
        *why = Untagged(e.what());  // names the line and column itself
    } catch (const nlohmann::json::exception& e) {
        // A value the library cannot hold (a number beyond the double range): name its field.
        const std::string path = tracker.Path();
        *why = (path.empty() ? std::string() : path + ": ") + Untagged(e.what());
    } catch (const std::exception& e) {
        *why = e.what();  // out of memory on a huge document
    }
    return std::nullopt;
}

}  // namespace vd
