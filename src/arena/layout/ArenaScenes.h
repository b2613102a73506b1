#pragma once
// The fifteen arena scenes ("Arena_1_1" ... "Arena_5_3") registered with the SceneManager. Each
// load reads its layout file and checks it (once per process and file text: ArenaLayoutCache),
// then builds the scene (ArenaSceneBuilder). A layout
// that breaks a rule is never played: its one-line error is logged, nothing is built, and the
// game goes back to the fallback scene (the menu) when there is one.
//
//   RegisterArenaScenes();                                // the game: the match fills the arena
//   RegisterArenaScenes(ArenaBuildOptions::Standalone()); // `--scene Arena_2_3`: walkers, markers

#include <string>

#include "arena/layout/ArenaBuildOptions.h"

namespace vd {

class ArenaScene;
class World;

class ArenaScenes {
public:
    // Registers every arena scene of the arena catalogue.
    static void Register(const ArenaBuildOptions& options = {});
    // Loads, checks and builds one arena into `world`; null (error logged) when it breaks a rule.
    static ArenaScene* Build(World& world, const std::string& sceneName, const ArenaBuildOptions& options = {});
};

// The apps' entry: ArenaScenes::Register.
void RegisterArenaScenes(const ArenaBuildOptions& options = {});

}  // namespace vd
