#include "arena/sim/LeagueSummary.h"

#include <cmath>
#include <cstdio>

namespace vd {
namespace {

constexpr double kSecondsResolution = 1000.0;  // seconds to the millisecond
constexpr double kXpResolution = 100.0;
double Rounded(double value, double resolution) { return std::round(value * resolution) / resolution; }

nlohmann::ordered_json PositionJson(const LeagueSummary::Position& p) {
    nlohmann::ordered_json j;
    j["league"] = p.league;
    j["zone_passed"] = p.zonePassed;
    j["best_stage"] = p.bestStage;
    return j;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& item : items) s += (s.empty() ? "" : ", ") + item;
    return s.empty() ? "none" : s;
}

}  // namespace

nlohmann::ordered_json LeagueSummary::ToJson() const {
    nlohmann::ordered_json arenaList = nlohmann::ordered_json::array();
    for (const Arena& a : arenas) {
        nlohmann::ordered_json j;
        j["scene"] = a.scene;
        j["result"] = a.result;
        j["seconds"] = Rounded(a.seconds, kSecondsResolution);
        j["kills"] = a.kills;
        j["revived"] = a.revived;
        arenaList.push_back(j);
    }
    nlohmann::ordered_json offers = nlohmann::ordered_json::array();
    for (const Offer& o : vendorOffers) offers.push_back({{"type", o.type}, {"outcome", o.outcome}});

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
    j["league"] = league;
    j["zone"] = zone;
    j["seed"] = seed;
    j["ads"] = ads;
    j["simulated_seconds"] = Rounded(simulatedSeconds, kSecondsResolution);
    j["wall_seconds"] = Rounded(wallSeconds, kSecondsResolution);
    j["frames"] = frames;
    j["arenas_played"] = static_cast<std::int64_t>(arenas.size());
    j["arenas"] = arenaList;
    j["result"] = result;
    j["league_status"] = status;
    j["campaign_before"] = PositionJson(before);
    j["campaign_after"] = PositionJson(after);
    j["revived"] = revived;
    j["coins_paid"] = coinsPaid;
    j["rank_points_paid"] = rankPointsPaid;
    j["rank_before"] = rankBefore;
    j["rank_after"] = rankAfter;
    j["quests_completed"] = questsCompleted;
    j["vendor_offers"] = offers;
    j["deaths"] = deaths;
    j["player"] = p;
    return j;
}

std::string LeagueSummary::ToText() const {
    std::string out;
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "league %d zone %d (seed %llu, adverts %s): %s after %zu arena(s), %.2f s of game time "
                  "(%lld frames, wall %.3f s)\n",
                  league, zone, static_cast<unsigned long long>(seed), ads.c_str(), result.c_str(), arenas.size(),
                  simulatedSeconds, static_cast<long long>(frames), wallSeconds);
    out += buf;
    for (const Arena& a : arenas) {
        std::snprintf(buf, sizeof buf, "  %s: %s in %.2f s, %d kill(s)%s\n", a.scene.c_str(), a.result.c_str(), a.seconds,
                      a.kills, a.revived ? ", revived" : "");
        out += buf;
    }
    std::vector<std::string> offers;
    for (const Offer& o : vendorOffers) offers.push_back(o.type + " " + o.outcome);
    std::snprintf(buf, sizeof buf,
                  "league status %s; campaign league %d zone %d best stage %d -> league %d zone %d best stage %d\n"
                  "revived %d, paid %d coin(s) and %d rank point(s), rank %d -> %d\n",
                  status.empty() ? "none" : status.c_str(), before.league, before.zonePassed, before.bestStage,
                  after.league, after.zonePassed, after.bestStage, revived, coinsPaid, rankPointsPaid, rankBefore,
                  rankAfter);
    out += buf;
    out += "vendor offers: " + Joined(offers) + "\nquests completed: " + Joined(questsCompleted) + "\n";
    std::snprintf(buf, sizeof buf, "player %s: level %d, kills %d, coins %d, chests %d, damage %d, runes %d\n",
                  player.nick.c_str(), player.level, player.kills, player.coins, player.chests, player.damageDone,
                  player.runes);
    out += buf;
    out += "abilities: " + Joined(player.abilities) + "\n";
    return out;
}

}  // namespace vd
