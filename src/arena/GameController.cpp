/*
 * Connects the arena scene's screens to the match. At start it hooks callbacks into the match
 * controller, the bonus island and the upgrade picker; these later open the revive offer, the
 * result screen, the stage flags, an advert offer or the next arena. Each frame it copies the
 * fighter's numbers into the HUD and handles the back key. Leaving, restarting and moving on share
 * one flag, so the first request for a scene change wins. A table of named buttons lets a caller
 * without a screen play the same flow.
 */
#include "arena/GameController.h"

#include <functional>

#include "arena/ArenaController.h"
#include "arena/BattleAnalytics.h"
#include "arena/BonusIsland.h"
#include "arena/HudImage.h"
#include "arena/HudSlider.h"
#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "arena/PlayerController.h"
#include "arena/PlayerInfo.h"
#include "combat/BonusAdsOfferController.h"
#include "combat/GameResultController.h"
#include "combat/LeagueCompletedController.h"
#include "combat/RankUpController.h"
#include "combat/ReviveController.h"
#include "combat/SessionUpgrades.h"
#include "combat/StageIndicator.h"
#include "combat/Summary.h"
#include "combat/ZoneCompletedController.h"
#include "core/Clock.h"
#include "core/Format.h"
#include "core/Input.h"
#include "core/Log.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UIText.h"
#include "frontend/UiSoundsManager.h"
#include "frontend/FadeScreen.h"
#include "frontend/LoadingScreen.h"
#include "progression/ArmoryManager.h"
#include "progression/LeagueManager.h"
#include "progression/Localization.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

constexpr const char* kCountFormat = "{0}";

bool Shown(const GameObject* object) { return object && object->activeSelf(); }

void SetText(const Ref<UIText>& text, std::string value) {
    if (text) text->text = std::move(value);
}

}  // namespace

// ---------------------------------------------------------------- start and frame

void GameController::Start() {
    // Has to come before WireCallbacks, which hooks into the controller found here.
    FindArenaController();
    WireCallbacks();

    // Taken once, so that Leave and the result screen name the place where this scene began,
    // whatever LeagueManager holds by then. The manager's values are raised by one: its zone 2 is
    // kept as 3.
    const LeagueManager& league = LeagueManager::Instance();
    startLeague = league.ActiveLeague() + 1;
    startZone = league.ActiveZone() + 1;
    startArena = league.ActiveArenaIndex() + 1;

    if (alive) alive->SetActive(ArenaController::mode == ArenaController::Mode::League);
    if (weaponImage) weaponImage->sprite = ArmoryManager::Instance().SelectedWeapon().name;
}

// A controller set in the scene is kept; the tag search is the fallback. A failed search does not
// stop the scene: PlayerFighter then returns null, and the HUD refresh and the reports that need a
// fighter are skipped.
void GameController::FindArenaController() {
    if (arenaController) return;
    if (GameObject* manager = world().FindWithTag(kArenaManagerTag)) {
        arenaController = manager->GetComponent<ArenaController>();
    }
    if (!arenaController) Log::Error("flow", "no match controller on the \"ArenaManager\" object; the HUD stays empty");
}

void GameController::WireCallbacks() {
    // Each callback holds its own Ref to this component and tests it first, so a call that arrives
    // after the component is gone does nothing.
    Ref<GameController> self(this);
    if (ArenaController* match = arenaController.get()) {
        match->ReviveAction = [self] {
            if (self) self->ShowReviveScreen();
        };
        match->StageIndicationAction = [self] {
            if (self) self->ShowStageIndicators();
        };
        match->ResultAction = [self](bool win) {
            if (self) self->ShowResultScreen(win);
        };
        if (vd::BonusIsland* island = match->BonusIsland()) {
            island->NextStageAction = [self] {
                if (self) self->LaunchNextStage();
            };
            island->VendorOfferAction = [self](Vendor::VendorType type) {
                if (self) self->ShowBonusAdsOffer(type);
            };
        }
    }
    // A picker set in the scene wins over the search, and its own two links below are likewise
    // filled only when empty.
    if (!sessionUpgrades) sessionUpgrades = world().FindObjectOfType<SessionUpgrades>();
    if (SessionUpgrades* picker = sessionUpgrades.get()) {
        picker->perkUpgradeEvent = [self](const SessionPerk& perk) {
            if (self) self->UpgradePerkEvent(perk);
        };
        picker->abilityUpgradeEvent = [self](Ability& ability) {
            if (self) self->UpgradeAbilityEvent(ability);
        };
        if (!picker->playerController) picker->playerController = world().FindObjectOfType<PlayerController>();
        if (!picker->player) picker->player = PlayerFighter();
    }
}

