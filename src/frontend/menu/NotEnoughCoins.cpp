/*
 * Opens and closes the pop-up and turns a watched advert into coins. Show hides the menu's outline
 * and Close brings it back, so the pop-up has to be closed through Close: deactivating its object
 * alone would leave the outline hidden.
 */
#include "frontend/menu/NotEnoughCoins.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/UiSoundsManager.h"
#include "frontend/menu/MenuController.h"
#include "progression/CurrencyManager.h"
#include "services/AdsLoader.h"

namespace vd {

void NotEnoughCoins::Show() {
    if (MenuController* menu = MenuController::Find(world())) menu->HideOutline(true);
    gameObject().SetActive(true);
}

void NotEnoughCoins::WatchAds(const std::string& placement) {
    if (UiSoundsManager* s = UiSoundsManager::Instance()) s->Click();
    AdsLoader* loader = adsLoader.get();
    if (!loader) return;
    Ref<NotEnoughCoins> self(this);
    loader->Show(
        [self](bool watched) {
            if (!watched) return;
            // The coins are added before the Ref is tested, so the payment does not depend on the
            // pop-up still being there.
            CurrencyManager::Instance().AddCoins(MenuController::kAdvertCoins, MenuController::kAdvertCategory,
                                                 MenuController::kAdvertItemId);
            if (self) self->Close();
        },
        placement);
}

void NotEnoughCoins::Close() {
    if (MenuController* menu = MenuController::Find(world())) menu->HideOutline(false);
    gameObject().SetActive(false);
}

bool NotEnoughCoins::IsShown() const { return gameObject().activeSelf(); }

}  // namespace vd
