#pragma once
// The figures of one simulated career, as the simulator prints them: one record per match
// (what was played, how it went, what it paid and what the player did afterwards at the menu)
// and the career table (matches, play time and days to clear each league zone, the win rate
// per zone, coins in and out by source, the rank reached, and per zone the bots placed with each
// weapon and character with the kills they made, from which the kill shares are read).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arena/sim/CareerPolicy.h"
#include "arena/sim/CoinLedger.h"

namespace vd {

struct CareerSummary {
    static constexpr std::int32_t kZonesPerLeague = 5;
    static constexpr std::int32_t kLeagues = 3;
    static constexpr std::int32_t kZones = kZonesPerLeague * kLeagues;

    struct Match {
        std::int64_t number = 0;   // 1-based
        std::int64_t day = 0;      // career day, 1-based
        std::string mode;          // "league" or "deathmatch"
        std::int32_t league = -1;  // the zone played (league runs only), 0-based
        std::int32_t zone = -1;
        std::string arena;         // the death match's arena
        std::string result;        // "won", "lost" or "timeout"
        std::int32_t kills = 0;
        std::int32_t coinsPaid = 0;
        std::int32_t balance = 0;  // coins after the result screen paid out
        std::int32_t rank = 0;     // account rank after the match, 1-based as shown
        double seconds = 0.0;      // game time of the match
        std::string character;     // the pair played, levels as shown (lvl + 1)
        std::int32_t characterLevel = 0;
        std::string weapon;
        std::int32_t weaponLevel = 0;
        CareerPolicy::Gap after;   // what the player did at the menu after the match

        nlohmann::ordered_json ToJson() const;
        // "  12 league bronze 2  won   kills 5  +120 coins  balance 430  rank 4  Warrior 3 / Sword1 2 | ..."
        std::string ToText() const;
    };

    // Bots placed with one weapon or character in a zone's arenas, and the kills they made with it.
    struct Share {
        std::int64_t placed = 0;
        std::int64_t kills = 0;
    };
    using Shares = std::map<std::string, Share>;

    // One league zone over the career.
    struct Zone {
        std::int32_t attempts = 0;        // league runs played in the zone
        std::int32_t wins = 0;
        std::int32_t attemptsToClear = 0; // runs up to and including the first win; 0 = not cleared
        std::int64_t matchesToClear = 0;  // career matches (death matches too) up to the first win
        double minutesToClear = 0.0;      // game minutes of play up to the first win
        std::int64_t dayCleared = 0;      // career day (1-based) of the first win
        Shares weapons;                   // the bots of all runs in the zone, by weapon
        Shares characters;                // and by character

        bool cleared() const { return attemptsToClear > 0; }
    };

    struct Table {
        std::vector<Zone> zones = std::vector<Zone>(kZones);  // bronze 1 .. gold 5
        std::int64_t matches = 0;
        std::int64_t deathMatches = 0;
        double minutes = 0.0;   // game minutes of play
        std::int64_t days = 0;
        std::int32_t rank = 0;  // account rank reached, 1-based
        CoinLedger::Books coins;

        nlohmann::ordered_json ToJson() const;
        static std::optional<Table> FromJson(const nlohmann::json& j, std::string& error);
        std::string ToText() const;
    };

    std::uint64_t seed = 0;
    std::string ads;
    std::string skill;
    std::int32_t matchesPerDay = 0;
    std::vector<Match> matches;
    Table table;
    double wallSeconds = 0.0;

    // "bronze 1" .. "gold 5" for a zone index 0 .. kZones - 1.
    static std::string ZoneName(std::int32_t index);
    static std::string ZoneName(std::int32_t league, std::int32_t zone);

    nlohmann::ordered_json ToJson() const;
    // The match lines, then the table.
    std::string ToText() const;
};

}  // namespace vd