// Works from the status stored by the last Update. An empty key means there is nothing to tell,
// and is not passed on as a translation key.
std::string GameController::SaveNotice() const {
    const std::string_view key = Preferences::SaveNoticeKey(saveStatus_);
    return key.empty() ? std::string() : Localization::Instance().Translate(std::string(key));
}

// Null when there is no match controller or it holds no fighter. A non-null result also proves
// that arenaController is set, which RefreshHud and Leave rely on when they use it without a test.
vd::Player* GameController::PlayerFighter() const {
    ArenaController* match = arenaController.get();
    return match ? match->Player.get() : nullptr;
}

void GameController::Update() {
    // Polled every frame: a save waiting for room is retried (the store spaces the tries out).
    saveStatus_ = Preferences::Instance().GetSaveStatus();
    RefreshHud();
    if (Input::BackKeyDown()) Navigate();
}

// Runs each frame, so a text is rebuilt only when its number differs from the one last shown. The
// shown values start at -1, which makes the first pass write any count of zero or more.
void GameController::RefreshHud() {
    vd::Player* fighter = PlayerFighter();
    const PlayerInfo* info = fighter ? fighter->Info.get() : nullptr;
    if (!info) return;

    if (info->Level != shownLevel_) {
        shownLevel_ = info->Level;
        SetText(level, Localization::Instance().Translate(kLevelKey, {info->Level}));
    }
    // A full bar takes Level + 1 experience: at level 3 with 2 experience it stands at 2 / 4 =
    // 0.5. The cast keeps the division in floating point.
    if (xpBar) xpBar->value = info->Xp / static_cast<float>(info->Level + 1);
    if (info->Kills != shownKills_) {
        shownKills_ = info->Kills;
        SetText(kills, Format(kCountFormat, info->Kills));
    }
    if (info->Coins != shownCoins_) {
        shownCoins_ = info->Coins;
        SetText(coins, Format(kCountFormat, info->Coins));
    }
    const std::int32_t aliveCount = arenaController->AlivePlayersCount();
    if (aliveCount != shownAlive_) {
        shownAlive_ = aliveCount;
        SetText(players, Format(kCountFormat, aliveCount));
    }

    // Polled each frame, so with two choices pending the second is offered once the picker has
    // closed on the first. Without the test of shown, new upgrades would be generated every frame
    // while the player is choosing.
    if (SessionUpgrades* picker = sessionUpgrades.get(); picker && !picker->shown && info->AvailableUpgrades > 0) {
        picker->GenerateUpgrades();
    }
}

// ---------------------------------------------------------------- menu and scene changes

void GameController::Navigate() {
    vd::Player* fighter = PlayerFighter();
    if (fighter && fighter->IsDead) return;
    MenuPressed(!Shown(menu.get()));
}

void GameController::MenuPressed(bool open) {
    if (menu) menu->SetActive(open);
    PlayClick();
}

void GameController::PlayClick() {
    if (UiSoundsManager* sounds = UiSoundsManager::Instance()) sounds->Click();
}

void GameController::Leave() {
    if (sceneChangeRequested_) return;
    // Once the result screen has reported the match, leaving is only the way home.
    const bool reported = gameResultController && gameResultController->IsOpened();
    vd::Player* fighter = PlayerFighter();
    if (!reported && fighter && fighter->Info) {
        // The report goes out before the fade starts, while the match and the fighter's info are
        // still at hand. It carries the place stored by Start, not the current one.
        ArenaController& match = *arenaController;
        BattleAnalytics::ReportAndSend(BattleAnalytics::BattleFinish(
            *fighter->Info, match.StartTime, match.Revived, BattleAnalytics::kLeaveResult,
            BattleAnalytics::ResultPlacement::BeforeAccountLevel, {startLeague, startZone, startArena},
            SaturatingAdd(RankManager::Instance().Rank(), 1)));
    }
    FadeToMenu();
}

void GameController::Home() {
    if (sceneChangeRequested_) return;
    FadeToMenu();
}

