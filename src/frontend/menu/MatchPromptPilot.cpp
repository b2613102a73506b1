/*
 * Notices scene loads by their count, renewing the pilot and hooking the rank-up window, then
 * passes the tagged GameController to the pilot when prompts are answered here.
 */
#include "frontend/menu/MatchPromptPilot.h"

#include "arena/GameController.h"
#include "combat/RankUpController.h"
#include "frontend/menu/RateUsPrompt.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace vd {

void MatchPromptPilot::Awake() { ClaimInstance(); }

void MatchPromptPilot::Update() {
    if (SceneManager::LoadCount() != sceneLoads_) {
        sceneLoads_ = SceneManager::LoadCount();
        pilot_ = FlowPilot();
        // an arena's rank-up window offers the rate-us prompt as it closes
        if (RankUpController* rankUp = world().FindObjectOfType<RankUpController>(); rankUp && !rankUp->showRateUs) {
            RateUsPrompt::Attach(world(), *rankUp);
        }
    }
    // Tested after the scene check, so the rank-up window gets its rate-us prompt even when a
    // person plays.
    if (!answersPrompts_) return;
    GameObject* host = world().FindWithTag(GameController::kTag);
    if (GameController* flow = host ? host->GetComponent<GameController>() : nullptr) pilot_.Act(*flow, Time::time());
}

}  // namespace vd
