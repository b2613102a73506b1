/*
 * Builds the object tree of the arena's screens in code and hands the parts to a new
 * GameController. A small maker object creates named children; the build functions use it for the
 * HUD, menu, revive offer, result screen and stage flags, and store what they make in the fields
 * of the controller or of the panel it belongs to. Panels that the flow opens later start hidden.
 * Attach runs these steps and finishes with the HUD canvas, which is given the filled controller.
 */
#include "arena/MatchFlowBuilder.h"

#include <string>

#include "arena/BonusStageSetup.h"
#include "arena/GameController.h"
#include "arena/HudImage.h"
#include "arena/HudSlider.h"
#include "combat/CharactersData.h"
#include "combat/GameResultController.h"
#include "combat/LeagueCompletedController.h"
#include "combat/RankUpController.h"
#include "combat/RankUpWindow.h"
#include "combat/ReviveController.h"
#include "combat/StageIndicator.h"
#include "combat/Summary.h"
#include "combat/SummaryRow.h"
#include "combat/WeaponsData.h"
#include "combat/ZoneCompletedController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/ui/UIText.h"
#include "frontend/FadeScreen.h"
#include "frontend/LoadingScreen.h"
#include "frontend/hud/HudCanvas.h"
#include "frontend/RankRewardCell.h"
#include "progression/LeagueManager.h"
#include "progression/LocalizedText.h"
#include "services/AdsLoader.h"

namespace vd {
namespace {

// Small helpers that make a named child and hand back its new component.
class PanelMaker {
public:
    explicit PanelMaker(World& world) : world_(world) {}

