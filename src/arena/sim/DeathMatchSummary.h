#pragma once
// The figures of one simulated death match, as the simulator prints them.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vd {

struct DeathMatchSummary {
    // The player's fighter record at the end.
    struct PlayerFigures {
        std::string nick;
        std::int32_t level = 0;
        double xp = 0.0;          // experience towards the next level
        std::int32_t kills = 0;
        std::int32_t coins = 0;
        std::int32_t chests = 0;
        std::int32_t damageDone = 0;
        std::int32_t healed = 0;
        std::int32_t runes = 0;
        std::vector<std::string> abilities;  // ability keys, in order of gain
    };

    static constexpr const char* kLost = "lost";        // the player's fighter fell
    static constexpr const char* kTimeout = "timeout";  // the time cap came first

    std::string mode = "deathmatch";
    std::string arena;
    std::uint64_t seed = 0;
    double simulatedSeconds = 0.0;  // game time run
    double wallSeconds = 0.0;       // real time the frames took
    std::int64_t frames = 0;
    std::int32_t fightersSpawned = 0;  // placements, the player's included
    std::int32_t deaths = 0;           // the player's included
    std::string result;                // kLost or kTimeout
    PlayerFigures player;

    // One JSON object with the keys in snake case, in the order above.
    nlohmann::ordered_json ToJson() const;
    // A few readable lines.
    std::string ToText() const;
};

}  // namespace vd
