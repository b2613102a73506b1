#pragma once
// The arena scene's flow layer and head-up display, on the object tagged "GameController".
// It wires the match controller's and the bonus stage's callbacks to its screens; once per
// frame it shows the player's level, experience, kills, coins and the fighters still alive,
// and opens the upgrade picker while a level-up choice is pending; it shows the kill feed and
// the player's kill-streak texts; it offers the one revive of the arena; it leads to the result
// screen, the next arena of a league zone, a restart or back to the menu; it runs the bonus
// stage's two advert offers; and it reports "player_battle_start" (Restart),
// "player_battle_finish" (Leave) and "skill_upgrade" (a perk taken).
//
// The three availability flags belong to the scene, so every arena of a league zone offers the
// revive again, and every bonus stage its perk and heal offers.
//
// Headless play: the simulator's autopilot reads PendingPrompt() and presses the panels'
// buttons by name with Press() ("revive", "decline", "double_reward", "continue", ...), which
// call the same operations the buttons call.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/Vendor.h"
#include "core/KeyValueStore.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

namespace vd {

class Ability;
class ArenaController;
class BonusAdsOfferController;
class FadeScreen;
class GameObject;
class GameResultController;
class HudImage;
class HudSlider;
class LoadingScreen;
class Player;
class PlayerInfo;
class ReviveController;
class SessionUpgrades;
class StageIndicator;
class Summary;
class UIText;
struct SessionPerk;

class GameController : public Component {
public:
    static constexpr const char* kTag = "GameController";
    static constexpr const char* kArenaManagerTag = "ArenaManager";
    static constexpr const char* kMenuScene = "MenuScreen";
    static constexpr const char* kLevelKey = "lvl_n";           // "LVL {0}"
    static constexpr const char* kStreaksKey = "kill_streaks";  // the streak texts, by kills so far
    static constexpr float kStreakHold = 1.0f;                  // seconds a streak text stays opaque

    // What the flow waits for the player to decide, topmost first.
    enum class Prompt {
        None,             // the match runs
        Revive,           // the revive offer counts down
        LeagueCompleted,  // the league-completed window is up
        ZoneCompleted,    // the zone-completed window is up
        RankUp,           // the rank-up window is up
        Result,           // the result screen is paid out and waits for a button
        BonusOffer,       // a bonus stage advert offer is open
    };

    // ---- set in the scene ----
    Ref<vd::FadeScreen> fadeScreen;            // fades out to another scene (the menu)
    Ref<vd::LoadingScreen> loadingScreen;      // loads an arena scene (restart, next arena)
    Ref<vd::ArenaController> arenaController;  // found by its tag when unset
    Ref<vd::ReviveController> reviveController;
    Ref<GameObject> menu;                      // the in-match menu panel
    Ref<vd::GameResultController> gameResultController;
    Ref<vd::StageIndicator> stageIndicator;
    Ref<BonusAdsOfferController> bonusAdsOfferPerk;
    Ref<BonusAdsOfferController> bonusAdsOfferHeal;
    Ref<GameObject> alive;                     // holds the alive count; shown only in league mode
    Ref<UIText> players;                       // the alive count
    Ref<UIText> level;                         // the player's level
    Ref<HudSlider> xpBar;                      // experience towards the next level
    Ref<UIText> kills;                         // the player's kills in this match
    Ref<UIText> coins;                         // the player's coins in this match
    Ref<Summary> summary;                      // the kill feed
    Ref<UIText> streak;                        // the kill-streak message
    Ref<vd::SessionUpgrades> sessionUpgrades;  // the upgrade picker
    Ref<HudImage> weaponImage;                 // the selected weapon's picture

    // ---- state ----
    bool allowRevive = true;      // the revive is still on offer in this scene
    bool allowBonusPerk = true;   // the perk advert offer is still available
    bool allowBonusArmor = true;  // the heal advert offer is still available
    std::int32_t startLeague = 0; // league, zone and arena at scene start, each counted from 1
    std::int32_t startZone = 0;
    std::int32_t startArena = 0;

    void Start() override;
    void Update() override;

    // ---- buttons of the arena scene ----
    // Opens or closes the in-match menu (the match goes on behind it).
    void MenuPressed(bool open);
    // Gives up the match: reports it and fades to the menu; nothing is paid out.
    void Leave();
    // Back to the menu scene.
    void Home();
    // A new match in the same mode (a league starts its zone again at the first arena).
    void Restart();

    // ---- called by other parts ----
    void ShowReviveScreen();
    void ShowResultScreen(bool win);
    void ShowStageIndicators();
    void LaunchNextStage();
    void ShowBonusAdsOffer(Vendor::VendorType type);
    // A kill with a killer: a kill feed row. `who` killed `whom`.
    void ShowKill(const PlayerInfo& who, const PlayerInfo& whom);
    // The player's kill streak text; `who`'s Kills still counts the kills before this one.
    void ShowStreak(const PlayerInfo& who);
    void UpgradePerkEvent(const SessionPerk& perk);
    void UpgradeAbilityEvent(Ability& ability);

    // The back key: toggles the menu unless the player's fighter is dead.
    void Navigate();

    // The notice the HUD shows while progress is not saved ("Progress could not be saved: the
    // disk is full"), in the player's language; empty while everything is saved.
    std::string SaveNotice() const;
    SaveStatus saveStatus() const { return saveStatus_; }

    // ---- headless play ----
    Prompt PendingPrompt() const;
    // Presses a button that is on screen now; false when it is not (or no button has that
    // name). Names: "revive" and "decline" (revive offer, bonus offer), "double_reward",
    // "continue", "home", "restart" (result screen), "close" (the league, zone or rank-up window
    // on top), "watch" (bonus offer), "menu" (toggles the in-match menu), "leave" (in-match
    // menu).
    bool Press(std::string_view button);

    // The streak text chosen for a player with `killsBefore` kills: entry killsBefore of the
    // list, the last entry past its end, empty for an empty list.
    static std::string StreakText(const std::vector<std::string>& streaks, std::int32_t killsBefore);

private:
    struct Button;
    // The buttons Press knows, each with when it can be pressed and what it does.
    static const std::vector<Button>& Buttons();
    BonusAdsOfferController* OpenBonusOffer() const;
    bool ReviveShown() const;
    // The result screen waits for a button and shows `button` (a member of the screen).
    bool ResultButtonShown(const Ref<GameObject> GameResultController::*button) const;

    vd::Player* PlayerFighter() const;
    void FindArenaController();
    void WireCallbacks();
    void RefreshHud();
    void PlayClick();
    void LoadArena(const std::string& scene);
    void FadeToMenu();
    Sequence StreakAnimation();

    SequenceId streakAnimation_ = 0;
    bool sceneChangeRequested_ = false;  // one scene change per scene: later button presses wait for it
    // The values the HUD texts were last set from (-1: not yet).
    std::int32_t shownLevel_ = -1;
    std::int32_t shownKills_ = -1;
    std::int32_t shownCoins_ = -1;
    std::int32_t shownAlive_ = -1;
    SaveStatus saveStatus_ = SaveStatus::Saved;  // as of this frame's Update
};

}  // namespace vd
