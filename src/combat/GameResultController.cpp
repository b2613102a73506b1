/*
 * Closes a match: Show stops and reports it, Summarize pays it out, and UpdateInfo fills in the
 * numbers and starts the rank bar. The old* fields hold the rank state from before the share being
 * shown, so they are read before a payout and refreshed only when the bar finishes. A watched
 * advert sends control through AccumulateReward and UpdateInfo once more. The flags `opened_`,
 * `paid_` and `AllowExtraReward` let each stage happen once.
 */
#include "combat/GameResultController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "arena/ArenaController.h"
#include "arena/BattleAnalytics.h"
#include "arena/HudImage.h"
#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "combat/LeagueCompletedController.h"
#include "combat/RankUpController.h"
#include "combat/ZoneCompletedController.h"
#include "core/Clock.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UIText.h"
#include "progression/CurrencyManager.h"
#include "progression/LeagueManager.h"
#include "progression/Localization.h"
#include "progression/Preferences.h"
#include "progression/QuestManager.h"
#include "progression/RankManager.h"
#include "services/AdsLoader.h"

namespace vd {
namespace {

constexpr const char* kCountFormat = "{0}";

// a / b as a fill, 0..1 (0 for a threshold that is not positive).
float Share(float a, std::int32_t b) { return b > 0 ? std::clamp(a / static_cast<float>(b), 0.0f, 1.0f) : 0.0f; }

void SetText(const Ref<UIText>& text, std::string value) {
    if (text) text->text = std::move(value);
}

void SetFill(const Ref<HudImage>& image, float value) {
    if (image) image->fillAmount = value;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// A controller that is already set is kept; with no tagged manager the reference stays empty, and
// Show works without a match.
void GameResultController::FindArenaController() {
    if (arenaController) return;
    if (GameObject* manager = world().FindWithTag(kArenaManagerTag)) {
        arenaController = manager->GetComponent<ArenaController>();
    }
}

void GameResultController::Show(bool win, std::int32_t league, std::int32_t zone, std::int32_t arena) {
    if (opened_) return;
    opened_ = true;
    gameObject().SetActive(true);
    isWin = win;
    // Nothing is pressable until the match has been paid out.
    SetShown(doubleRewardBtn, false);
    SetShown(homeRestartBtn, false);
    SetShown(continueBtn, false);

    FindArenaController();
    ArenaController* match = arenaController.get();
    if (match) match->Stop();
    // Without a running match that has a fighter record, the league manager's player record is
    // used instead; it may be null too, and then nothing is paid.
    if (match && match->Player && match->Player->Info) {
        info_ = match->Player->Info;
    } else {
        info_ = LeagueManager::Instance().GetPlayerInfo();
    }

    RankManager& ranks = RankManager::Instance();
    if (info_) {
        const bool leagueMode = BattleAnalytics::IsLeague();
        const char* result = leagueMode ? (win ? BattleAnalytics::kWinResult : BattleAnalytics::kLoseResult)
                                        : BattleAnalytics::kDeathMatchResult;
        const std::int64_t startTime = match ? match->StartTime : Clock::UnixSeconds();
        // Sent before the payout, so the rank reported is the one held during the match. Ranks
        // count from 0 and are reported from 1.
        BattleAnalytics::ReportAndSend(BattleAnalytics::BattleFinish(
            *info_, startTime, match && match->Revived, result, BattleAnalytics::ResultPlacement::Last,
            {league, zone, arena}, SaturatingAdd(ranks.Rank(), 1)));
    } else {
        Log::Error("flow", "result screen opened without the player's fighter record; nothing is paid out");
    }

    extraCoins = 0;
    extraXp = 0;
    // Must come before the payout: the bar starts from this state, and a rank gained is recognised
    // by comparing with it.
    TakeRankState();

    // The window calls back later, so the lambda holds a Ref and checks it in case the screen is
    // gone by then.
    Ref<GameResultController> self(this);
    auto summarize = [self] {
        if (self) self->Summarize();
    };
    const LeagueStatus status = LeagueManager::Instance().LastStatus();
    // Passing the last league completes the campaign: its window shows like any other league's.
    const bool leaguePassed = status == LeagueStatus::NextLeague || status == LeagueStatus::Completed;
    // A missing window does not block the payout: the chain then falls through to Summarize.
    if (win && leaguePassed && leagueCompleted) {
        leagueCompleted->Show(summarize);
    } else if (win && status == LeagueStatus::NextZone && zoneCompleted) {
        zoneCompleted->Show(summarize);
    } else {
        Summarize();
    }
}

// The way-out buttons are set before the record is checked, so the screen can be left even when
// there is nothing to pay.
void GameResultController::Summarize() {
    if (paid_) return;
    paid_ = true;
    SetShown(homeRestartBtn, !isWin);
    SetShown(continueBtn, isWin);
    if (!info_) return;
    {
        // Coins, rank, progress and the quest counters of the payout go to disk together.
        const Preferences::Transaction together;
        CalculateQuestData(*info_);
        AccumulateReward(*info_);
    }
    UpdateInfo(*info_);
    if (MatchTrace* trace = MatchTrace::Installed()) {
        trace->Result(isWin, info_->Coins, RankManager::CalculateXp(*info_));
    }
}

void GameResultController::CalculateQuestData(const PlayerInfo& info) {
    QuestManager& quests = QuestManager::Instance();
    // The match is recorded before the completion check so that the check can take it into
    // account. The double reward skips this method, so the match is not counted twice for quests.
    quests.RecordMatch(info, BattleAnalytics::IsLeague());
    quests.CheckQuestsCompletion();
}

void GameResultController::AccumulateReward(const PlayerInfo& info) {
    RankManager& ranks = RankManager::Instance();
    const std::int32_t xp = RankManager::CalculateXp(info);
    // Counted from the rank before this share, so a second share reports only its own ranks.
    const std::int32_t rankBefore = ranks.Rank();
    const bool rankedUp = ranks.AccumulateXp(xp);
    CurrencyManager::Instance().AddCoins(info.Coins, kCoinsCategory, kCoinsItem);
    if (!rankedUp) return;
    const std::int32_t rankNow = ranks.Rank();
    // Going from rank 2 to rank 4 sends two events, with rank_number 5 and then 4, and both carry
    // account_level 5.
    for (std::int32_t i = 0; i < rankNow - rankBefore; ++i) {
        const std::int32_t rankNumber = SaturatingAdd(rankNow - i, 1);
        AnalyticsEvent event;
        event.name = kRankUpEvent;
        event.Add("rank_number", static_cast<std::int64_t>(rankNumber));
        // like every event: the account's level as it stands, after this payout
        event.Add("account_level", static_cast<std::int64_t>(rankNow) + 1);
        Services::AnalyticsService().Report(event);
        if (MatchTrace* trace = MatchTrace::Installed()) trace->RankUp(rankNumber);
    }
}

// Expects the old* fields to hold the state from before this share. With progress 80, threshold
// 100 and 50 points, the current fill is 0.8 and the future fill is capped at 1. The extra amounts
// are 0 on the first pass and equal the match's own on the second, which doubles the coins and
// points shown.
void GameResultController::UpdateInfo(const PlayerInfo& info) {
    const std::int32_t xp = RankManager::CalculateXp(info);
    SetText(currentRank, Localization::Instance().Translate(kRankKey, {SaturatingAdd(oldRank, 1)}));
    SetText(currentRankProgress, Format(kProgressFormat, oldProgress, oldThreshold));
    SetFill(currentRankFill, Share(static_cast<float>(oldProgress), oldThreshold));
    SetFill(futureRankFill, Share(static_cast<float>(SaturatingAdd(xp, oldProgress)), oldThreshold));
    SetText(kills, Format(kCountFormat, info.Kills));
    SetText(damage, Format(kCountFormat, info.DamageDone));
    SetText(chests, Format(kCountFormat, info.Chests));
    SetText(coins, Format(kCountFormat, SaturatingAdd(info.Coins, extraCoins)));
    SetText(rank, Format(kCountFormat, SaturatingAdd(xp, extraXp)));
    SetShown(doubleRewardBtn, AllowExtraReward);
    StartRankAnimation(xp);
}

void GameResultController::DoubleReward() {
    // Refused before the first payout, after the extra share has been granted, and without a
    // fighter record.
    if (!paid_ || !AllowExtraReward || !info_) return;
    if (!adsLoader) {
        Log::Warn("flow", "result screen has no advert loader; the double reward is not offered");
        return;
    }
    Ref<GameResultController> self(this);
    adsLoader->Show(
        [self](bool watched) {
            // An advert that was not watched to the end leaves the offer open, so the button can
            // be pressed again.
            if (self && watched) self->GrantExtraReward();
        },
        kPlacement);
}

// The order matters: a running animation is settled before the second share is paid, because
// settling reads the rank service and would otherwise take in the new points before they are
// animated.
void GameResultController::GrantExtraReward() {
    // A second answer for the same offer pays nothing more.
    if (!AllowExtraReward || !info_) return;
    AllowExtraReward = false;
    extraCoins = info_->Coins;
    extraXp = RankManager::CalculateXp(*info_);
    // The bar animates the second share from where the first one ends.
    if (animation_ != 0) SettleRankAnimation();
    {
        const Preferences::Transaction together;
        AccumulateReward(*info_);
    }
    UpdateInfo(*info_);
    if (MatchTrace* trace = MatchTrace::Installed()) trace->ExtraReward(extraCoins, extraXp);
}

void GameResultController::StartRankAnimation(std::int32_t xp) {
    if (animation_ != 0) SettleRankAnimation();
    // The id is kept so that the animation can be stopped early and IsAnimating can answer.
    animation_ = StartSequence(AnimateRankProgress(xp));
}

void GameResultController::SettleRankAnimation() {
    StopSequence(animation_);
    animation_ = 0;
    FinishRankAnimation();
}

// Compares the rank the bar was showing with the service's current one, so a share that crosses
// several ranks opens the rank-up window once.
void GameResultController::FinishRankAnimation() {
    const std::int32_t rankBefore = oldRank;
    TakeRankState();
    ShowRankState();
    if (rankBefore < oldRank && rankUpController) rankUpController->Show();
}

Sequence GameResultController::AnimateRankProgress(std::int32_t xp) {
    const float from = static_cast<float>(oldProgress);
    const float to = static_cast<float>(SaturatingAdd(oldProgress, xp));
    // Shown values are never negative, so this start value differs from all of them and the first
    // frame writes the text.
    std::int32_t shown = std::numeric_limits<std::int32_t>::min();
    float t = 0.0f;
    while (t < kRankAnimationTime) {
        t += Time::deltaTime();
        const float k = std::min(t / kRankAnimationTime, 1.0f);
        const float v = from + (to - from) * k;
        // The bar stops at the old threshold even if the points go past it. From 80 to 130 with
        // threshold 100, halfway gives 105, shown as 100 with a full bar; FinishRankAnimation then
        // jumps to the new rank's progress.
        const std::int32_t value = std::clamp(nearest(v), 0, std::max(oldThreshold, 0));
        // The text is rebuilt only when the whole number changes, while the fill moves each frame.
        if (value != shown) {
            SetText(currentRankProgress, Format(kProgressFormat, value, oldThreshold));
            shown = value;
        }
        SetFill(currentRankFill, Share(v, oldThreshold));
        co_await NextFrame();
    }
    // Cleared before finishing, so the rank-up window opens with the animation already counted as
    // over.
    animation_ = 0;
    FinishRankAnimation();
}

void GameResultController::TakeRankState() {
    const RankManager& ranks = RankManager::Instance();
    oldRank = ranks.Rank();
    oldProgress = ranks.Progress();
    oldThreshold = ranks.Threshold();
}

// Both fills get the same value because no share is pending any more.
void GameResultController::ShowRankState() {
    SetText(currentRank, Localization::Instance().Translate(kRankKey, {SaturatingAdd(oldRank, 1)}));
    SetText(currentRankProgress, Format(kProgressFormat, oldProgress, oldThreshold));
    const float fill = Share(static_cast<float>(oldProgress), oldThreshold);
    SetFill(currentRankFill, fill);
    SetFill(futureRankFill, fill);
}

bool GameResultController::IsShown() const { return gameObject().activeSelf(); }

}  // namespace vd
