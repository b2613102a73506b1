/*
 * Turns the figures of a finished run into two forms: a JSON object for tools and a few lines of
 * text for people. Both read the same fields and change nothing, and both leave the payout and
 * player parts to those types' own writers. The JSON is an ordered kind, so keys come out in the
 * order they are assigned here, and moving an assignment changes the output.
 */
#include "arena/sim/LeagueSummary.h"

#include <cstdio>

#include "arena/sim/SummaryRounding.h"

namespace vd {
namespace {

nlohmann::ordered_json PositionJson(const LeagueSummary::Position& p) {
    nlohmann::ordered_json j;
    j["league"] = p.league;
    j["zone_passed"] = p.zonePassed;
    j["best_stage"] = p.bestStage;
    return j;
}

}  // namespace

nlohmann::ordered_json LeagueSummary::ToJson() const {
    // Made an array explicitly, so a run without arenas writes [] rather than null.
    nlohmann::ordered_json arenaList = nlohmann::ordered_json::array();
    for (const Arena& a : arenas) {
        nlohmann::ordered_json j;
        j["scene"] = a.scene;
        j["result"] = a.result;
        j["seconds"] = SummaryRounding::Seconds(a.seconds);
        j["kills"] = a.kills;
        j["revived"] = a.revived;
        arenaList.push_back(j);
    }
    nlohmann::ordered_json offers = nlohmann::ordered_json::array();
    // The two key and value pairs form one object per offer.
    for (const Offer& o : vendorOffers) offers.push_back({{"type", o.type}, {"outcome", o.outcome}});

    nlohmann::ordered_json j;
    j["mode"] = mode;
    j["league"] = league;
    j["zone"] = zone;
    j["seed"] = seed;
    j["ads"] = ads;
    j["simulated_seconds"] = SummaryRounding::Seconds(simulatedSeconds);
    j["wall_seconds"] = SummaryRounding::Seconds(wallSeconds);
    j["frames"] = frames;
    j["arenas_played"] = static_cast<std::int64_t>(arenas.size());
    j["arenas"] = arenaList;
    j["result"] = result;
    j["league_status"] = status;
    j["campaign_before"] = PositionJson(before);
    j["campaign_after"] = PositionJson(after);
    // Adds its keys straight into this object, so they land between campaign_after and
    // vendor_offers.
    payout.AddTo(j);
    j["vendor_offers"] = offers;
    j["deaths"] = deaths;
    j["player"] = player.ToJson();
    return j;
}

std::string LeagueSummary::ToText() const {
    std::string out;
    char buf[512];
    // The size limit cuts a line at 511 characters instead of overrunning the buffer. The casts
    // match the 64-bit values to their format codes on platforms where those types differ.
    std::snprintf(buf, sizeof buf,
                  "league %d zone %d (seed %llu, adverts %s): %s after %zu arena(s), %.2f s of game time "
                  "(%lld frames, wall %.3f s)\n",
                  league, zone, static_cast<unsigned long long>(seed), ads.c_str(), result.c_str(), arenas.size(),
                  simulatedSeconds, static_cast<long long>(frames), wallSeconds);
    out += buf;
    for (const Arena& a : arenas) {
        // A revived arena reads like "won in 63.25 s, 4 kill(s), revived"; the ending is dropped
        // otherwise.
        std::snprintf(buf, sizeof buf, "  %s: %s in %.2f s, %d kill(s)%s\n", a.scene.c_str(), a.result.c_str(), a.seconds,
                      a.kills, a.revived ? ", revived" : "");
        out += buf;
    }
    std::snprintf(buf, sizeof buf,
                  "league status %s; campaign league %d zone %d best stage %d -> league %d zone %d best stage %d\n",
                  status.empty() ? "none" : status.c_str(), before.league, before.zonePassed, before.bestStage,
                  after.league, after.zonePassed, after.bestStage);
    out += buf;
    out += payout.ToText();
    std::string offers;
    // The separator goes before every offer but the first, giving "perk watched, heal declined".
    for (const Offer& o : vendorOffers) offers += (offers.empty() ? "" : ", ") + o.type + " " + o.outcome;
    out += "vendor offers: " + (offers.empty() ? std::string("none") : offers) + "\n";
    out += player.ToText();
    return out;
}

}  // namespace vd
