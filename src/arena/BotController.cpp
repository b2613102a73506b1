#include "arena/BotController.h"

namespace vd {

void BotController::Start() {}
void BotController::Update() {}
void BotController::Init() { upgrades = 0; }
void BotController::NearVoidZone() { isNearVoidZone = true; }

}  // namespace vd
