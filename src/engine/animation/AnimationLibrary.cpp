/*
 * Turns a set name into a shared, read-only controller. Document loads the named JSON file and its
 * bases, newest first, then merges them from the oldest base upward, and Get builds a controller
 * from the result. Get keeps that controller by name, so later requests skip the files and share
 * one instance.
 */
#include "engine/animation/AnimationLibrary.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Resources.h"

namespace vd {
namespace {

constexpr const char* kAnimationLibraryLog = "animation";
constexpr const char* kFolder = "animation/";
constexpr const char* kExtension = ".json";
constexpr const char* kBaseKey = "base";

}  // namespace

std::optional<nlohmann::json> AnimationLibrary::Document(const std::string& name) const {
    // Collect the chain from the set itself down to its first base.
    std::vector<nlohmann::json> chain;
    std::vector<std::string> seen;
    std::string next = name;
    while (!next.empty()) {
        if (std::find(seen.begin(), seen.end(), next) != seen.end()) {
            Log::Error(kAnimationLibraryLog, "animation set \"" + name + "\": its bases loop back to \"" + next + "\"");
            return std::nullopt;
        }
        if (static_cast<int>(seen.size()) >= kMaxBaseDepth) {
            Log::Error(kAnimationLibraryLog, "animation set \"" + name + "\": more than " + std::to_string(kMaxBaseDepth) + " bases");
            return std::nullopt;
        }
        seen.push_back(next);
        auto doc = Resources::LoadJson(kFolder + next + kExtension);
        if (!doc || !doc->is_object()) {
            Log::Error(kAnimationLibraryLog, "animation set \"" + name + "\": \"" + next + "\" is missing or not a JSON object");
            return std::nullopt;
        }
        auto base = doc->find(kBaseKey);
        // A "base" that is absent or not a string ends the chain here. The key is then erased, so
        // the merged document carries no trace of it.
        next = base != doc->end() && base->is_string() ? base->get<std::string>() : std::string();
        doc->erase(kBaseKey);
        chain.push_back(std::move(*doc));
    }
    nlohmann::json merged = std::move(chain.back());
    // The chain runs from the set to its oldest base, so patching goes backwards. With chain =
    // [sword, fighter], merged starts as fighter and i = 0 applies sword over it; a single file
    // needs no patch.
    for (size_t i = chain.size() - 1; i-- > 0;) merged.merge_patch(chain[i]);
    return merged;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Get(const std::string& name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    auto doc = Document(name);
    if (!doc) return nullptr;  // not remembered: a fixed file loads on the next request
    std::shared_ptr<const AnimatorController> controller = AnimatorController::FromJson(*doc, name);
    loaded_[name] = controller;
    return controller;
}

}  // namespace vd
