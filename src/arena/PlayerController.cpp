#include "arena/PlayerController.h"

#include "arena/Player.h"

namespace vd {

void PlayerController::Start() {}
void PlayerController::Update() {}
void PlayerController::FixedUpdate() {}
void PlayerController::SetPlayer(vd::Player* player) { Player = player; }
void PlayerController::NewAbilityNotify() {}
void PlayerController::Attack() {}
void PlayerController::UseAbility(int) {}
bool PlayerController::CanAct() const { return false; }

}  // namespace vd
