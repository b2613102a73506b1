/*
 * Opens and closes the rank-up window, asking the armory whether the current rank brings items.
 */
#include "combat/RankUpController.h"

#include "combat/RankUpWindow.h"
#include "engine/GameObject.h"
#include "progression/ArmoryManager.h"
#include "progression/RankManager.h"

namespace vd {

void RankUpController::Show() {
    gameObject().SetActive(true);
    if (rankUpWindow) rankUpWindow->Setup(ArmoryManager::Instance().HasNewItem(RankManager::Instance().Rank()));
}

void RankUpController::Close() {
    // Both callbacks are tested before the rule runs, because calling an empty std::function
    // throws.
    if (shouldDisplayRateUs && showRateUs && shouldDisplayRateUs()) showRateUs();
    gameObject().SetActive(false);
}

bool RankUpController::IsShown() const { return gameObject().activeSelf(); }

}  // namespace vd
