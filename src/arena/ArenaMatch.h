#pragma once
// Sets a match up in a built arena scene: the content registry (fighter, weapon, ability and
// pickup templates), the chests' and rune spots' logic, the match controller on the
// "ArenaManager" object with the safe zone and the bonus stage (both hidden in a death match,
// which uses neither), the player control and the upgrade picker on the arena screen's
// objects, the match flow on the "GameController" object, and the follow camera with its
// see-through walls on the main camera.
//
//   ArenaMatch::RegisterScenes();                 // the game: every arena scene loads as a match
//   ArenaMatch::RegisterScenes({autopilotFactory}) // the simulator: the autopilot plays
//
// The match mode (ArenaController::mode) is set by whoever starts the match, before the load.

#include <functional>
#include <memory>

#include "arena/layout/ArenaBuildOptions.h"

namespace vd {

class ArenaController;
class ArenaScene;
class PlayerInput;
class World;

class ArenaMatch {
public:
    static constexpr const char* kControlsObject = "Controls";          // holds the PlayerController
    static constexpr const char* kUpgradePanelObject = "UpgradePanel";  // holds the SessionUpgrades
    static constexpr const char* kRegistryObject = "ResourceManager";   // holds the content registry

    struct Options {
        // Makes the player's control source for each match; unset: the human's joystick and
        // buttons. A factory returning null leaves the fighter idle.
        std::function<std::shared_ptr<PlayerInput>()> input;
        ArenaBuildOptions build;  // how the arena itself is built
    };

    // Registers every arena scene so that loading it builds the arena and sets a match up in it.
    static void RegisterScenes(Options options = {});
    // Sets a match up in `scene`; returns its controller.
    static ArenaController* Setup(World& world, ArenaScene& scene, const Options& options);
};

}  // namespace vd
