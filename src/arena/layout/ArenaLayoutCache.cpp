/*
 * Serves a scene's kept load while its file has the same path and text, and otherwise checks the
 * text and replaces the entry.
 */
#include "arena/layout/ArenaLayoutCache.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/Resources.h"

namespace vd {

std::shared_ptr<const ArenaLayoutLoad> ArenaLayoutCache::Load(const std::string& sceneName) {
    const ArenaLayoutLoader loader;
    const std::optional<std::filesystem::path> path = Resources::PathOf(ArenaLayoutLoader::ResourceOf(sceneName));
    // Without a path the loader words the error, and nothing is kept or counted.
    if (!path) return std::make_shared<const ArenaLayoutLoad>(loader.Load(sceneName));
    std::vector<LayoutError> readErrors;
    std::optional<std::string> text = ArenaLayoutLoader::ReadFile(*path, readErrors);
    if (!text) {
        auto unread = std::make_shared<ArenaLayoutLoad>();
        unread->errors = std::move(readErrors);
        return unread;
    }
    const auto found = byScene_.find(sceneName);
    if (found != byScene_.end() && found->second.path == *path && found->second.text == *text) return found->second.load;

    ++checkedLoads_;
    auto load = std::make_shared<const ArenaLayoutLoad>(
        loader.LoadText(*text, path->stem().string(), LayoutError::FileLabel(*path)));
    // A load with errors is kept too, so a broken file is not checked again until its text
    // changes.
    byScene_[sceneName] = Kept{*path, std::move(*text), load};
    return load;
}

}  // namespace vd
