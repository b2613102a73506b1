/*
 * Switches the pop-up's object together with its active flag, and calls the menu controller's
 * HideOutline with true on showing and false on hiding. Collecting needs the flag set, hands out
 * the reward first and then asks the controller to navigate back.
 */
#include "frontend/menu/DailyRewardScreen.h"

#include "engine/GameObject.h"
#include "frontend/menu/MenuController.h"
#include "progression/DailyRewardManager.h"

namespace vd {

void DailyRewardScreen::Show() {
    gameObject().SetActive(true);
    if (MenuController* menu = MenuController::Find(world())) menu->HideOutline(true);
    IsActive = true;
}

void DailyRewardScreen::Hide() {
    IsActive = false;
    if (MenuController* menu = MenuController::Find(world())) menu->HideOutline(false);
    gameObject().SetActive(false);
}

void DailyRewardScreen::Collect() {
    if (!IsActive) return;  // a second tap while the pop-up closes collects nothing more
    DailyRewardManager::Instance().Collect();
    if (MenuController* menu = MenuController::Find(world())) menu->NavigateBack();
}

}  // namespace vd
