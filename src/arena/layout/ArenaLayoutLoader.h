#pragma once
// Loads an arena layout by scene name from assets/arenas/<SceneName>.json (format:
// ArenaLayoutReader.h) and checks every rule (ArenaGeometryValidator, then
// ArenaNavigationValidator on the navigation mesh built from its floors and walls). A missing,
// unreadable or rule-breaking file gives no layout but an error naming the file, the field and
// the rule in one line, e.g. "assets/arenas/Arena_2_3.json: spawnPoints[4]: inside wall walls[7]".

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/layout/ArenaCatalog.h"
#include "arena/layout/ArenaLayout.h"
#include "arena/layout/LayoutError.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace vd {

class NavMesh;

// The outcome of one load: a layout that keeps every rule, or the errors that stop it.
struct ArenaLayoutLoad {
    std::optional<ArenaLayout> layout;  // set only when `errors` is empty
    std::vector<LayoutError> errors;    // every broken rule found, in file order
    std::shared_ptr<NavMesh> navMesh;   // the mesh built from its floors and walls (Checks::All only)

    bool ok() const { return layout.has_value(); }
    // The first error's line, or "" when the load succeeded.
    std::string ErrorLine() const { return errors.empty() ? std::string() : errors.front().Line(); }
};

class ArenaLayoutLoader {
public:
    // Which rules run: the navigation rules need the navigation mesh build.
    enum class Checks { Geometry, All };

    // How the arena's navigation mesh is built: for the fighters' body.
    static NavMeshBuildSettings NavSettings();

    explicit ArenaLayoutLoader(const ArenaCatalog& catalog = ArenaCatalog::Instance()) : catalog_(&catalog) {}

    // The resource name of a scene's layout: "arenas/<SceneName>.json".
    static std::string ResourceOf(const std::string& sceneName);

    // Loads the layout of a scene from the assets folder.
    ArenaLayoutLoad Load(const std::string& sceneName, Checks checks = Checks::All) const;
    // Loads a layout file; the scene name is the file's stem.
    ArenaLayoutLoad LoadFile(const std::filesystem::path& path, Checks checks = Checks::All) const;
    // The text of a layout file, or the error that stops its load ("missing", "unreadable").
    static std::optional<std::string> ReadFile(const std::filesystem::path& path, std::vector<LayoutError>& errors);
    // Reads and checks layout text; `file` names it in messages.
    ArenaLayoutLoad LoadText(const std::string& text, const std::string& sceneName, const std::string& file,
                             Checks checks = Checks::All) const;

private:
    const ArenaCatalog* catalog_;
};

}  // namespace vd
