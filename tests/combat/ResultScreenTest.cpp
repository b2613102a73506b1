/*
 * Plays the end of a match through the match flow and checks what the result screen pays, reports
 * and shows. A test prepares the stored state, builds the scene, writes the player's match record
 * with EndWith and calls ShowResultScreen. It then compares coin balance, rank, quest statistics,
 * analytics events and on-screen text with the expected numbers. The order matters: stored values
 * and the game mode are set before Build, and the match record before the screen opens. Tests that
 * look at the finished rank bar first run the world past its animation.
 */
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "arena/HudImage.h"
#include "combat/LeagueCompletedController.h"
#include "combat/RankUpController.h"
#include "combat/RankUpWindow.h"
#include "combat/ZoneCompletedController.h"
#include "core/KeyValueStore.h"
#include "core/Services.h"
#include "engine/ui/UIText.h"
#include "progression/CurrencyManager.h"
#include "progression/Localization.h"
#include "progression/Preferences.h"
#include "progression/QuestManager.h"
#include "progression/RankManager.h"
#include "services/AdsLoader.h"
#include "support/MatchFlowFixture.h"
#include "support/TransactionRecorder.h"

namespace vd {
namespace {

using testing_support::MatchFlowFixture;

// Adds helpers for filling the match record and for reading back analytics events and reward
// cells. The flow, result, arena and clock objects the tests use come from the fixture.
class ResultScreenTest : public MatchFlowFixture {
protected:
    // The player's record ends the match with these numbers.
    void EndWith(std::int32_t kills, std::int32_t coins) {
        Info().Kills = kills;
        Info().Coins = coins;
        // Chests and damage are the same in every match, so tests can compare their labels with
        // the fixed texts "1" and "321".
        Info().Chests = 1;
        Info().DamageDone = 321;
    }
    // Collects the first parameter of each rank-up event in the order the events were sent, so a
    // test can check the order as well as the numbers. at() throws if an event has no parameters.
    std::vector<std::int64_t> RankUpNumbers() const {
        std::vector<std::int64_t> out;
        for (const AnalyticsEvent& e : Events(GameResultController::kRankUpEvent)) {
            out.push_back(std::get<std::int64_t>(e.parameters.at(0).second));
        }
        return out;
    }
    std::vector<std::int64_t> BattleCoinPayments() const {
        std::vector<std::int64_t> out;
        for (const AnalyticsEvent& e : Events(CurrencyManager::kEvent)) {
            // Keeps only the currency events for the battle payout, so coins moved for another
            // reason don't disturb the comparison.
            if (std::get<std::string>(Param(e, "item_id")) == "battle_finish") {
                out.push_back(std::get<std::int64_t>(Param(e, "value")));
            }
        }
        return out;
    }
    // Looks the item's cell up by name under the rank-up window's rewards. An absent cell counts
    // as not shown, so a false result doesn't prove that the cell exists.
    bool CellShown(const std::string& item) const {
        Transform* cell = result->rankUpController->rankUpWindow->rewards->transform().Find(item);
        return cell && cell->gameObject().activeSelf();
    }
};

TEST_F(ResultScreenTest, LostMatchPaysCoinsAndRankPointsWithNewestRankUpFirst) {
    struct Case {
        std::int32_t kills;
        std::int32_t rank;      // after the payout, from 0
        std::int32_t progress;  // after the payout
        std::vector<std::int64_t> rankUps;
        std::vector<std::string> newItems;  // rank-up window cells shown
    };
    // A kill is worth 15 rank points. 7 kills give 105, which passes the first threshold of 100
    // and leaves 5. 20 kills give 300, which passes 100 and then 150 and leaves 50 at rank 2.
    // Ranks count from 0 here but from 1 in the events, so reaching rank 2 reports 3 and then 2.
    const Case cases[] = {
        {0, 0, 0, {}, {}},
        {6, 0, 90, {}, {}},
        {7, 1, 5, {2}, {"VikingChief"}},
        {20, 2, 50, {3, 2}, {"Musketeer", "Axe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kills);
        // Every case starts from a new install, since coins and rank left by the case before would
        // add to the expected totals.
        FreshInstall();
        Build();
        EndWith(c.kills, 40 + c.kills * CurrencyManager::KillCoins);
        const std::int32_t coins = Info().Coins;

        flow->ShowResultScreen(false);
        EXPECT_TRUE(arena->stop);
        EXPECT_EQ(CurrencyManager::Instance().Coins(), coins);
        // Comparing the whole list proves that the coins arrived in a single payment, which the
        // balance alone can't show.
        EXPECT_EQ(BattleCoinPayments(), std::vector<std::int64_t>{coins});
        EXPECT_EQ(RankManager::Instance().Rank(), c.rank);
        EXPECT_EQ(RankManager::Instance().Progress(), c.progress);
        EXPECT_EQ(RankUpNumbers(), c.rankUps);
        for (const AnalyticsEvent& e : Events(GameResultController::kRankUpEvent)) {
            ASSERT_EQ(e.parameters.size(), 2u);
            EXPECT_EQ(e.parameters[1].first, "account_level");
            // Each event carries the final level, not the one it announces: after 20 kills both
            // the event for 3 and the event for 2 say 3.
            EXPECT_EQ(std::get<std::int64_t>(e.parameters[1].second), c.rank + 1) << "the account's level after the payout";
        }
        EXPECT_EQ(result->kills->text, std::to_string(c.kills));
        EXPECT_EQ(result->coins->text, std::to_string(coins));
        EXPECT_EQ(result->rank->text, std::to_string(c.kills * RankManager::KillXp));
        EXPECT_EQ(result->damage->text, "321");
        EXPECT_EQ(result->chests->text, "1");
        EXPECT_TRUE(result->homeRestartBtn->activeSelf());
        EXPECT_FALSE(result->continueBtn->activeSelf());
        EXPECT_TRUE(result->doubleRewardBtn->activeSelf());
        // the bar starts from the rank held before the match
        EXPECT_EQ(result->currentRank->text, "RANK 1");
        // The bar shows the points as a share of the first threshold and stops at full: 6 kills
        // give 90 / 100 = 0.9, while 7 give 1.05 and are held at 1.
        EXPECT_FLOAT_EQ(result->futureRankFill->fillAmount, std::min(c.kills * 15 / 100.0f, 1.0f));

        // The extra 0.1 s carries the run past the last animation frame, so the checks below see
        // the final numbers.
        Run(GameResultController::kRankAnimationTime + 0.1f);
        EXPECT_FALSE(result->IsAnimating());
        EXPECT_EQ(result->currentRank->text, "RANK " + std::to_string(c.rank + 1));
        EXPECT_EQ(result->currentRankProgress->text,
                  std::to_string(c.progress) + " / " + std::to_string(RankManager::ThresholdOf(c.rank)));
        EXPECT_EQ(result->rankUpController->IsShown(), !c.rankUps.empty());
        for (const std::string& item : c.newItems) EXPECT_TRUE(CellShown(item)) << item;
        // Only cases that bring new items check that an unrelated cell stays hidden; the others
        // don't open the window.
        if (!c.newItems.empty()) {
            EXPECT_FALSE(CellShown("Goblin"));
        }
        // When a rank was gained, its window is the prompt that waits for the player, ahead of the
        // result screen itself.
        EXPECT_EQ(flow->PendingPrompt(),
                  c.rankUps.empty() ? GameController::Prompt::Result : GameController::Prompt::RankUp);
    }
}

// A damaged save at the integer limits: the payout and the screen's numbers hold at the limit.
TEST_F(ResultScreenTest, RankAndProgressAtTheIntegerLimitSaturate) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The values go into the store before the managers are reset, so that the managers start from
    // the damaged save instead of the state they already hold.
    Services::Store().SetInt(Preferences::kRank, kMax);
    Services::Store().SetInt(Preferences::kRankProgress, kMax);
    Services::Store().SetInt(Preferences::kCoins, kMax);
    Managers::ResetAll();
    Build();
    // With kills and coins at the limit too, adding to the balance or multiplying kills into rank
    // points would overflow 32 bits unless the sums are clamped.
    EndWith(kMax, kMax);
    flow->ShowResultScreen(false);
    Run(GameResultController::kRankAnimationTime + 0.1f);
    EXPECT_EQ(RankManager::Instance().Rank(), kMax);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), kMax);
    EXPECT_EQ(result->coins->text, std::to_string(kMax));
    // The label normally shows the rank plus one, as "RANK 1" does for rank 0. At the limit that
    // step must be held back too, or the number would wrap to a negative one.
    EXPECT_EQ(result->currentRank->text, "RANK " + std::to_string(kMax));
}

// The payout's coins, rank, progress and quest counters are saved together: a full disk or a
// crash never leaves a save whose coins moved while its rank did not.
TEST_F(ResultScreenTest, ThePayoutIsSavedAsOneTransaction) {
    auto recorder = std::make_shared<test::TransactionRecorder>();
    // The recorder has to be in place before the managers are reset and the scene is built, so the
    // payout's writes go through it.
    Services::SetStore(recorder);
    Managers::ResetAll();
    Preferences::Instance().SetFirstLaunch(false);
    Build();
    EndWith(20, 540);
    flow->ShowResultScreen(false);
    // Depth 0 means that every transaction opened during the payout was also closed.
    ASSERT_EQ(recorder->depth, 0);
    ASSERT_GE(recorder->transactions, 1);
    const int payout = recorder->writtenIn["coins"];
    // Without this check four keys that all read 0 would count as equal, and the loop below would
    // pass without any payout having been written.
    EXPECT_GT(payout, 0);
    for (const char* key : {"rank", "rank_progress", "quest_stats"}) EXPECT_EQ(recorder->writtenIn[key], payout) << key;
    EXPECT_EQ(recorder->GetInt("coins"), 540);
}

TEST_F(ResultScreenTest, RankBarMovesOverOneSecondWithoutPassingTheThreshold) {
    Build();
    EndWith(20, 0);
    flow->ShowResultScreen(false);
    std::vector<std::string> shown;
    // Reads the label after every frame, including the one that ends the animation, so the last
    // entry is the final text and the one before it is the last animated one.
    while (result->IsAnimating()) {
        world->Frame(kFrame);
        shown.push_back(result->currentRankProgress->text);
        EXPECT_LE(result->currentRankFill->fillAmount, 1.0f);
    }
    // Guards the index below: size() is unsigned, so subtracting 2 from a shorter list would wrap
    // to a huge position.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[shown.size() - 2], "100 / 100");  // clamped at the old threshold
    EXPECT_EQ(shown.back(), "50 / 200");            // then the new rank's numbers
    // 50 points of the new threshold of 200 fill a quarter of the bar, and both bars agree once
    // the animation is over.
    EXPECT_FLOAT_EQ(result->currentRankFill->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(result->futureRankFill->fillAmount, 0.25f);
}

TEST_F(ResultScreenTest, BattleFinishReportsTheMatchBeforeThePayout) {
    struct Case {
        ArenaController::Mode mode;
        bool win;
        const char* result;
    };
    const Case cases[] = {
        {ArenaController::Mode::DeathMatch, false, "normal"},
        {ArenaController::Mode::League, false, "lose"},
        {ArenaController::Mode::League, true, "win"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        FreshInstall();
        // The mode is static and the scene is built for it, so it is set before Build.
        ArenaController::mode = c.mode;
        LeagueManager::Instance().PrepareForBattle();
        // The two counters get different values so that battle_count shows which one was read: 4
        // for a league match, 9 for a deathmatch.
        Preferences::Instance().SetLeagueCount(4);
        Preferences::Instance().SetDeathMatchCount(9);
        Build();
        arena->Revived = true;
        EndWith(7, 215);
        Info().Level = 5;
        // The match lasts as long as the test clock says, so this step is what the event reports
        // as its time of 83 seconds.
        clock->Advance(std::chrono::seconds(83));

        flow->ShowResultScreen(c.win);
        const std::vector<AnalyticsEvent> finish = Events("player_battle_finish");
        ASSERT_EQ(finish.size(), 1u);
        const AnalyticsEvent& e = finish.front();
        std::vector<std::string> keys = {"game_mode", "time", "ingame_level", "kills", "weapon", "weapon_level",
                                         "skin", "skin_level", "exp", "reward_soft", "shattered_chest", "damage",
                                         "battle_count", "continue", "account_level"};
        // A league match adds three keys between account_level and result. The lists are compared
        // as vectors, so the order of the parameters is checked as well as their presence.
        if (c.mode == ArenaController::Mode::League) keys.insert(keys.end(), {"league", "zone", "arena"});
        keys.push_back("result");
        EXPECT_EQ(Keys(e), keys);
        const bool league = c.mode == ArenaController::Mode::League;
        EXPECT_EQ(std::get<std::string>(Param(e, "game_mode")), league ? "league" : "death_match");
        EXPECT_EQ(std::get<std::int64_t>(Param(e, "time")), 83);
        EXPECT_EQ(std::get<std::int64_t>(Param(e, "ingame_level")), 5);
        EXPECT_EQ(std::get<std::string>(Param(e, "weapon")), "Common_Sword1");
        EXPECT_EQ(std::get<std::string>(Param(e, "skin")), "Common_Warrior");
        // 7 kills at 15 points each.
        EXPECT_EQ(std::get<std::int64_t>(Param(e, "exp")), 105);
        EXPECT_EQ(std::get<std::int64_t>(Param(e, "reward_soft")), 215);
        EXPECT_EQ(std::get<std::int64_t>(Param(e, "battle_count")), league ? 4 : 9);
        EXPECT_EQ(std::get<std::int64_t>(Param(e, "continue")), 1);
        // The 105 points of this match are enough to gain a rank, so a report made after the
        // payout would say 2 here.
        EXPECT_EQ(std::get<std::int64_t>(Param(e, "account_level")), 1);  // the rank before the payout
        EXPECT_EQ(std::get<std::string>(Param(e, "result")), c.result);
        EXPECT_GE(analytics->sends, 1);
        // reported first, paid after
        ASSERT_FALSE(analytics->events.empty());
        EXPECT_EQ(analytics->events.front().name, "player_battle_finish");
    }
}

TEST_F(ResultScreenTest, QuestStatisticsCountTheMatchOnce) {
    Build();
    EndWith(3, 115);
    Info().Level = 4;
    Info().BleedKills = 1;
    Info().NoteKillTime(7);  // the first kill came 7 s into the arena
    clock->Advance(std::chrono::seconds(25));
    flow->ShowResultScreen(false);
    flow->ShowResultScreen(false);  // a second call changes nothing
    // Summarize is also called directly, to show that the match is counted once whichever way the
    // summary is reached.
    result->Summarize();
    const QuestStats& stats = QuestManager::Instance().GetQuestStats();
    EXPECT_EQ(stats.deathMatchPlayed, 1);
    EXPECT_EQ(stats.battleRoyalePlayed, 0);
    EXPECT_EQ(stats.kills, 3);
    EXPECT_EQ(stats.coins, 115);
    EXPECT_EQ(stats.bleedKills, 1);
    EXPECT_EQ(stats.bestLevel, 4);
    EXPECT_EQ(stats.firstKillTime, 7) << "the first kill's time, not the result's";
    EXPECT_EQ(stats.dominatingCount, 1);
    // The saved copy must equal the manager's, so the counters have reached the preferences and
    // not just memory.
    EXPECT_EQ(Preferences::Instance().GetQuestStats(), stats);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 115);
    EXPECT_EQ(Events("player_battle_finish").size(), 1u);
}

TEST_F(ResultScreenTest, WatchedDoubleRewardPaysTheMatchAgainOnce) {
    Build(LocalAdvertising::Outcome::Fill);
    // The advert has to be loaded before the button is pressed; the wait puts the test on the path
    // where it plays at once.
    WaitForAdvert();
    EndWith(3, 75);
    flow->ShowResultScreen(false);
    Run(GameResultController::kRankAnimationTime + 0.1f);

    ASSERT_TRUE(flow->Press("double_reward"));
    // AllowExtraReward turns false when the second share is granted, so it serves as the signal
    // that the advert has paid.
    ASSERT_TRUE(RunUntil([this] { return !result->AllowExtraReward; }));
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 150);
    EXPECT_EQ(BattleCoinPayments(), (std::vector<std::int64_t>{75, 75}));
    // 3 kills give 45 points, and the second share adds the same again. 90 stays below the
    // threshold of 100, so no rank-up window gets in the way.
    EXPECT_EQ(RankManager::Instance().Progress(), 90);
    EXPECT_EQ(result->coins->text, "150");
    EXPECT_EQ(result->rank->text, "90");
    EXPECT_FALSE(result->doubleRewardBtn->activeSelf());
    EXPECT_EQ(trace.extraRewards, 1);
    // the bar animates the second share from the first one's end
    EXPECT_EQ(result->oldProgress, 45);
    EXPECT_FLOAT_EQ(result->futureRankFill->fillAmount, 0.9f);
    Run(GameResultController::kRankAnimationTime + 0.1f);
    EXPECT_EQ(result->currentRankProgress->text, "90 / 100");

    EXPECT_FALSE(flow->Press("double_reward"));
    // Calls the method directly as well, past the button that is now hidden. Running longer than
    // an advert lasts leaves time for a late second payment to show up.
    result->DoubleReward();
    Run(LocalAdvertising::kAdvertSeconds + 2.0f);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 150);
}