void GameController::FadeToMenu() {
    // Raised before the fade begins, because the scene's buttons can still be pressed until the
    // new scene loads. Nothing in this class lowers it again, so the request is final for this
    // scene.
    sceneChangeRequested_ = true;
    if (MatchTrace* trace = MatchTrace::Installed()) trace->SceneLoad(kMenuScene);
    if (fadeScreen) {
        fadeScreen->gameObject().SetActive(true);
        fadeScreen->FadeToScreen(kMenuScene);
    } else {
        Log::Warn("flow", "no fade panel in the arena scene; loading the menu at once");
        SceneManager::LoadScene(kMenuScene);
    }
}

void GameController::Restart() {
    if (sceneChangeRequested_) return;
    Preferences& prefs = Preferences::Instance();
    std::string scene;
    // The mode decides where the scene name comes from and which play counter rises. In a league,
    // PrepareForBattle has to run before ActiveArena is read, since it takes the zone back to its
    // first arena; read earlier, the name could be that of a later arena.
    if (ArenaController::mode == ArenaController::Mode::League) {
        LeagueManager& league = LeagueManager::Instance();
        league.PrepareForBattle();
        scene = league.ActiveArena();
        prefs.SetLeagueCount(SaturatingAdd(prefs.GetLeagueCount(), 1));
    } else {
        scene = LoadingScreen::RandomGameScreen();
        prefs.SetDeathMatchCount(SaturatingAdd(prefs.GetDeathMatchCount(), 1));
    }
    BattleAnalytics::ReportAndSend(BattleAnalytics::BattleStart());
    LoadArena(scene);
}

// Continues the league run: no start report, no play counter and no PrepareForBattle, which would
// send the player back to the zone's first arena. It loads whichever arena LeagueManager holds as
// active at this moment.
void GameController::LaunchNextStage() {
    if (sceneChangeRequested_) return;
    LoadArena(LeagueManager::Instance().ActiveArena());
}

// Does not test sceneChangeRequested_ itself; callers must do so first, as Restart and
// LaunchNextStage do.
void GameController::LoadArena(const std::string& scene) {
    sceneChangeRequested_ = true;
    if (MatchTrace* trace = MatchTrace::Installed()) trace->SceneLoad(scene);
    if (loadingScreen) {
        loadingScreen->gameObject().SetActive(true);
        loadingScreen->LoadScene(scene);
    } else {
        Log::Warn("flow", "no loading panel in the arena scene; loading \"" + scene + "\" at once");
        SceneManager::LoadScene(scene);
    }
}

// ---------------------------------------------------------------- revive and result

void GameController::ShowReviveScreen() {
    // Once the revive has been taken in this scene, or when there is no panel, the match goes
    // straight to a lost result. Only the missing panel is logged, as a used-up revive is normal
    // play.
    if (!allowRevive || !reviveController) {
        if (allowRevive) Log::Warn("flow", "no revive panel in the arena scene; the match ends");
        ShowResultScreen(false);
        return;
    }
    Ref<GameController> self(this);
    reviveController->Show([self](bool revive) {
        if (!self) return;
        if (MatchTrace* trace = MatchTrace::Installed()) {
            if (vd::Player* fighter = self->PlayerFighter()) trace->Revive(*fighter, revive);
        }
        if (!revive) {
            self->ShowResultScreen(false);
            return;
        }
        if (ArenaController* match = self->arenaController.get()) match->Revive();
        // Only an accepted revive uses up the offer; the next call of ShowReviveScreen then leads
        // straight to the result.
        self->allowRevive = false;
        if (ArenaController* match = self->arenaController.get()) match->ResetCompletionTrigger();
    });
    if (menu) menu->SetActive(false);
}

void GameController::ShowResultScreen(bool win) {
    if (menu) menu->SetActive(false);
    if (!gameResultController) {
        Log::Error("flow", "no result screen in the arena scene; the match cannot be paid out");
        return;
    }
    gameResultController->Show(win, startLeague, startZone, startArena);
}

// ---------------------------------------------------------------- bonus stage

void GameController::ShowStageIndicators() {
    Ref<GameController> self(this);
    // Runs when the indicator calls back, or at once when the scene has none, so a missing panel
    // does not leave the fighter dancing.
    auto stopDancing = [self] {
        if (!self) return;
        if (vd::Player* fighter = self->PlayerFighter()) fighter->StopDancing();
    };
    if (stageIndicator) {
        stageIndicator->Show(stopDancing);
    } else {
        stopDancing();
    }
}

