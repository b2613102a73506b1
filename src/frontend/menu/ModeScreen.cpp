/*
 * Opens and closes the mode choice, keeping the menu's outline hidden while it shows; Hide undoes
 * Show's steps in reverse order.
 */
#include "frontend/menu/ModeScreen.h"

#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "frontend/menu/MenuController.h"
#include "progression/RankManager.h"

namespace vd {

void ModeScreen::Show() {
    gameObject().SetActive(true);
    if (MenuController* menu = MenuController::Find(world())) menu->HideOutline(true);
    const std::int32_t rank = RankManager::Instance().Rank();
    // For whole ranks this is the exact opposite of the lock's test: with an index of 3, rank 2
    // shows the lock and rank 3 enables the button.
    if (UiButton* button = battleRoyaleBtn.get()) button->interactable = rank > kLeagueRankIndex - 1;
    if (UIText* lock = battleRoyaleLockText.get()) lock->gameObject().SetActive(rank < kLeagueRankIndex);
    IsActive = true;
}

void ModeScreen::Hide() {
    IsActive = false;
    if (MenuController* menu = MenuController::Find(world())) menu->HideOutline(false);
    gameObject().SetActive(false);
}

}  // namespace vd
