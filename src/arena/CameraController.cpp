/*
 * Keeps the camera at the offset captured in Start, looking the fighter up anew each frame so that
 * a replaced or missing one is handled.
 */
#include "arena/CameraController.h"

#include "arena/Player.h"
#include "arena/PlayerController.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace vd {

void CameraController::Start() {
    cam = GetComponent<Camera>();
    // Must be read before the next line moves the camera, or the scene's offset is lost.
    offset = transform().position();
    if (const Player* fighter = Fighter()) transform().SetPosition(fighter->transform().position() + offset);
}

void CameraController::LateUpdate() {
    const Player* fighter = Fighter();
    if (!fighter || fighter->IsDead) return;
    transform().SetPosition(fighter->transform().position() + offset);
}

Player* CameraController::Fighter() const {
    const PlayerController* control = playerController.get();
    return control ? control->Player.get() : nullptr;
}

}  // namespace vd
