/*
 * Checks how kills become experience and experience becomes ranks, and that rank and leftover
 * progress survive in the save. The tests drive the one shared RankManager, whose state comes from
 * the fixture's store, so a case that needs another starting point resets the managers first, then
 * edits the store, and only then fetches the instance.
 */
#include <gtest/gtest.h>

#include "arena/PlayerInfo.h"
#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"
#include "progression/SaveFixture.h"

namespace vd {
namespace {

using testing_support::SaveFixture;

class RankTest : public SaveFixture {
protected:
    static PlayerInfo WithKills(int kills) {
        PlayerInfo info(1, CharactersData::InitialData().data[0], WeaponsData::InitialData().data[0]);
        info.Kills = kills;
        return info;
    }
};

TEST_F(RankTest, KillsEarnRanks) {
    struct Case {
        int kills, xp, rank, progress, threshold;
        bool gained;
    };
    for (const Case c : {Case{6, 90, 0, 90, 100, false}, Case{7, 105, 1, 5, 150, true}, Case{20, 300, 2, 50, 200, true},
                         Case{0, 0, 0, 0, 100, false}}) {
        SCOPED_TRACE(c.kills);
        // The live manager still holds the last case's rank, so it must go before the store is
        // emptied and the reference below is taken.
        Managers::ResetAll();
        store->Clear();
        auto& rank = RankManager::Instance();
        // Each kill is worth 15. Twenty kills give 300: 100 pays for rank 1, 150 for rank 2, and
        // 50 is left towards the next 200.
        const int xp = RankManager::CalculateXp(WithKills(c.kills));
        EXPECT_EQ(xp, c.xp);
        EXPECT_EQ(rank.AccumulateXp(xp), c.gained);
        EXPECT_EQ(rank.Rank(), c.rank);
        EXPECT_EQ(rank.Progress(), c.progress);
        EXPECT_EQ(rank.Threshold(), c.threshold);
        EXPECT_EQ(store->GetInt("rank"), c.rank) << "stored even when nothing changed";
        EXPECT_EQ(store->GetInt("rank_progress"), c.progress);
    }
}

TEST_F(RankTest, ThresholdsGrowByFiftyPerRank) {
    for (const auto& [rank, threshold] : {std::pair{0, 100}, {1, 150}, {2, 200}, {19, 1050}}) {
        EXPECT_EQ(RankManager::ThresholdOf(rank), threshold) << rank;
    }
    // 11500 points from a fresh start reach rank 20 exactly.
    EXPECT_TRUE(RankManager::Instance().AccumulateXp(11500));
    // The thresholds of ranks 0 to 19 add up to 20 * 100 + 50 * 190 = 11500, so a single call has
    // to apply twenty rank-ups.
    EXPECT_EQ(RankManager::Instance().Rank(), 20);
    EXPECT_EQ(RankManager::Instance().Progress(), 0);
}

TEST_F(RankTest, ARestartRecomputesTheThresholdFromTheStoredRank) {
    RankManager::Instance().AccumulateXp(105);
    Relaunch();
    EXPECT_EQ(RankManager::Instance().Rank(), 1);
    EXPECT_EQ(RankManager::Instance().Progress(), 5);
    EXPECT_EQ(RankManager::Instance().Threshold(), 150);
    // 5 + 144 = 149 stays one short of 150; the next point meets the threshold exactly, and that
    // is enough.
    EXPECT_FALSE(RankManager::Instance().AccumulateXp(144));
    EXPECT_TRUE(RankManager::Instance().AccumulateXp(1));
    EXPECT_EQ(RankManager::Instance().Rank(), 2);
    EXPECT_EQ(RankManager::Instance().Progress(), 0);
}

TEST_F(RankTest, DamagedStoredValuesStaySafe) {
    struct Case {
        std::int32_t rank, progress;
    };
    for (const Case c : {Case{-7, 40}, Case{2147483647, 2147483647}, Case{-2147483647 - 1, -2147483647 - 1}, Case{3, 9000}}) {
        SCOPED_TRACE(c.rank);
        Managers::ResetAll();
        store->SetInt("rank", c.rank);
        store->SetInt("rank_progress", c.progress);
        auto& rank = RankManager::Instance();
        EXPECT_GT(rank.Threshold(), 0);
        rank.AccumulateXp(RankManager::KillXp);
        EXPECT_GE(rank.Rank(), c.rank);
        // At the highest int there is no further rank to reach, so progress is not held below the
        // threshold there.
        if (rank.Rank() < 2147483647) {
            EXPECT_LT(rank.Progress(), rank.Threshold()) << "every reachable rank-up applied";
        }
    }
}

}  // namespace
}  // namespace vd
