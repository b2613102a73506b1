#pragma once
// The figures of one simulated death match, as the simulator prints them.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "arena/sim/PlayerFigures.h"
#include "arena/sim/RunPayout.h"

namespace vd {

struct DeathMatchSummary {
    static constexpr const char* kLost = "lost";        // the player's fighter fell for good: the result screen paid out
    static constexpr const char* kTimeout = "timeout";  // the time cap came first

    std::string mode = "deathmatch";
    std::string arena;
    std::uint64_t seed = 0;
    std::string ads;                // the advertising outcome: "fill", "nofill" or "fail"
    double simulatedSeconds = 0.0;  // game time run, to the return to the menu
    double wallSeconds = 0.0;       // real time the frames took
    std::int64_t frames = 0;
    std::int32_t fightersSpawned = 0;  // placements, the player's included
    std::int32_t deaths = 0;           // the player's included
    std::string result;                // kLost or kTimeout
    RunPayout payout;
    PlayerFigures player;              // the player's fighter record at the end

    // One JSON object with the keys in snake case, in the order above (the payout's keys at
    // the top level).
    nlohmann::ordered_json ToJson() const;
    // A few readable lines.
    std::string ToText() const;
};

}  // namespace vd