    // The active flag is set before the object is handed back, so a panel made hidden is already
    // inactive when its component is added.
    GameObject* Child(GameObject& parent, const char* name, bool shown = true) {
        GameObject* object = world_.Create(name, &parent.transform());
        object->SetActive(shown);
        return object;
    }
    template <typename T>
    T* Add(GameObject& parent, const char* name, bool shown = true) {
        return Child(parent, name, shown)->AddComponent<T>();
    }
    // A text the game sets; it takes the active language's font when it starts.
    UIText* Text(GameObject& parent, const char* name, bool shown = true) {
        auto* text = Add<UIText>(parent, name, shown);
        text->gameObject().AddComponent<LocalizedText>();
        return text;
    }
    // A fixed label translated from `key`.
    void Label(GameObject& parent, const char* key) {
        // LocalizedText fills the UIText beside it from key. Text() sets no key, because there the
        // game code writes the value.
        GameObject* object = Child(parent, "Label");
        object->AddComponent<UIText>();
        object->AddComponent<LocalizedText>()->key = key;
    }
    // A button with a fixed label.
    GameObject* Button(GameObject& parent, const char* name, const char* key, bool shown = true) {
        GameObject* button = Child(parent, name, shown);
        Label(*button, key);
        return button;
    }
    HudImage* Image(GameObject& parent, const char* name) { return Add<HudImage>(parent, name); }
    AdsLoader* Loader(GameObject& parent) { return Add<AdsLoader>(parent, "AdsLoader", false); }
    // A panel with the fade animation; the component finds the animator on its object.
    template <typename T>
    T* FadingPanel(GameObject& parent, const char* name) {
        // The Animator has to be in place before T is added, since T looks for it on the same
        // object. The panel starts hidden, and GameController activates it just before it begins
        // the fade or the load.
        GameObject* object = Child(parent, name, false);
        object->AddComponent<Animator>(AnimationLibrary::Instance().Get(MatchFlowBuilder::kFadePanelAnimation));
        return object->AddComponent<T>();
    }

private:
    World& world_;
};

void BuildHud(PanelMaker& make, GameObject& root, GameController& flow) {
    GameObject* hud = make.Child(root, "Hud");
    // The count sits in a holder of its own, so GameController can switch the whole block off
    // outside league mode with one flag.
    GameObject* alive = make.Child(*hud, "Alive");
    flow.alive = alive;
    flow.players = make.Text(*alive, "Players");
    flow.level = make.Text(*hud, "Level");
    flow.xpBar = make.Add<HudSlider>(*hud, "XpBar");
    flow.kills = make.Text(*hud, "Kills");
    flow.coins = make.Text(*hud, "Coins");
    flow.weaponImage = make.Image(*hud, "WeaponImage");
    // The row template is registered before the Summary exists, so it is ready when the first kill
    // adds a row.
    SummaryRow::RegisterTemplate();
    flow.summary = make.Add<Summary>(*hud, "Summary");
    // Hidden until the streak animation shows it; the same animation hides it again at its end.
    flow.streak = make.Text(*hud, "Streak", false);
}

void BuildMenu(PanelMaker& make, GameObject& root, GameController& flow) {
    // Starts hidden, so the first back key opens it: the toggle in Navigate reads this object's
    // active flag.
    GameObject* menu = make.Child(root, "Menu", false);
    make.Label(*menu, "menu_title");
    make.Button(*menu, "Leave", "menu_leave");
    make.Button(*menu, "Resume", "menu_resume");
    flow.menu = menu;
}

void BuildRevive(PanelMaker& make, GameObject& root, GameController& flow) {
    // The panel's parts become children of the controller's own object, so they appear and vanish
    // together with it.
    auto* revive = make.Add<ReviveController>(root, "ReviveScreen", false);
    GameObject& panel = revive->gameObject();
    make.Label(panel, "revive_title");
    make.Button(panel, "Watch", "revive_watch");
    make.Button(panel, "Decline", "revive_decline");
    revive->countdownImage = make.Image(panel, "CountdownImage");
    revive->countdownText = make.Text(panel, "CountdownText");
    revive->characters = make.Image(panel, "Characters");
    revive->adsLoader = make.Loader(panel);
    flow.reviveController = revive;
}

// Controller, window and rewards block are nested, and each starts hidden with its own active
// flag, so the window can be up while the rewards block stays off.
RankUpController* BuildRankUp(PanelMaker& make, GameObject& screen) {
    auto* controller = make.Add<RankUpController>(screen, "RankUp", false);
    auto* window = make.Add<RankUpWindow>(controller->gameObject(), "RankUpWindow", false);
    controller->rankUpWindow = window;
    GameObject& panel = window->gameObject();
    make.Label(panel, "rank_up_title");
    window->rankValue = make.Text(panel, "RankValue");
    make.Button(panel, "Close", "result_continue");
    GameObject* block = make.Child(panel, "RewardsBlock", false);
    make.Label(*block, "rank_up_rewards");
    window->rewardsBlock = block;
    GameObject* rewards = make.Child(*block, "Rewards");
    window->rewards = rewards;
    // Makes one hidden cell, named after the item, for each weapon and each character in the
    // catalogues. An item added to a catalogue therefore gets its cell without a change here.
    auto addCell = [&](const std::string& itemName) {
        GameObject* cellObject = make.Child(*rewards, itemName.c_str(), false);
        auto* cell = cellObject->AddComponent<RankRewardCell>();
        cell->qualityText = make.Text(*cellObject, "QualityText");
    };
    for (const WeaponData& weapon : WeaponsData::Catalogue().data) addCell(weapon.name);
    for (const CharacterData& character : CharactersData::Catalogue().data) addCell(character.name);
    return controller;
}

void BuildResult(PanelMaker& make, GameObject& root, GameController& flow) {
    auto* result = make.Add<GameResultController>(root, "ResultScreen", false);
    GameObject& screen = result->gameObject();
    result->currentRank = make.Text(screen, "CurrentRank");
    result->currentRankProgress = make.Text(screen, "CurrentRankProgress");
    result->currentRankFill = make.Image(screen, "CurrentRankFill");
    result->futureRankFill = make.Image(screen, "FutureRankFill");
    // Each number sits in a row with its caption.
    auto row = [&](const char* name, const char* key) {
        // The row's value text is returned, not the row itself, because the result screen only has
        // to write the number; the caption beside it is fixed.
        GameObject* line = make.Child(screen, name);
        make.Label(*line, key);
        return make.Text(*line, "Value");
    };
    result->kills = row("Kills", "result_kills");
    result->damage = row("Damage", "result_damage");
    result->chests = row("Chests", "result_chests");
    result->coins = row("Coins", "result_coins");
    result->rank = row("Rank", "result_rank_points");
    result->doubleRewardBtn = make.Button(screen, "DoubleRewardBtn", "result_double_reward", false);
    // Home and Restart share this holder, so one active flag shows or hides both. The "home" and
    // "restart" entries of GameController's button table both test this object.
    GameObject* homeRestart = make.Child(screen, "HomeRestartBtn", false);
    make.Button(*homeRestart, "Home", "result_home");
    make.Button(*homeRestart, "Restart", "result_restart");
    result->homeRestartBtn = homeRestart;
    result->continueBtn = make.Button(screen, "ContinueBtn", "result_continue", false);
    result->adsLoader = make.Loader(screen);

    // This window, the league window and the rank-up window are children of the result screen.
    // Each must also be stored in result, because PendingPrompt looks for them there and treats an
    // unset one as not shown.
    auto* zone = make.Add<ZoneCompletedController>(screen, "ZoneCompleted", false);
    make.Label(zone->gameObject(), "zone_completed_title");
    make.Button(zone->gameObject(), "Close", "result_continue");
    zone->spritesHolder = make.Image(zone->gameObject(), "SpritesHolder");
    zone->zone = make.Text(zone->gameObject(), "Zone");
    result->zoneCompleted = zone;

    auto* league = make.Add<LeagueCompletedController>(screen, "LeagueCompleted", false);
    make.Label(league->gameObject(), "league_completed_title");
    make.Button(league->gameObject(), "Close", "result_continue");
    league->spritesHolder = make.Image(league->gameObject(), "SpritesHolder");
    league->notice = make.Text(league->gameObject(), "Notice");
    result->leagueCompleted = league;

    result->rankUpController = BuildRankUp(make, screen);
    flow.gameResultController = result;
}

void BuildStageIndicator(PanelMaker& make, GameObject& root, GameController& flow) {
    auto* indicator = make.Add<StageIndicator>(root, "StageIndicator", false);
    make.Label(indicator->gameObject(), "stage_title");
    // The number of flags comes from the first entry of LeagueManager::Arenas, which must
    // therefore not be empty. With 4 arenas in it, the flags are Flag_0 to Flag_3, at the same
    // indices in the vector.
    const size_t arenas = LeagueManager::Arenas.front().size();
    for (size_t i = 0; i < arenas; ++i) {
        const std::string name = "Flag_" + std::to_string(i);
        indicator->flags.push_back(make.Child(indicator->gameObject(), name.c_str(), false));
    }
    flow.stageIndicator = indicator;
}

}  // namespace

GameController* MatchFlowBuilder::Attach(World& world, GameObject& gameControllerObject) {
    // A second call on the same object returns the controller from the first, so the panels are
    // not built twice.
    if (GameController* existing = gameControllerObject.GetComponent<GameController>()) return existing;
    PanelMaker make(world);
    gameControllerObject.SetTag(GameController::kTag);
    auto* flow = gameControllerObject.AddComponent<GameController>();
    BuildHud(make, gameControllerObject, *flow);
    BuildMenu(make, gameControllerObject, *flow);
    BuildRevive(make, gameControllerObject, *flow);
    BuildResult(make, gameControllerObject, *flow);
    BuildStageIndicator(make, gameControllerObject, *flow);
    // The offer panels come from the bonus stage's own builder. All panel fields must be filled
    // before HudCanvas::Build receives the controller, so a new panel belongs above that call.
    const BonusStageSetup::OfferPanels offers = BonusStageSetup::BuildOfferPanels(world, gameControllerObject);
    flow->bonusAdsOfferPerk = offers.perk;
    flow->bonusAdsOfferHeal = offers.heal;
    flow->loadingScreen = make.FadingPanel<LoadingScreen>(gameControllerObject, "LoadingPanel");
    flow->fadeScreen = make.FadingPanel<FadeScreen>(gameControllerObject, "FadePanel");
    HudCanvas::Build(world, *flow);  // the screen that draws these panels and presses their buttons
    return flow;
}

// Offers Attach as a free function, with the same result, including the return of an existing
// controller.
GameController* AttachMatchFlow(World& world, GameObject& gameControllerObject) {
    return MatchFlowBuilder::Attach(world, gameControllerObject);
}

}  // namespace vd
