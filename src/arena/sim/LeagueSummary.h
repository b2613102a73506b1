#pragma once
// The figures of one simulated league zone run, as the simulator prints them.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arena/sim/PlayerFigures.h"
#include "arena/sim/RunPayout.h"

namespace vd {

struct LeagueSummary {
    // One arena scene of the run.
    struct Arena {
        std::string scene;
        std::string result;      // kWon, kLost or kTimeout
        double seconds = 0.0;    // game time in the scene
        std::int32_t kills = 0;  // the player's kills in it
        bool revived = false;    // the player was revived in it
    };
    // The campaign position in the save.
    struct Position {
        std::int32_t league = 0;      // 0..2, 3 once every league is completed
        std::int32_t zonePassed = 0;  // the zone open to play
        std::int32_t bestStage = 0;   // 0..3
    };
    struct Offer {
        std::string type;     // "perk" or "heal"
        std::string outcome;  // "watched", "not_watched" or "declined"
    };

    static constexpr const char* kWon = "won";          // every arena of the zone won
    static constexpr const char* kLost = "lost";        // the player's fighter fell for good
    static constexpr const char* kTimeout = "timeout";  // the time cap came first

    std::string mode = "league";
    std::int32_t league = 0;  // the league and zone asked for, 0-based
    std::int32_t zone = 0;
    std::uint64_t seed = 0;
    std::string ads;          // the advertising outcome: "fill", "nofill" or "fail"
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    std::int64_t frames = 0;
    std::vector<Arena> arenas;   // in the order played
    std::string result;          // kWon, kLost or kTimeout
    std::string status;          // the last won arena's league status ("NextArena", "NextZone", ...); "" when none
    Position before;             // the saved campaign before and after the run
    Position after;
    RunPayout payout;
    std::vector<Offer> vendorOffers;           // the bonus-stage offers, in order
    std::int32_t deaths = 0;                   // every fighter's, the player's included
    PlayerFigures player;                      // the carried fighter record at the end

    nlohmann::ordered_json ToJson() const;
    std::string ToText() const;
};

}  // namespace vd
