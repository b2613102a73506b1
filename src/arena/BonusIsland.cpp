/*
 * Puts the fighter on the bonus stage and raises playerLanded, the flag BonusStageAutopilot waits
 * for before it steers.
 */
#include "arena/BonusIsland.h"

#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "engine/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"

namespace vd {

glm::vec3 BonusIsland::Spawn() const {
    const GameObject* point = spawn.get();
    return point ? point->transform().position() : transform().position();
}

void BonusIsland::Teleport(Player& fighter) {
    const glm::vec3 landing = Spawn();
    NavMeshAgent* agent = fighter.Agent.get();
    // With no agent, or when Warp reports failure, the transform is set directly.
    if (!agent || !agent->Warp(landing)) fighter.transform().SetPosition(landing);
    playerLanded = true;
    if (MatchTrace* trace = MatchTrace::Installed()) trace->Teleport(fighter, fighter.transform().position());
}

}  // namespace vd
