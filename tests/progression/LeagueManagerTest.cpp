/*
 * Drives LeagueManager through wins, lost runs, restarts and damaged saves, and compares its
 * position in memory with what reaches the store. A run follows one order: the manager is created
 * over a prepared store, the zone is chosen, PrepareForBattle resets the run, and each NextStage
 * call reports one won arena. Leagues, zones and arena indexes count from 0, with three arenas to
 * a zone, five zones to a league and league 3 meaning that all three leagues are done. Memory and
 * store can differ after completion, so several tests check both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "arena/PlayerInfo.h"
#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "core/Managers.h"
#include "core/MemoryStore.h"
#include "core/Services.h"
#include "progression/LeagueManager.h"
#include "support/GameFixture.h"
#include "support/TransactionRecorder.h"

namespace vd {
namespace {

class LeagueManagerTest : public testing_support::GameFixture {
protected:
    // A fresh manager over a save holding the given position (none: the key is absent).
    LeagueManager& Start(std::optional<int> league, std::optional<int> zone, std::optional<int> best) {
        // An empty optional leaves its key unwritten, which is how a new install looks to the
        // manager.
        if (league) store->SetInt("league", *league);
        if (zone) store->SetInt("zone", *zone);
        if (best) store->SetInt("best_stage", *best);
        // The reset must follow the writes: the next Instance() call then builds a manager that
        // reads the values just stored.
        Managers::ResetAll();
        return LeagueManager::Instance();
    }

    std::optional<int> Stored(const char* key) const { return store->GetInt(key); }
};

TEST_F(LeagueManagerTest, AdvancesThroughEveryStatus) {
    // One row gives a saved position, the zone played and the number of wins, then the expected
    // state in memory and in the store.
    struct Case {
        const char* what;
        int league, zone, best;   // saved position at start
        int playZone;             // the zone the league screen starts
        int wins;                 // arenas won in this run
        LeagueStatus status;      // the last win's status
        int league2, zone2, best2, index2;                     // in memory afterwards
        std::optional<int> storedLeague, storedZone, storedBest;  // in the store afterwards
    };
    // Take "silver passed": league 1, zone 4 and three wins finish the last zone, so the position
    // becomes league 2, zone 0, best 0, and all three are stored. "zone 1 of bronze passed" stays
    // in league 0 and only moves the zone from 1 to 2. In "gold passed" memory shows zone 0 while
    // the store still holds 4.
    const Case cases[] = {
        {"first arena of the campaign", 0, 0, 0, 0, 1, LeagueStatus::NextArena, 0, 0, 1, 1, std::nullopt, std::nullopt, 1},
        {"second arena, best not beaten", 0, 0, 2, 0, 2, LeagueStatus::NextArena, 0, 0, 2, 2, std::nullopt, std::nullopt, 2},
        {"zone 1 of bronze passed", 0, 1, 0, 1, 3, LeagueStatus::NextZone, 0, 2, 0, 0, 0, 2, 0},
        {"silver passed", 1, 4, 0, 4, 3, LeagueStatus::NextLeague, 2, 0, 0, 0, 2, 0, 0},
        // Completion rewrites only "league": "zone" and "best_stage" keep what they held.
        {"gold passed", 2, 4, 3, 4, 3, LeagueStatus::Completed, 3, 0, 3, 0, 3, 4, 3},
        {"replay after completion", 3, 2, 0, 0, 3, LeagueStatus::NextZone, 3, 3, 0, 0, 3, 3, 0},
        {"last replay completes again", 3, 4, 1, 1, 3, LeagueStatus::Completed, 3, 0, 3, 0, 3, 4, 3},
        // A damaged save reads as stored and still advances without leaving the table.
        {"league 99", 99, 4, 0, 4, 3, LeagueStatus::Completed, 3, 0, 3, 0, 3, 4, 3},
        {"negative zone and best", 0, -3, -5, 0, 3, LeagueStatus::NextZone, 0, -2, 0, 0, 0, -2, 0},
        {"zone out of the table", 0, 7, 0, 7, 3, LeagueStatus::NextLeague, 1, 0, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeagueManager& m = Start(c.league, c.zone, c.best);
        m.SetActiveZone(c.playZone);
        m.PrepareForBattle();
        // Each row has at least one win, so this initial value is always overwritten and the
        // status compared is that of the last win.
        LeagueStatus status = LeagueStatus::NextArena;
        for (int i = 0; i < c.wins; ++i) status = m.NextStage();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(m.LastStatus(), c.status);
        EXPECT_EQ(m.ActiveLeague(), c.league2);
        EXPECT_EQ(m.ZonePassed(), c.zone2);
        EXPECT_EQ(m.BestStage(), c.best2);
        EXPECT_EQ(m.ActiveArenaIndex(), c.index2);
        // The start position was written by the test itself; compare what is there now.
        EXPECT_EQ(Stored("league"), c.storedLeague.has_value() ? c.storedLeague : std::optional<int>(c.league));
        // An empty expected value means the key still holds what Start wrote: in the first row,
        // zone 0. The league check above works the same way.
        EXPECT_EQ(Stored("zone"), c.storedZone.has_value() ? c.storedZone : std::optional<int>(c.zone));
        // Each row names a best stage, so no fallback to the start value is needed here.
        EXPECT_EQ(Stored("best_stage"), c.storedBest);
        store->Clear();
    }
}

TEST_F(LeagueManagerTest, ANewInstallStartsAtTheFirstArenaAndWritesNothing) {
    // With no keys present, the manager has to supply the whole starting position itself.
    LeagueManager& m = Start(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(m.ActiveLeague(), 0);
    EXPECT_EQ(m.ZonePassed(), 0);
    EXPECT_EQ(m.BestStage(), 0);
    EXPECT_EQ(m.ActiveArena(), "Arena_1_1");
    EXPECT_EQ(m.TotalStages(), 3);
    // Falling back to defaults must not write them: reading a position leaves the store empty.
    EXPECT_EQ(store->Size(), 0u);
}

TEST_F(LeagueManagerTest, EachWinNamesTheNextSceneOfTheZone) {
    LeagueManager& m = Start(0, 2, 0);
    // Zone 2 counts from 0 while scene names count from 1, so this zone's scenes begin with
    // Arena_3_.
    m.SetActiveZone(2);
    m.PrepareForBattle();
    EXPECT_EQ(m.ActiveArena(), "Arena_3_1");
    m.NextStage();
    EXPECT_EQ(m.ActiveArena(), "Arena_3_2");
    m.NextStage();
    EXPECT_EQ(m.ActiveArena(), "Arena_3_3");
    // The third win opens the next zone and sets the arena index back to 0, but the active zone
    // stays at 2 until SetActiveZone is called. The name therefore returns to Arena_3_1 and does
    // not move on to Arena_4_1.
    m.NextStage();
    EXPECT_EQ(m.ActiveArena(), "Arena_3_1");
}

TEST_F(LeagueManagerTest, ALostRunKeepsTheBestStage) {
    LeagueManager& m = Start(0, 0, 0);
    m.PrepareForBattle();
    m.NextStage();
    m.NextStage();  // lost at arena 2
    // A loss has no call of its own: preparing the next run simply puts the arena index back to 0
    // and leaves the best stage alone.
    m.PrepareForBattle();
    EXPECT_EQ(m.ActiveArenaIndex(), 0);
    EXPECT_EQ(m.BestStage(), 2);
    // The next run loses at arena 1 (after one win): the best stays.
    m.NextStage();
    // This run reached only stage 1, which is below the best of 2, so neither memory nor the store
    // may drop to it.
    m.PrepareForBattle();
    EXPECT_EQ(m.BestStage(), 2);
    EXPECT_EQ(Stored("best_stage"), 2);
}

TEST_F(LeagueManagerTest, CompletionSurvivesARestartWithTheStoredZone) {
    LeagueManager& m = Start(2, 4, 0);
    m.SetActiveZone(4);
    m.PrepareForBattle();
    for (int i = 0; i < 3; ++i) m.NextStage();
    ASSERT_EQ(m.LastStatus(), LeagueStatus::Completed);
    // In memory the zone is already 0, while the store keeps 4 because completion writes only the
    // league.
    ASSERT_EQ(m.ZonePassed(), 0);
    // Dropping the manager imitates a restart. The next Instance() call reads the store, so the
    // zone is 4 again, and the old reference m must not be used from here on.
    Managers::ResetAll();
    EXPECT_EQ(LeagueManager::Instance().ActiveLeague(), 3);
    EXPECT_EQ(LeagueManager::Instance().ZonePassed(), 4);
}

TEST_F(LeagueManagerTest, PrepareForBattleStartsARunAfresh) {
    LeagueManager& m = Start(0, 0, 0);
    m.PrepareForBattle();
    m.NextStage();
    m.NextStage();
    m.NextStage();
    // Makes sure the run really ended in another status, otherwise the NextArena check after the
    // reset would prove nothing.
    ASSERT_EQ(m.LastStatus(), LeagueStatus::NextZone);
    // A player is set so that the null found later is the work of PrepareForBattle and not just
    // the initial state.
    m.SetPlayerInfo(std::make_shared<PlayerInfo>(1, CharactersData::Catalogue().data.at(0), WeaponsData::Catalogue().data.at(0)));
    ASSERT_NE(m.GetPlayerInfo(), nullptr);
    m.PrepareForBattle();
    EXPECT_EQ(m.LastStatus(), LeagueStatus::NextArena);
    EXPECT_EQ(m.ActiveArenaIndex(), 0);
    EXPECT_EQ(m.GetPlayerInfo(), nullptr);
}

TEST_F(LeagueManagerTest, OnlyTheOpenZoneStartsUntilEveryLeagueIsDone) {
    struct Case {
        int league, zonePassed, zone;
        bool starts;
    };
    // Below league 3 only the zone equal to zonePassed starts: with 2 passed, zone 2 opens, zone 3
    // is still locked and zone 1 is already behind. At league 3 the passed zone no longer matters,
    // so zone 4 starts with 0 passed and zone 0 with 4 passed.
    for (const Case c : {Case{0, 2, 2, true}, Case{0, 2, 3, false}, Case{0, 2, 1, false}, Case{2, 0, 4, false},
                         Case{3, 0, 4, true}, Case{3, 4, 0, true}}) {
        LeagueManager& m = Start(c.league, c.zonePassed, 0);
        EXPECT_EQ(m.CanStartZone(c.zone), c.starts) << c.league << " " << c.zonePassed << " " << c.zone;
    }
}

TEST_F(LeagueManagerTest, SceneLookupsClampADamagedPosition) {
    struct Case {
        int zone;
        const char* scene;
    };
    // Zone -1 is raised to 0 and gives Arena_1_1; zone 9 is lowered to 4 and gives Arena_5_1. Zone
    // 4 itself is the last valid index and shows that the upper limit is inclusive.
    for (const Case c : {Case{-1, "Arena_1_1"}, Case{4, "Arena_5_1"}, Case{9, "Arena_5_1"}}) {
        LeagueManager& m = Start(0, 0, 0);
        m.SetActiveZone(c.zone);
        m.PrepareForBattle();
        EXPECT_EQ(m.ActiveArena(), c.scene) << c.zone;
        EXPECT_EQ(m.TotalStages(), 3) << c.zone;
    }
}

TEST_F(LeagueManagerTest, SettersStoreTheirKeys) {
    // Starting without keys shows that each value found below was written by its setter.
    LeagueManager& m = Start(std::nullopt, std::nullopt, std::nullopt);
    m.SetActiveLeague(1);
    m.SetZonePassed(3);
    m.SetBestStage(2);
    EXPECT_EQ(Stored("league"), 1);
    EXPECT_EQ(Stored("zone"), 3);
    EXPECT_EQ(Stored("best_stage"), 2);
}

// A league step's keys are saved together: a failure or a crash never leaves half a step.
TEST(LeagueManagerSaving, EveryStepIsOneTransaction) {
    // This is a plain TEST without the fixture, so it installs its own store and has to clear the
    // managers and services itself at the end.
    auto store = std::make_shared<test::TransactionRecorder>();
    Services::SetStore(store);
    Managers::ResetAll();
    // The seed goes straight into the recorder's values, so it does not add to the transactions
    // counted below. It also has to come before the first Instance() call, which reads it.
    store->values.SetInt("league", 0);
    store->values.SetInt("zone", 4);
    store->values.SetInt("best_stage", 2);
    LeagueManager& league = LeagueManager::Instance();
    league.SetActiveZone(4);
    league.PrepareForBattle();
    league.NextStage();
    league.NextStage();
    EXPECT_EQ(league.NextStage(), LeagueStatus::NextLeague);  // the last arena of the last zone
    // One transaction per win, even for the first two, which do not beat the stored best of 2.
    EXPECT_EQ(store->transactions, 3);
    // The final win moves league, zone and best stage together, so all three keys must carry the
    // number of the third transaction.
    for (const char* key : {"league", "zone", "best_stage"}) EXPECT_EQ(store->writtenIn[key], 3) << key;
    // A depth of 0 shows that each transaction opened was also closed.
    EXPECT_EQ(store->depth, 0);
    Managers::ResetAll();
    Services::Reset();
}

}  // namespace
}  // namespace vd
