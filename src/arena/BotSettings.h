#pragma once
// Tuning of the bots: how the death-match bots grow with the player's kills and how far their
// aim strays, by account rank (death match) or by league.

#include <array>
#include <cstdint>

namespace vd {

class BotSettings {
public:
    // Kept for a rule no decision consults: sparing the player early in an account's life.
    static constexpr std::int32_t IgnorePlayerUntilRank = 3;
    static constexpr std::int32_t IgnorePlayerUntilKills = 3;
    // Death-match bots gain one fighter level per this many kills of the player.
    static constexpr std::int32_t LevelImprovementBaseOnKills = 5;
    // Death-match bots gain one equipment level per this many kills of the player.
    static constexpr std::int32_t EquipImprovementBaseOnKills = 10;

    // One table entry: below `option` the dispersion is `value`.
    struct Dispersion {
        std::int32_t option = 0;  // exclusive upper bound of the rank or league
        std::int32_t value = 0;   // aiming offset radius, world units, >= 0

        // Death match, by account rank counted from 0.
        static std::int32_t GetRankBasedValue(std::int32_t rank);
        // League, by the active league counted from 0 (read from the league manager).
        static std::int32_t GetLeagueBasedValue();
        // The same test for a given league.
        static std::int32_t GetLeagueBasedValue(std::int32_t league);
    };

    static constexpr std::array<Dispersion, 3> RankBaseData = {{{2, 10}, {5, 8}, {12, 6}}};
    static constexpr std::int32_t RankMinValue = 4;
    static constexpr std::array<Dispersion, 3> LeagueBaseData = {{{1, 7}, {2, 5}, {3, 3}}};
    static constexpr std::int32_t LeagueMinValue = 3;
};

}  // namespace vd