void GameController::ShowBonusAdsOffer(Vendor::VendorType type) {
    Ref<GameController> self(this);
    switch (type) {
        // A panel already open (the player stepped up again) stays as it is.
        case Vendor::VendorType::Perk:
            if (!allowBonusPerk || !bonusAdsOfferPerk || bonusAdsOfferPerk->IsShown()) return;
            bonusAdsOfferPerk->Show([self](bool success) {
                // The flag is tested again on success, so a callback that comes twice grants one
                // perk. An offer that ends without success leaves the flag true, and the vendor
                // can make it again. The heal offer below follows the same rule with its own flag.
                if (!self || !success || !self->allowBonusPerk) return;
                self->allowBonusPerk = false;
                if (vd::Player* fighter = self->PlayerFighter()) fighter->AddBonusPerk();
                if (self->sessionUpgrades) self->sessionUpgrades->GeneratePerks();
            });
            return;
        case Vendor::VendorType::Heal:
            if (!allowBonusArmor || !bonusAdsOfferHeal || bonusAdsOfferHeal->IsShown()) return;
            bonusAdsOfferHeal->Show([self](bool success) {
                if (!self || !success || !self->allowBonusArmor) return;
                self->allowBonusArmor = false;
                if (vd::Player* fighter = self->PlayerFighter()) fighter->Heal();
            });
            return;
    }
}

// ---------------------------------------------------------------- kill feed, streaks, upgrades

void GameController::ShowKill(const PlayerInfo& who, const PlayerInfo& whom) {
    if (summary) summary->AddRow(who, whom);
}

// The kill count is the index, held to the list at both ends. With three texts, 0 earlier kills
// give the first, 2 the third and 5 the third again; a negative count gives the first.
std::string GameController::StreakText(const std::vector<std::string>& streaks, std::int32_t killsBefore) {
    if (streaks.empty()) return {};
    const size_t index = killsBefore < 0 ? 0 : static_cast<size_t>(killsBefore);
    return index < streaks.size() ? streaks[index] : streaks.back();
}

void GameController::ShowStreak(const PlayerInfo& who) {
    const std::vector<std::string> streaks = Localization::Instance().TranslateArray(kStreaksKey);
    if (streaks.empty() || !streak) return;
    streak->text = StreakText(streaks, who.Kills);
    // A running animation is stopped first; otherwise two sequences would lower the same alpha,
    // and the older one would hide the new text too early.
    if (streakAnimation_ != 0) StopSequence(streakAnimation_);
    streakAnimation_ = StartSequence(StreakAnimation());
}

// ShowStreak has tested streak before starting this, so the first lines use it directly. After a
// wait it is tested again, since the text can be gone by the time the sequence resumes.
Sequence GameController::StreakAnimation() {
    streak->color.a = 1.0f;
    streak->gameObject().SetActive(true);
    co_await Wait(kStreakHold);
    while (streak) {
        // Lowers alpha by 1 per second at any frame rate: with frames of 0.25 s it goes 0.75, 0.5,
        // 0.25, 0 and stops at the fourth step.
        streak->color.a -= Time::deltaTime();
        if (streak->color.a <= 0.0f) break;
        co_await NextFrame();
    }
    if (streak) streak->gameObject().SetActive(false);
    streakAnimation_ = 0;
}

void GameController::UpgradePerkEvent(const SessionPerk& perk) {
    vd::Player* fighter = PlayerFighter();
    if (!fighter || !fighter->Info) return;
    BattleAnalytics::ReportAndSend(BattleAnalytics::SkillUpgrade(perk, *fighter->Info));
}

void GameController::UpgradeAbilityEvent(Ability& ability) { (void)ability; }

// ---------------------------------------------------------------- headless play

GameController::Prompt GameController::PendingPrompt() const {
    if (reviveController && reviveController->IsShown()) return Prompt::Revive;
    if (GameResultController* result = gameResultController.get(); result && result->IsOpened()) {
        if (result->leagueCompleted && result->leagueCompleted->IsShown()) return Prompt::LeagueCompleted;
        if (result->zoneCompleted && result->zoneCompleted->IsShown()) return Prompt::ZoneCompleted;
        if (result->rankUpController && result->rankUpController->IsShown()) return Prompt::RankUp;
        if (result->HasPaidOut()) return Prompt::Result;
    }
    if ((bonusAdsOfferPerk && bonusAdsOfferPerk->IsShown()) || (bonusAdsOfferHeal && bonusAdsOfferHeal->IsShown())) {
        return Prompt::BonusOffer;
    }
    return Prompt::None;
}

