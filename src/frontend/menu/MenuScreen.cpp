/*
 * Fills the main menu from saved progress. Show sets up everything on opening, from fighter and
 * nick to rank bar and follow button, then calls UpdateUI, which Update repeats to keep the coins
 * and quest badge current. Widget references are tested before use, so a menu built without one
 * skips that part.
 */
#include "frontend/menu/MenuScreen.h"

#include "arena/Character.h"
#include "content/ResourceManager.h"
#include "core/Format.h"
#include "core/Random.h"
#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTextInput.h"
#include "frontend/UiSoundsManager.h"
#include "frontend/widgets/FoldAnimation.h"
#include "frontend/menu/BrowserLink.h"
#include "frontend/menu/MenuText.h"
#include "frontend/menu/Showcase.h"
#include "frontend/menu/StatList.h"
#include "progression/CurrencyManager.h"
#include "progression/Localization.h"
#include "progression/Preferences.h"
#include "progression/QuestManager.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

const glm::vec3 kShowcasePosition{0.0f, -0.8f, 0.0f};
constexpr float kStageHeight = -1.0f;

}  // namespace

std::string MenuScreen::EnsureNick() {
    Preferences& prefs = Preferences::Instance();
    std::string nick = prefs.GetNick();
    if (nick.empty()) {
        // Range leaves out its upper bound, so the + 1 lets 9998 be drawn; saving the result at
        // once makes later calls return the same nick.
        nick = Format(kNickFormat, Random::Engine().Range(kNickNumberMin, kNickNumberMax + 1));
        prefs.SetNick(nick);
    }
    return nick;
}

void MenuScreen::Show() {
    Activate(true);
    if (Character* model = character.get()) {
        model->transform().SetLocalPosition(kShowcasePosition);
        Showcase::Dress(*model);
    }
    if (GameObject* pedestal = stage.get()) {
        glm::vec3 p = pedestal->transform().localPosition();
        pedestal->transform().SetLocalPosition({0.0f, kStageHeight, p.z});
    }
    if (statList) statList->UpdateStats();
    if (UiTextInput* input = nickInput.get()) {
        // Puts the field's own text back unchanged, just to give it the active language's font.
        if (input->textComponent) MenuText::Set(input->textComponent.get(), input->textComponent->text);
        input->SetText(EnsureNick());
    }
    const RankManager& ranks = RankManager::Instance();
    // Rank() counts from zero, so the first rank reads as 1.
    MenuText::Set(rank.get(), Format("{0} {1}", ranks.Rank() + 1, Localization::Instance().Translate(kRankKey)));
    MenuText::Set(rankProgress.get(), Format("{0} / {1}", ranks.Progress(), ranks.Threshold()));
    if (UiImage* line = rankLine.get()) {
        // The casts keep the fraction: 30 of 120 fills 0.25, where integer division would give 0.
        // A zero threshold leaves the bar empty.
        line->fillAmount = ranks.Threshold() > 0
                               ? static_cast<float>(ranks.Progress()) / static_cast<float>(ranks.Threshold())
                               : 0.0f;
    }
    if (GameObject* follow = instaBtn.get()) follow->SetActive(!Preferences::Instance().GetInstaFollow());
    UpdateUI();
}

void MenuScreen::Hide() { Activate(false); }

void MenuScreen::UpdateUI() {
    if (UIText* coins = coinsValue.get()) {
        const std::string value = Format("{0}", CurrencyManager::Instance().Coins());
        // Comparing first avoids resetting font and text while the number stays the same.
        if (coins->text != value) MenuText::Set(coins, value);
    }
    const std::int32_t ready = QuestManager::Instance().CompleteQuestsCount();
    if (GameObject* badge = questIndicator.get()) badge->SetActive(ready > 0);
    if (UIText* count = questIndicatorValue.get()) {
        const std::string value = Format("{0}", ready);
        if (count->text != value) MenuText::Set(count, value);
    }
}

void MenuScreen::StatsPressed(FoldAnimation* fold) {
    // Pressing with the list closed sets isStatsOpened, records StatListShow and calls Fold(true);
    // flag and state change even when fold is null.
    const bool wasOpen = isStatsOpened;
    isStatsOpened = !isStatsOpened;
    statListState = wasOpen ? CloseStatList : OpenStatList;
    if (fold) {
        fold->show = OpenStatList;
        fold->hide = CloseStatList;
        fold->Fold(isStatsOpened);
    }
    if (UiSoundsManager* s = UiSoundsManager::Instance()) s->Click();
}

void MenuScreen::OnNickChanged() {
    if (UiTextInput* input = nickInput.get()) Preferences::Instance().SetNick(input->text());
}

void MenuScreen::InstaFollow(std::int32_t value) {
    // Hiding the button and saving the flag keep this to one reward, since Show leaves the button
    // hidden once the flag is set.
    if (GameObject* follow = instaBtn.get()) follow->SetActive(false);
    Preferences::Instance().SetInstaFollow(true);
    CurrencyManager::Instance().AddCoins(value, kFollowCategory, kFollowItemId);
    BrowserLink::Open(BrowserLink::kSocialPage);
}

}  // namespace vd
