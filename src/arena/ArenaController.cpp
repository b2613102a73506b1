#include "arena/ArenaController.h"

namespace vd {

ArenaController::Mode ArenaController::mode = ArenaController::Mode::DeathMatch;

ArenaController::ArenaController() = default;
ArenaController::~ArenaController() = default;

void ArenaController::Awake() {}
void ArenaController::Start() {}
void ArenaController::Update() {}
void ArenaController::PlayerKilled(vd::Player*, vd::Player*) {}
void ArenaController::Revive() {}
void ArenaController::ResetCompletionTrigger() { сompletionIsTriggered = false; }
void ArenaController::BackToPool(vd::Player*) {}
GameObject* ArenaController::RuneAppear(const std::string&, const glm::vec3&) { return nullptr; }
void ArenaController::RunePickedUp(vd::Rune&) {}
void ArenaController::Stop() { stop = true; }
std::int32_t ArenaController::AlivePlayersCount() const { return playersLimit; }
bool ArenaController::RoundIsOver() const { return false; }
vd::Zoning* ArenaController::Zoning() const { return zoning.get(); }
vd::BonusIsland* ArenaController::BonusIsland() const { return bonusIsland.get(); }

}  // namespace vd
