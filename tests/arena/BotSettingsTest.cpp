// How far a bot's aim strays, by account rank in death match and by league.

#include <gtest/gtest.h>

#include "arena/BotSettings.h"

namespace vd {
namespace {

TEST(BotSettings, DispersionFollowsTheRankAndLeagueTables) {
    struct Case {
        int key;
        int byRank;
        int byLeague;
    };
    const Case cases[] = {
        {0, 10, 7}, {1, 10, 5}, {2, 8, 3}, {3, 8, 3}, {4, 8, 3}, {5, 6, 3}, {11, 6, 3}, {12, 4, 3}, {40, 4, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BotSettings::Dispersion::GetRankBasedValue(c.key), c.byRank) << "rank " << c.key;
        EXPECT_EQ(BotSettings::Dispersion::GetLeagueBasedValue(c.key), c.byLeague) << "league " << c.key;
    }
}

}  // namespace
}  // namespace vd