TEST_F(ResultScreenTest, UnwatchedDoubleRewardChangesNothing) {
    Build(LocalAdvertising::Outcome::NoFill);
    EndWith(3, 75);
    flow->ShowResultScreen(false);
    result->DoubleReward();
    Run(3.0f);
    // With no advert to play, the loader's overlay stays up. Closing it must leave the offer open,
    // with the button still visible and the coins paid once.
    ASSERT_TRUE(result->adsLoader->IsShown());
    result->adsLoader->Close();
    Run(1.0f);
    EXPECT_TRUE(result->AllowExtraReward);
    EXPECT_TRUE(result->doubleRewardBtn->activeSelf());
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 75);
    EXPECT_EQ(result->coins->text, "75");
}

TEST_F(ResultScreenTest, LeagueAndZoneWindowsComeBeforeThePayout) {
    struct Case {
        std::int32_t league;  // the league being played, from 0
        std::int32_t zone;    // the zone being played (the open one), from 0
        GameController::Prompt window;
        const char* text;
        const char* sprite;
    };
    // Zones count from 0 and 4 is the last one of a league, so passing it brings the league window
    // in place of the zone window.
    const Case cases[] = {
        // the window names the zone just passed and the one it opens
        {0, 0, GameController::Prompt::ZoneCompleted, "You cleared the Shambles! The Tundra is now open.",
         "unlocked_shambles"},
        {0, 3, GameController::Prompt::ZoneCompleted, "You cleared the Dungeon! The Volcano is now open.",
         "unlocked_dungeon"},
        {0, 4, GameController::Prompt::LeagueCompleted, "Bronze league passed!", "league_bronze"},
        {1, 4, GameController::Prompt::LeagueCompleted, "Silver league passed!", "league_silver"},
        // the last league completes the campaign, and says so
        {2, 4, GameController::Prompt::LeagueCompleted, "Gold league passed! Every zone is open for replay.",
         "league_gold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.league) + "/" + std::to_string(c.zone));
        FreshInstall();
        ArenaController::mode = ArenaController::Mode::League;
        LeagueManager& leagues = LeagueManager::Instance();
        leagues.SetActiveLeague(c.league);
        leagues.SetZonePassed(c.zone);
        leagues.SetActiveZone(c.zone);
        leagues.PrepareForBattle();
        Build();
        // Each call to NextStage moves the match on by one stage, so the empty body is intended.
        // The loop ends at the first answer other than another arena, which leaves the zone
        // finished.
        while (leagues.NextStage() == LeagueStatus::NextArena) {
        }
        EndWith(2, 90);

        flow->ShowResultScreen(true);
        ASSERT_EQ(flow->PendingPrompt(), c.window);
        const bool zone = c.window == GameController::Prompt::ZoneCompleted;
        const UIText* text = zone ? result->zoneCompleted->zone.get() : result->leagueCompleted->notice.get();
        const HudImage* picture =
            zone ? result->zoneCompleted->spritesHolder.get() : result->leagueCompleted->spritesHolder.get();
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(picture->sprite, c.sprite);
        // Nothing is paid while the window is open, and the continue button is neither shown nor
        // accepted. Closing the window is what starts the payout.
        EXPECT_EQ(CurrencyManager::Instance().Coins(), 0);
        EXPECT_TRUE(Events(GameResultController::kRankUpEvent).empty());
        EXPECT_FALSE(result->continueBtn->activeSelf());
        EXPECT_FALSE(flow->Press("continue"));

        ASSERT_TRUE(flow->Press("close"));
        EXPECT_EQ(CurrencyManager::Instance().Coins(), 90);
        EXPECT_TRUE(result->continueBtn->activeSelf());
        EXPECT_FALSE(result->homeRestartBtn->activeSelf());
        EXPECT_EQ(flow->PendingPrompt(), GameController::Prompt::Result);
        EXPECT_EQ(QuestManager::Instance().GetQuestStats().battleRoyalePlayed, 1);
    }
}

// The keys come from the controllers' own tables, so a zone or league added there is checked here
// without changing the test.
TEST(MilestoneWindowTextsTest, EveryZoneAndLeagueWindowTextIsWrittenInEveryLanguage) {
    std::vector<std::string> keys = {"zone_completed_title", "league_completed_title"};
    for (const auto& look : ZoneCompletedController::kZoneLooks) keys.emplace_back(look.textKey);
    for (const auto& look : LeagueCompletedController::kLeagueLooks) keys.emplace_back(look.noticeKey);
    const auto& table = Localization::Instance().dictionary();
    for (const std::string& key : keys) {
        const auto row = table.find(key);
        // Fatal because row is dereferenced below; a key without a row ends the test at once,
        // while a language without text only records a failure and the loop goes on.
        ASSERT_NE(row, table.end()) << key;
        for (const char* code : {"EN", "RU", "TH", "JA", "KO", "CH-s"}) {
            const auto text = row->second.find(code);
            EXPECT_TRUE(text != row->second.end() && !text->second.empty()) << key << " has no " << code << " text";
        }
    }
}

}  // namespace
}  // namespace vd