// One on-screen button: its name, whether it can be pressed now, and what pressing it does
// (the same operation the panel's button calls).
struct GameController::Button {
    std::string_view name;
    std::function<bool(const GameController&)> available;
    // Called only after available has returned true. Several of these functions follow panel
    // pointers without a test and depend on that.
    std::function<void(GameController&)> press;
};

BonusAdsOfferController* GameController::OpenBonusOffer() const {
    if (bonusAdsOfferPerk && bonusAdsOfferPerk->IsShown()) return bonusAdsOfferPerk.get();
    if (bonusAdsOfferHeal && bonusAdsOfferHeal->IsShown()) return bonusAdsOfferHeal.get();
    return nullptr;
}

// The pointer to member lets one test serve all the result buttons. Asking for Prompt::Result
// means that a league, zone or rank-up window on top blocks the buttons beneath it, as does a
// payout that is not done.
bool GameController::ResultButtonShown(const Ref<GameObject> GameResultController::*button) const {
    const GameResultController* result = gameResultController.get();
    return result && result->IsShown() && PendingPrompt() == Prompt::Result && Shown((result->*button).get());
}

bool GameController::ReviveShown() const { return reviveController && reviveController->IsShown(); }

// Built once, on first use, and shared by all controllers: the functions capture nothing and
// receive the controller as an argument.
const std::vector<GameController::Button>& GameController::Buttons() {
    static const std::vector<Button> buttons = {
        {"revive",
         [](const GameController& g) { return g.ReviveShown() && !g.reviveController->IsWaitingForAdvert(); },
         [](GameController& g) { g.reviveController->Revive(); }},
        {"decline", [](const GameController& g) { return g.ReviveShown() || g.OpenBonusOffer(); },
         [](GameController& g) {
             // The revive offer comes first, as in PendingPrompt. When it is not shown, available
             // has already established that a bonus offer is open.
             if (g.ReviveShown()) {
                 g.reviveController->Close();
             } else {
                 g.OpenBonusOffer()->Close();
             }
         }},
        {"watch",
         [](const GameController& g) {
             const BonusAdsOfferController* offer = g.OpenBonusOffer();
             return offer && !offer->IsWaitingForAdvert();
         },
         [](GameController& g) { g.OpenBonusOffer()->ProvideBonus(); }},
        {"close",
         [](const GameController& g) {
             const Prompt top = g.PendingPrompt();
             return top == Prompt::LeagueCompleted || top == Prompt::ZoneCompleted || top == Prompt::RankUp;
         },
         [](GameController& g) {
             GameResultController& result = *g.gameResultController;
             switch (g.PendingPrompt()) {
                 case Prompt::LeagueCompleted: result.leagueCompleted->Close(); return;
                 case Prompt::ZoneCompleted: result.zoneCompleted->Close(); return;
                 // Reached only for the rank-up window, because available lets just three prompts
                 // through and the other two are handled above.
                 default: result.rankUpController->Close(); return;
             }
         }},
        {"double_reward", [](const GameController& g) { return g.ResultButtonShown(&GameResultController::doubleRewardBtn); },
         [](GameController& g) { g.gameResultController->DoubleReward(); }},
        {"continue", [](const GameController& g) { return g.ResultButtonShown(&GameResultController::continueBtn); },
         [](GameController& g) { g.Home(); }},
        {"home", [](const GameController& g) { return g.ResultButtonShown(&GameResultController::homeRestartBtn); },
         [](GameController& g) { g.Home(); }},
        {"restart", [](const GameController& g) { return g.ResultButtonShown(&GameResultController::homeRestartBtn); },
         [](GameController& g) { g.Restart(); }},
        {"menu",
         [](const GameController& g) {
             const vd::Player* fighter = g.PlayerFighter();
             return !(fighter && fighter->IsDead);
         },
         [](GameController& g) { g.MenuPressed(!Shown(g.menu.get())); }},
        {"leave", [](const GameController& g) { return Shown(g.menu.get()); }, [](GameController& g) { g.Leave(); }},
    };
    return buttons;
}

// True means that the button's function was called, not that it changed anything: while a scene
// change is under way, "home" can still return true although Home returns at once.
bool GameController::Press(std::string_view button) {
    for (const Button& b : Buttons()) {
        if (b.name != button) continue;
        if (!b.available(*this)) return false;
        b.press(*this);
        return true;
    }
    return false;
}

}  // namespace vd
