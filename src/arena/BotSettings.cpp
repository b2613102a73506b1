/*
 * Turns an account rank or league into a bot's aiming radius by searching small threshold tables.
 */
#include "arena/BotSettings.h"

#include "progression/LeagueManager.h"

namespace vd {

namespace {
// Returns the first entry whose bound exceeds the key, so tables must be sorted by ascending
// option. Rank 4 fails 2, passes 5 and gives 8; rank 12 passes none and gives the fallback 4.
template <typename Table>
std::int32_t Lookup(const Table& table, std::int32_t key, std::int32_t fallback) {
    for (const BotSettings::Dispersion& entry : table) {
        if (key < entry.option) return entry.value;
    }
    return fallback;
}
}  // namespace

std::int32_t BotSettings::Dispersion::GetRankBasedValue(std::int32_t rank) {
    return Lookup(RankBaseData, rank, RankMinValue);
}

std::int32_t BotSettings::Dispersion::GetLeagueBasedValue(std::int32_t league) {
    return Lookup(LeagueBaseData, league, LeagueMinValue);
}

std::int32_t BotSettings::Dispersion::GetLeagueBasedValue() {
    return GetLeagueBasedValue(LeagueManager::Instance().ActiveLeague());
}

}  // namespace vd
