/*
 * Renders one death match's figures as JSON and as text, leaving the payout and the player's
 * record to their own types in both.
 */
#include "arena/sim/DeathMatchSummary.h"

#include <cstdio>

#include "arena/sim/SummaryRounding.h"

namespace vd {

nlohmann::ordered_json DeathMatchSummary::ToJson() const {
    nlohmann::ordered_json j;
    j["mode"] = mode;
    j["arena"] = arena;
    j["seed"] = seed;
    j["ads"] = ads;
    j["simulated_seconds"] = SummaryRounding::Seconds(simulatedSeconds);
    j["wall_seconds"] = SummaryRounding::Seconds(wallSeconds);
    j["frames"] = frames;
    j["fighters_spawned"] = fightersSpawned;
    j["deaths"] = deaths;
    j["result"] = result;
    // The payout writes its keys straight into j, and an ordered object keeps insertion order, so
    // this call's place decides where they stand.
    payout.AddTo(j);
    j["player"] = player.ToJson();
    return j;
}

std::string DeathMatchSummary::ToText() const {
    char buf[512];
    // The speed falls back to 0 when wallSeconds is 0, which avoids a division by zero; 300 s
    // played in 2 s prints 150x.
    std::snprintf(buf, sizeof buf,
                  "%s in %s (seed %llu, adverts %s): %s after %.2f s of game time (%lld frames, wall %.3f s, %.0fx "
                  "real time)\n"
                  "fighters spawned %d, deaths %d\n",
                  mode.c_str(), arena.c_str(), static_cast<unsigned long long>(seed), ads.c_str(), result.c_str(),
                  simulatedSeconds, static_cast<long long>(frames), wallSeconds,
                  wallSeconds > 0.0 ? simulatedSeconds / wallSeconds : 0.0, fightersSpawned, deaths);
    return buf + payout.ToText() + player.ToText();
}

}  // namespace vd
