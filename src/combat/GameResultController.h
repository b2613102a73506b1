#pragma once
// The result screen that closes a match. When it opens it stops the match, reports
// "player_battle_finish", and, after the zone- or league-completed window where one applies,
// pays the match out: quest statistics, rank points (with a "rank_up" event per rank gained,
// newest first) and the match's coins. It then shows the numbers of the match and animates the
// rank bar; a watched "double_reward" advert pays the coins and points a second time, once.
//
// The screen is this component's object: shown and hidden through its active flag. Its
// buttons: DoubleReward (doubleRewardBtn); the home, restart and continue buttons belong to the
// match flow (GameController::Home / Restart).

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "services/AdPlacement.h"

namespace vd {

class AdsLoader;
class ArenaController;
class GameObject;
class HudImage;
class LeagueCompletedController;
class PlayerInfo;
class RankUpController;
class UIText;
class ZoneCompletedController;

class GameResultController : public Component {
public:
    static constexpr const char* kArenaManagerTag = "ArenaManager";
    static constexpr const char* kPlacement = AdPlacement::DoubleReward;  // the advert placement
    static constexpr const char* kRankUpEvent = "rank_up";
    static constexpr const char* kCoinsCategory = "reward";
    static constexpr const char* kCoinsItem = "battle_finish";
    static constexpr const char* kRankKey = "rank_n";                 // "RANK {0}"
    static constexpr const char* kProgressFormat = "{0} / {1}";
    static constexpr float kRankAnimationTime = 1.0f;                  // seconds the rank bar moves

    // ---- panel parts ----
    Ref<UIText> currentRank;          // the rank the bar belongs to
    Ref<UIText> currentRankProgress;  // "progress / threshold"
    Ref<HudImage> currentRankFill;    // progress / threshold before this share
    Ref<HudImage> futureRankFill;     // where this share takes the bar, 0..1
    Ref<UIText> kills;
    Ref<UIText> damage;
    Ref<UIText> chests;
    Ref<UIText> coins;                // the match's coins, doubled after the advert
    Ref<UIText> rank;                 // the match's rank points, doubled after the advert
    Ref<GameObject> doubleRewardBtn;  // shown while the double reward is on offer
    Ref<GameObject> homeRestartBtn;   // shown after a loss
    Ref<GameObject> continueBtn;      // shown after a win
    Ref<RankUpController> rankUpController;
    Ref<ZoneCompletedController> zoneCompleted;
    Ref<LeagueCompletedController> leagueCompleted;
    Ref<vd::AdsLoader> adsLoader;     // serves the double-reward advert

    Ref<ArenaController> arenaController;  // found when the screen opens

    bool AllowExtraReward = true;   // the double reward is still on offer
    std::int32_t extraCoins = 0;    // the doubled coins, once granted
    std::int32_t extraXp = 0;       // the doubled rank points, once granted
    std::int32_t oldRank = 0;       // the rank the screen's bar shows, from 0
    std::int32_t oldProgress = 0;   // its progress
    std::int32_t oldThreshold = 0;  // its threshold, > 0
    bool isWin = false;

    // Opens the screen once per match with the outcome and the 1-based league, zone and arena
    // numbers recorded when the arena scene started (meaningful in league mode only). A second
    // call does nothing.
    void Show(bool win, std::int32_t league, std::int32_t zone, std::int32_t arena);
    // The double-reward button: starts the advert; a watched one pays the match out again.
    void DoubleReward();

    // The steps of the payout, in this order (Summarize runs the other three).
    void Summarize();
    void CalculateQuestData(const PlayerInfo& info);
    void AccumulateReward(const PlayerInfo& info);
    void UpdateInfo(const PlayerInfo& info);
    Sequence AnimateRankProgress(std::int32_t xp);

    bool IsShown() const;
    // Show has run (the match was reported).
    bool IsOpened() const { return opened_; }
    // The match has been paid out (after the milestone window, if any).
    bool HasPaidOut() const { return paid_; }
    // The rank bar is moving.
    bool IsAnimating() const { return animation_ != 0; }
    // The player's record of the match, once the screen opened.
    const std::shared_ptr<PlayerInfo>& Info() const { return info_; }

private:
    void FindArenaController();
    void GrantExtraReward();
    void StartRankAnimation(std::int32_t xp);
    // Ends a running bar animation at once, as its last frame would.
    void SettleRankAnimation();
    // The bar takes the rank service's state; a rank gained opens the rank-up window.
    void FinishRankAnimation();
    void TakeRankState();
    void ShowRankState();

    std::shared_ptr<PlayerInfo> info_;
    bool opened_ = false;
    bool paid_ = false;
    SequenceId animation_ = 0;  // the running rank bar animation; 0 for none
};

}  // namespace vd
