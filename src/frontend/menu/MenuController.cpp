/*
 * Moves between menu screens by pushing and popping screenStack, showing and hiding what a move
 * covers or uncovers, and refreshes the showcase afterwards. Start puts the main menu on the
 * stack, then the daily reward if one is due, and hooks up the consent panel last. Update creeps
 * the background and offers the back key to the consent panel, then the coin prompt, then the
 * stack. Matches, adverts and consent are passed on to their own services.
 */
#include "frontend/menu/MenuController.h"

#include "arena/ArenaController.h"
#include "arena/BattleAnalytics.h"
#include "core/Input.h"
#include "core/Services.h"
#include "core/AppSystem.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UiScrollView.h"
#include "frontend/AudioSetup.h"
#include "frontend/LoadingScreen.h"
#include "frontend/MusicManager.h"
#include "frontend/UiSoundsManager.h"
#include "frontend/menu/BrowserLink.h"
#include "frontend/menu/NotEnoughCoins.h"
#include "frontend/menu/OutlineEffect.h"
#include "frontend/menu/Screen.h"
#include "progression/ArmoryManager.h"
#include "progression/CurrencyManager.h"
#include "progression/DailyRewardManager.h"
#include "progression/NotificationsManager.h"
#include "progression/Preferences.h"
#include "progression/QuestManager.h"
#include "services/AdsLoader.h"
#include "services/ConsentPanel.h"
#include "services/MaxIntegration.h"

