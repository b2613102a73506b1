#pragma once
// The counters that quest progress is measured on. They run from one quest draw to the next;
// every draw starts them afresh. Stored as a JSON object with these keys, in this order.

#include <cstdint>
#include <limits>

namespace vd {

struct QuestStats {
    // "Not yet": the first-kill time before any match has ended (smaller is better).
    static constexpr std::int32_t kNoFirstKillTime = std::numeric_limits<std::int32_t>::max();

    std::int32_t deathMatchPlayed = 0;    // death matches ended
    std::int32_t battleRoyalePlayed = 0;  // league battles ended
    std::int32_t firstKillTime = kNoFirstKillTime;  // whole seconds from arena start to a result
    std::int32_t kills = 0;
    std::int32_t bestKills = 0;           // most kills in one match
    std::int32_t bleedKills = 0;
    std::int32_t bleedSurvive = 0;
    std::int32_t damage = 0;              // damage dealt
    std::int32_t heal = 0;                // health healed
    std::int32_t chests = 0;
    std::int32_t runes = 0;
    std::int32_t characterUpgrades = 0;
    std::int32_t weaponUpgrades = 0;
    std::int32_t bestLevel = 0;           // highest fighter level reached in one match
    std::int32_t hasteRuneKills = 0;
    std::int32_t damageRuneKills = 0;
    std::int32_t coins = 0;               // coins collected in matches
    std::int32_t bestCoins = 0;           // most coins in one match
    std::int32_t dominatingCount = 0;     // matches with more than 2 kills

    bool operator==(const QuestStats&) const = default;
};

}  // namespace vd
