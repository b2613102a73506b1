/*
 * Ties arena scene names to functions that build those arenas. When such a function runs, the
 * cached load result decides: a layout that passed goes to the builder with its navigation mesh,
 * and a null scene from either step leads to the fallback scene.
 */
#include "arena/layout/ArenaScenes.h"

#include "arena/layout/ArenaCatalog.h"
#include "arena/layout/ArenaLayoutCache.h"
#include "arena/layout/ArenaLayoutLoader.h"
#include "arena/layout/ArenaScene.h"
#include "arena/layout/ArenaSceneBuilder.h"
#include "frontend/AudioSetup.h"
#include "core/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"

namespace vd {

void ArenaScenes::Register(const ArenaBuildOptions& options) {
    for (const std::string& name : ArenaCatalog::Instance().SceneNames()) {
        // Name and options are captured by value because the function runs later, when the
        // caller's options may be gone.
        SceneManager::Register(name, [name, options](World& world) { Build(world, name, options); });
    }
}

ArenaScene* ArenaScenes::Build(World& world, const std::string& sceneName, const ArenaBuildOptions& options) {
    // The layout's checks and its navigation mesh are worked out once per arena and process.
    const std::shared_ptr<const ArenaLayoutLoad> load = ArenaLayoutCache::Instance().Load(sceneName);
    ArenaScene* scene = nullptr;
    if (load->ok()) {
        AudioSetup::AddTo(world, SceneMusic::Track::Battle);  // opened by itself, an arena plays the battle track
        scene = ArenaSceneBuilder().Build(world, *load->layout, load->navMesh, options);
    }
    // The builder logs its own failures, so only a failed load is reported here.
    if (!load->ok()) Log::Error("arenas", load->ErrorLine());
    if (!scene) {
        const std::string& fallback = options.fallbackScene;
        // A fallback equal to this scene is skipped, as a broken arena would otherwise ask for
        // itself again.
        if (!fallback.empty() && fallback != sceneName && SceneManager::Has(fallback)) {
            Log::Error("arenas", "\"" + sceneName + "\" cannot be played; back to \"" + fallback + "\"");
            SceneManager::LoadScene(fallback);
        }
    }
    return scene;
}

void RegisterArenaScenes(const ArenaBuildOptions& options) { ArenaScenes::Register(options); }

}  // namespace vd