namespace vd {
namespace {

void Click() {
    if (UiSoundsManager* s = UiSoundsManager::Instance()) s->Click();
}

ConsentPanel* Consent() {
    MaxIntegration* ads = MaxIntegration::Instance();
    return ads ? ads->gdpr.get() : nullptr;
}

}  // namespace

MenuController* MenuController::Find(const World& world) {
    GameObject* host = world.FindWithTag(kTag);
    return host ? host->GetComponent<MenuController>() : nullptr;
}

void MenuController::Start() { StartSequenceOfScene(); }

void MenuController::StartSequenceOfScene() {
    if (MusicManager* music = MusicManager::Instance()) music->PlayLobbyMusic();
    if (cam && !outlineEffect) outlineEffect = cam->gameObject().GetComponent<OutlineEffect>();
    QuestManager::Instance().UpdateQuests();
    // Cleared first, so NavigateForward finds nothing to hide and the main menu becomes entry 0,
    // which NavigateBack leaves in place.
    screenStack.clear();
    NavigateForward(menuScreen.get());
    if (dailyReward && DailyRewardManager::Instance().ShouldDisplayReward()) NavigateOver(dailyReward.get());
    NotificationsManager::Instance().CheckNotificationData();
    ConnectConsentPanel();
}

void MenuController::ConnectConsentPanel() {
    ConsentPanel* panel = Consent();
    if (!panel) return;
    // The panel can outlive this menu, so the handlers hold a Ref and test it at press time; with
    // the menu gone, the press goes straight to the advert service or the browser.
    Ref<MenuController> self(this);
    panel->onAccept = [self] {
        if (self) self->AcceptGdpr();
        else if (MaxIntegration* ads = MaxIntegration::Instance()) ads->AcceptGdpr();
    };
    panel->onTerms = [self] {
        if (self) self->OpenTerms();
        else BrowserLink::Open(BrowserLink::kPrivacyPolicy);
    };
    // The panel opened before the menu was there to hear it: the outline goes off now.
    if (panel->IsShown()) HideOutline(true);
}

bool MenuController::ConsentOpen() const {
    const ConsentPanel* panel = Consent();
    return panel && panel->IsShown();
}

void MenuController::Update() {
    if (UiScrollView* scroll = backgroundScroll.get()) {
        // From 1 at the top, steps of 0.0001 take 10,000 frames to reach 0; the step is per frame,
        // not per second.
        scroll->SetVerticalNormalizedPosition(scroll->verticalNormalizedPosition() - kBackgroundCreep);
    }
    if (!Input::BackKeyDown() && !Input::CancelKeyDown()) return;
    // The consent question has no way out but an answer.
    if (ConsentOpen()) return;
    if (NotEnoughCoins* prompt = notEnoughCoins.get(); prompt && prompt->IsShown()) {
        prompt->Close();
        return;
    }
    NavigateBack();
}

Screen* MenuController::Top() const { return screenStack.empty() ? nullptr : screenStack.back().get(); }

void MenuController::NavigateForward(Screen* screen) {
    if (!screen) return;
    if (!screenStack.empty()) {
        // The top is lifted off for a moment so that back() is the screen beneath it, then put
        // back. From [menu, daily], opening a third screen hides daily and, as daily is a pop-up,
        // menu too; the stack ends as [menu, daily, third].
        Ref<Screen> top = screenStack.back();
        screenStack.pop_back();
        if (top) {
            top->Hide();
            if (top->IsOver && !screenStack.empty() && screenStack.back()) screenStack.back()->Hide();
        }
        screenStack.push_back(top);
    }
    screen->Show();
    screenStack.emplace_back(screen);
    DisplayCharacter();
}

void MenuController::NavigateOver(Screen* screen) {
    if (!screen) return;
    screen->Show();
    // The mark stays on the screen; NavigateForward and NavigateBack read it to decide whether the
    // screen beneath must hide or show as well.
    screen->IsOver = true;
    screenStack.emplace_back(screen);
    DisplayCharacter();
}

void MenuController::NavigateReplace(Screen* screen) {
    if (!screen) return;
    if (!screenStack.empty()) {
        if (Screen* top = screenStack.back().get()) top->Hide();
        screenStack.pop_back();
    }
    screen->Show();
    screenStack.emplace_back(screen);
    DisplayCharacter();
}

void MenuController::NavigateBack() {
    if (screenStack.size() > 1) {
        if (Screen* top = screenStack.back().get()) top->Hide();
        screenStack.pop_back();
        // The same lift as in NavigateForward. Closing the third screen of [menu, daily, third]
        // shows daily and then menu beneath it; closing daily on [menu, daily] leaves menu alone,
        // since it is still active.
        Ref<Screen> next = screenStack.back();
        screenStack.pop_back();
        if (next) {
            if (!next->IsActive) next->Show();
            if (next->IsOver && !screenStack.empty()) {
                if (Screen* beneath = screenStack.back().get(); beneath && !beneath->IsActive) beneath->Show();
            }
        }
        screenStack.push_back(next);
    } else {
        ExitPressed(true);
    }
    DisplayCharacter();
}

void MenuController::DisplayCharacter() {
    GameObject* showcase = character.get();
    if (!showcase) return;
    auto active = [](const Ref<Screen>& s) { return s && s->IsActive; };
    // Three screens share the one fighter, so it is switched off only when none of them is active.
    // A pop-up over the main menu leaves it shown.
    showcase->SetActive(active(menuScreen) || active(weaponScreen) || active(characterScreen));
}

void MenuController::ExitPressed(bool open) {
    if (GameObject* dialog = exitDialog.get()) dialog->SetActive(open);
    Click();
}

void MenuController::ExitApplication() { Services::App().Quit(); }

void MenuController::StartDeathMatch() {
    // The mode is static, so it is set before the arena scene loads and outlasts this menu.
    ArenaController::mode = ArenaController::Mode::DeathMatch;
    Preferences& prefs = Preferences::Instance();
    ArmoryManager& armory = ArmoryManager::Instance();
    armory.SelectedWeapon();
    armory.SelectedCharacter();
    prefs.SetDeathMatchCount(prefs.GetDeathMatchCount() + 1);
    BattleAnalytics::ReportAndSend(BattleAnalytics::BattleStart());
    if (LoadingScreen* loading = loadingScreen.get()) {
        loading->gameObject().SetActive(true);
        loading->LoadScene(LoadingScreen::RandomGameScreen());
    }
    AudioSetup::MatchStarts();
}

void MenuController::GetMoreCoins(const std::string& placement) {
    Click();
    AdsLoader* loader = adsLoader.get();
    if (!loader) return;
    // The callback captures nothing of this menu and pays its 300 coins only when the advert
    // reports that it was watched.
    loader->Show(
        [](bool watched) {
            if (watched) CurrencyManager::Instance().AddCoins(kAdvertCoins, kAdvertCategory, kAdvertItemId);
        },
        placement);
}

void MenuController::AcceptGdpr() {
    Click();
    HideOutline(false);
    if (MaxIntegration* ads = MaxIntegration::Instance()) ads->AcceptGdpr();
}

void MenuController::OpenTerms() {
    Click();
    BrowserLink::Open(BrowserLink::kPrivacyPolicy);
}

void MenuController::HideOutline(bool hide) {
    if (OutlineEffect* outline = outlineEffect.get()) outline->enabled = !hide;
}

}  // namespace vd
