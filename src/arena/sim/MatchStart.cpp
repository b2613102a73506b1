/*
 * Fills in what the caller did not name: a random arena for a death match, or the saved campaign
 * position for a league run.
 */
#include "arena/sim/MatchStart.h"

#include <algorithm>

#include "frontend/LoadingScreen.h"
#include "progression/LeagueManager.h"

namespace vd {

std::string MatchStart::DeathMatchArena(const std::optional<std::string>& arena) {
    return arena ? *arena : LoadingScreen::RandomGameScreen();
}

MatchStart::LeaguePosition MatchStart::League(std::optional<std::int32_t> league, std::optional<std::int32_t> zone) {
    const LeagueManager& campaign = LeagueManager::Instance();
    const std::int32_t lastLeague = LeagueManager::MaxLeague - 1;
    LeaguePosition p;
    // The clamp covers just the saved league; a named one is returned as given.
    p.league = league.value_or(std::clamp(campaign.ActiveLeague(), 0, lastLeague));
    p.zone = zone.value_or(LeagueManager::ClampZone(campaign.ZonePassed()));
    return p;
}

}  // namespace vd
