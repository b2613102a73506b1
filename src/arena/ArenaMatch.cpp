#include "arena/ArenaMatch.h"

#include "arena/ArenaController.h"
#include "arena/BonusStageSetup.h"
#include "arena/CameraController.h"
#include "arena/HideWalls.h"
#include "arena/JoystickInput.h"
#include "arena/MatchFlowBuilder.h"
#include "arena/PlayerController.h"
#include "arena/PlayerInput.h"
#include "arena/TransparentWall.h"
#include "arena/ZoneHurtEdge.h"
#include "arena/layout/ArenaCatalog.h"
#include "arena/layout/ArenaScene.h"
#include "arena/layout/ArenaScenes.h"
#include "arena/layout/SeeThroughWall.h"
#include "combat/SessionUpgrades.h"
#include "content/ArenaPickups.h"
#include "content/ResourceManager.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

namespace vd {

void ArenaMatch::RegisterScenes(Options options) {
    for (const std::string& name : ArenaCatalog::Instance().SceneNames()) {
        SceneManager::Register(name, [name, options](World& world) {
            if (ArenaScene* scene = ArenaScenes::Build(world, name, options.build)) Setup(world, *scene, options);
        });
    }
}

ArenaController* ArenaMatch::Setup(World& world, ArenaScene& scene, const Options& options) {
    // the registry survives scene changes: made once, by the first match
    if (!ResourceManager::Instance()) world.Create(kRegistryObject)->AddComponent<ResourceManager>();
    ArenaPickups::Attach(world);

    // The match controller goes on the "ArenaManager" object. Its scene-set fields are filled
    // while the object is inactive; switching it on is the scene load (Awake).
    GameObject* manager = scene.arenaManager.get();
    if (!manager) manager = world.Create("ArenaManager");
    manager->SetActive(false);
    auto* arena = manager->AddComponent<ArenaController>();
    arena->spawns = scene.spawns;
    BonusStageSetup::Attach(scene, *arena);  // the safe zone, the bots' zone sensor, the bonus stage
    manager->SetActive(true);

    GameObject* controls = world.Create(kControlsObject);
    auto* control = controls->AddComponent<PlayerController>();
    control->input = options.input ? options.input() : std::make_shared<JoystickInput>();
    GameObject* panel = world.Create(kUpgradePanelObject);
    auto* picker = panel->AddComponent<SessionUpgrades>();
    picker->playerController = control;
    control->upgradePicker = picker;
    control->SetPlayer(arena->Player.get());
    if (ArenaController::mode == ArenaController::Mode::DeathMatch) {
        // a death match never starts the safe zone nor reaches the bonus stage: neither is shown
        if (GameObject* zone = scene.zoning.get()) zone->SetActive(false);
        if (GameObject* stage = scene.bonusStage.get()) stage->SetActive(false);
    }
    if (GameObject* host = scene.gameController.get()) AttachMatchFlow(world, *host);

    if (GameObject* camera = scene.mainCamera.get()) {
        auto* follow = camera->AddComponent<CameraController>();
        follow->playerController = control;
        auto* occlusion = camera->AddComponent<HideWalls>();
        occlusion->layerMask = Layers::MaskOf(Layers::Walls);
        camera->AddComponent<ZoneHurtEdge>()->arena = arena;
    }
    // the walls that can hide the fighter wear the builder's two looks
    if (GameObject* walls = scene.walls.get()) {
        for (SeeThroughWall* marker : walls->GetComponentsInChildren<SeeThroughWall>(true)) {
            if (marker->GetComponent<TransparentWall>()) continue;
            auto* wall = marker->gameObject().AddComponent<TransparentWall>();
            wall->defaultMaterial = marker->defaultColor;
            wall->transparentMaterial = marker->transparentColor;
        }
    }
    return arena;
}

}  // namespace vd
