/*
 * Turns a scene name, a path or raw text into a checked layout, or into the errors that stop it.
 * Load finds the file and hands over to LoadFile, which reads it and passes the text to LoadText,
 * where the checks run. Each stage runs only if the one before left no errors: catalogue, reader,
 * geometry, then mesh and navigation.
 */
#include "arena/layout/ArenaLayoutLoader.h"

#include <fstream>
#include <sstream>

#include "arena/layout/ArenaGeometryValidator.h"
#include "arena/layout/ArenaLayoutReader.h"
#include "arena/layout/ArenaNavigationValidator.h"
#include "content/FighterBody.h"
#include "core/Resources.h"
#include "engine/navigation/NavMesh.h"

namespace vd {

NavMeshBuildSettings ArenaLayoutLoader::NavSettings() {
    NavMeshBuildSettings settings;
    // The mesh is eroded by the fighters' own agent, as the fighter data gives it.
    const FighterBody& body = FighterBody::Shipped();
    settings.agentRadius = body.agentRadius;
    settings.agentHeight = body.agentHeight;
    return settings;
}

std::string ArenaLayoutLoader::ResourceOf(const std::string& sceneName) { return "arenas/" + sceneName + ".json"; }

ArenaLayoutLoad ArenaLayoutLoader::Load(const std::string& sceneName, Checks checks) const {
    const auto path = Resources::PathOf(ResourceOf(sceneName));
    if (!path) {
        ArenaLayoutLoad out;
        out.errors.emplace_back(ResourceOf(sceneName), "", "not a valid arena name");
        return out;
    }
    return LoadFile(*path, checks);
}

ArenaLayoutLoad ArenaLayoutLoader::LoadFile(const std::filesystem::path& path, Checks checks) const {
    ArenaLayoutLoad out;
    const std::optional<std::string> text = ReadFile(path, out.errors);
    if (!text) return out;
    return LoadText(*text, path.stem().string(), LayoutError::FileLabel(path), checks);
}

std::optional<std::string> ArenaLayoutLoader::ReadFile(const std::filesystem::path& path,
                                                       std::vector<LayoutError>& errors) {
    const std::string file = LayoutError::FileLabel(path);
    std::error_code ec;
    // The error_code overloads report a file system failure through their result instead of
    // throwing.
    if (!std::filesystem::exists(path, ec)) {
        errors.emplace_back(file, "", "missing");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    const bool regular = std::filesystem::is_regular_file(path, ec);
    // Inserting an empty stream buffer sets failbit on `text`, which would report an empty file as
    // unreadable. Skipping the insertion lets such a file come back as empty text for the reader
    // to judge.
    const bool empty = regular && std::filesystem::file_size(path, ec) == 0;
    if (regular && in && !empty) text << in.rdbuf();
    if (!regular || !in || text.fail()) {
        errors.emplace_back(file, "", "unreadable");
        return std::nullopt;
    }
    return text.str();
}

ArenaLayoutLoad ArenaLayoutLoader::LoadText(const std::string& text, const std::string& sceneName,
                                            const std::string& file, Checks checks) const {
    ArenaLayoutLoad out;
    // Errors in the catalogue itself come first, because the rules below measure the layout
    // against it.
    out.errors = catalog_->ContentErrors();
    if (!out.errors.empty()) return out;
    ArenaLayout layout = ArenaLayoutReader::Read(text, sceneName, file, out.errors);
    // Placement rules make sense only on a layout whose form is sound.
    if (!out.errors.empty()) return out;
    out.errors = ArenaGeometryValidator(*catalog_).Validate(layout);
    if (!out.errors.empty()) return out;
    // With Checks::Geometry the mesh is never built, and navMesh stays null even on success.
    if (checks == Checks::All) {
        const NavMeshBuildResult built = NavMesh::Build(ArenaNavigationValidator::SourceOf(layout, catalog_->props()),
                                                        NavSettings());
        if (!built.mesh) {
            out.errors.emplace_back(file, "floors", "no navigation mesh can be built: " + built.error);
            return out;
        }
        out.errors = ArenaNavigationValidator(*catalog_).Validate(layout, *built.mesh);
        if (!out.errors.empty()) return out;
        out.navMesh = built.mesh;
    }
    // Filled last, so ok() is true only after every requested check passed; the validators needed
    // `layout` before it was moved.
    out.layout = std::move(layout);
    return out;
}

}  // namespace vd
