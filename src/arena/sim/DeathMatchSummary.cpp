#include "arena/sim/DeathMatchSummary.h"

#include <cmath>
#include <cstdio>

namespace vd {

namespace {
constexpr double kSecondsResolution = 1000.0;  // seconds are shown to the millisecond
constexpr double kXpResolution = 100.0;
double Rounded(double value, double resolution) { return std::round(value * resolution) / resolution; }
}  // namespace

nlohmann::ordered_json DeathMatchSummary::ToJson() const {
    nlohmann::ordered_json p;
    p["nick"] = player.nick;
    p["level"] = player.level;
    p["xp"] = Rounded(player.xp, kXpResolution);
    p["kills"] = player.kills;
    p["coins"] = player.coins;
    p["chests"] = player.chests;
    p["damage_done"] = player.damageDone;
    p["healed"] = player.healed;
    p["runes"] = player.runes;
    p["abilities"] = player.abilities;

    nlohmann::ordered_json j;
    j["mode"] = mode;
    j["arena"] = arena;
    j["seed"] = seed;
    j["simulated_seconds"] = Rounded(simulatedSeconds, kSecondsResolution);
    j["wall_seconds"] = Rounded(wallSeconds, kSecondsResolution);
    j["frames"] = frames;
    j["fighters_spawned"] = fightersSpawned;
    j["deaths"] = deaths;
    j["result"] = result;
    j["player"] = p;
    return j;
}

std::string DeathMatchSummary::ToText() const {
    std::string abilities;
    for (const std::string& key : player.abilities) abilities += (abilities.empty() ? "" : ", ") + key;
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%s in %s (seed %llu): %s after %.2f s of game time (%lld frames, wall %.3f s, %.0fx real time)\n"
                  "fighters spawned %d, deaths %d\n"
                  "player %s: level %d, xp %.2f, kills %d, coins %d, chests %d, damage %d, healed %d, runes %d\n"
                  "abilities: %s\n",
                  mode.c_str(), arena.c_str(), static_cast<unsigned long long>(seed), result.c_str(), simulatedSeconds,
                  static_cast<long long>(frames), wallSeconds, wallSeconds > 0.0 ? simulatedSeconds / wallSeconds : 0.0,
                  fightersSpawned, deaths, player.nick.c_str(), player.level, player.xp, player.kills, player.coins,
                  player.chests, player.damageDone, player.healed, player.runes,
                  abilities.empty() ? "none" : abilities.c_str());
    return buf;
}

}  // namespace vd
