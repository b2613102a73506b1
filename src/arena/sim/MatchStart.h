#pragma once
// What both apps decide before a match starts from their command lines, as the menu would:
// the death match's arena (drawn as the game draws one when none is named) and the league zone
// the league screen would open (the one open to play in the save) for what is not named.

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

class MatchStart {
public:
    struct LeaguePosition {
        std::int32_t league = 0;  // 0 .. LeagueManager::MaxLeague - 1
        std::int32_t zone = 0;    // 0 .. LeagueManager::ZoneCount() - 1
    };

    // `arena` when named, else a random arena scene. Call after seeding, so a seed replays the
    // same arena.
    static std::string DeathMatchArena(const std::optional<std::string>& arena);
    // The league and zone asked for; what is not asked for is the save's open position.
    static LeaguePosition League(std::optional<std::int32_t> league, std::optional<std::int32_t> zone);
};

}  // namespace vd
