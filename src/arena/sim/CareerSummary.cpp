/*
 * Turns a career's figures into JSON and into aligned text, and reads the table part back from
 * JSON. The top-level ToJson and ToText call the same methods on each match and on the table,
 * which hold the field names and column widths. Table::FromJson mirrors Table::ToJson, so a key
 * renamed or a type changed in one must change in the other. Match records and the rest of the
 * summary are written here but not read back.
 */
#include "arena/sim/CareerSummary.h"

#include <array>
#include <cstdio>

#include "arena/sim/SummaryRounding.h"

namespace vd {
namespace {

// Indexed by league, so the order matters. The array is sized by kLeagues: a league added there
// without a name here leaves a null pointer that ZoneName would turn into a string.
constexpr std::array<const char*, CareerSummary::kLeagues> kLeagueNames = {"bronze", "silver", "gold"};
constexpr double kSecondsPerMinute = 60.0;
constexpr double kMinuteResolution = 10.0;  // minutes to one decimal

// Arguments must fit the format exactly: strings go in as c_str() and 64-bit integers are cast to
// long long for %lld. Output is cut at 255 characters; Match::ToText appends the menu part outside
// this limit.
std::string Format(const char* format, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

double Minutes(double minutes) { return SummaryRounding::Rounded(minutes, kMinuteResolution); }

// {"Sword1": [placed, kills], ...}
nlohmann::ordered_json SharesJson(const CareerSummary::Shares& shares) {
    // Starts as an object, so a zone without bots gives {} and not null, which SharesFrom would
    // reject.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [name, share] : shares) j[name] = {share.placed, share.kills};
    return j;
}

// False when `j` is not such an object.
bool SharesFrom(const nlohmann::json& j, CareerSummary::Shares& shares) {
    // Checks the types itself, so malformed shares come back as false and not as an exception. A
    // float such as 3.0 is refused too. Entries read before a bad one stay in shares, so the
    // caller must discard them on false.
    if (!j.is_object()) return false;
    for (const auto& [name, pair] : j.items()) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer()) {
            return false;
        }
        shares[name] = {pair[0].get<std::int64_t>(), pair[1].get<std::int64_t>()};
    }
    return true;
}

}  // namespace

// Splits the flat index: 7 gives 7 / 5 = 1 and 7 % 5 = 2, which is "silver 3".
std::string CareerSummary::ZoneName(std::int32_t index) {
    return ZoneName(index / kZonesPerLeague, index % kZonesPerLeague);
}

std::string CareerSummary::ZoneName(std::int32_t league, std::int32_t zone) {
    // The check keeps the array access in range. In the fallback the league stays 0-based while
    // the zone is raised by one, so (3, 0) gives "league 3 zone 1".
    if (league < 0 || league >= kLeagues) return "league " + std::to_string(league) + " zone " + std::to_string(zone + 1);
    return std::string(kLeagueNames[static_cast<size_t>(league)]) + " " + std::to_string(zone + 1);
}

nlohmann::ordered_json CareerSummary::Match::ToJson() const {
    nlohmann::ordered_json j;
    j["match"] = number;
    j["day"] = day;
    j["mode"] = mode;
    // The league field, not mode, decides the shape: a record has either league and zone or arena.
    if (league >= 0) {
        j["league"] = league;
        j["zone"] = zone;
    } else {
        j["arena"] = arena;
    }
    j["result"] = result;
    j["kills"] = kills;
    j["coins_paid"] = coinsPaid;
    j["balance"] = balance;
    j["rank"] = rank;
    j["seconds"] = SummaryRounding::Seconds(seconds);
    j["character"] = character;
    j["character_level"] = characterLevel;
    j["weapon"] = weapon;
    j["weapon_level"] = weaponLevel;
    j["after"] = after.ToJson();
    return j;
}

std::string CareerSummary::Match::ToText() const {
    const std::string where = league >= 0 ? "league " + ZoneName(league, zone) : "deathmatch " + arena;
    // The widths are minimums, so a longer name pushes the rest of its line right and is not cut
    // by its column.
    std::string line = Format("%4lld day %3lld %-22s %-7s kills %2d  +%4d coins  balance %6d  rank %3d  %s %d / %s %d",
                              static_cast<long long>(number), static_cast<long long>(day), where.c_str(),
                              result.c_str(), kills, coinsPaid, balance, rank, character.c_str(), characterLevel,
                              weapon.c_str(), weaponLevel);
    const std::string gap = after.ToText();
    if (!gap.empty()) line += " | " + gap;
    return line + "\n";
}

nlohmann::ordered_json CareerSummary::Table::ToJson() const {
    nlohmann::ordered_json j;
    j["matches"] = matches;
    j["death_matches"] = deathMatches;
    j["minutes"] = Minutes(minutes);
    j["days"] = days;
    j["rank"] = rank;
    nlohmann::ordered_json zoneRows = nlohmann::ordered_json::array();
    // All zones are written, played or not, since FromJson demands exactly kZones rows and matches
    // them by position.
    for (std::int32_t i = 0; i < kZones; ++i) {
        const Zone& z = zones[static_cast<size_t>(i)];
        nlohmann::ordered_json row;
        row["zone"] = ZoneName(i);
        row["attempts"] = z.attempts;
        row["wins"] = z.wins;
        row["attempts_to_clear"] = z.attemptsToClear;
        row["matches_to_clear"] = z.matchesToClear;
        row["minutes_to_clear"] = Minutes(z.minutesToClear);
        row["day_cleared"] = z.dayCleared;
        row["bot_weapons"] = SharesJson(z.weapons);
        row["bot_characters"] = SharesJson(z.characters);
        zoneRows.push_back(row);
    }
    j["zones"] = zoneRows;
    j["coins"] = coins.ToJson();
    return j;
}

// Returns a table only when everything was read; otherwise nullopt, with the reason in error. at()
// throws on a missing key and get() on a type it cannot convert, and both are caught below.
std::optional<CareerSummary::Table> CareerSummary::Table::FromJson(const nlohmann::json& j, std::string& error) {
    try {
        Table t;
        t.matches = j.at("matches").get<std::int64_t>();
        t.deathMatches = j.at("death_matches").get<std::int64_t>();
        t.minutes = j.at("minutes").get<double>();
        t.days = j.at("days").get<std::int64_t>();
        t.rank = j.at("rank").get<std::int32_t>();
        const nlohmann::json& rows = j.at("zones");
        // With the count checked, t.zones[i] stays in range, as a new Table holds kZones zones.
        // The zone name in a row is not compared.
        if (!rows.is_array() || rows.size() != static_cast<size_t>(kZones)) {
            error = "the table does not hold " + std::to_string(kZones) + " zones";
            return std::nullopt;
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            Zone& z = t.zones[i];
            z.attempts = rows[i].at("attempts").get<std::int32_t>();
            z.wins = rows[i].at("wins").get<std::int32_t>();
            z.attemptsToClear = rows[i].at("attempts_to_clear").get<std::int32_t>();
            z.matchesToClear = rows[i].at("matches_to_clear").get<std::int64_t>();
            z.minutesToClear = rows[i].at("minutes_to_clear").get<double>();
            z.dayCleared = rows[i].at("day_cleared").get<std::int64_t>();
            if (!SharesFrom(rows[i].at("bot_weapons"), z.weapons) ||
                !SharesFrom(rows[i].at("bot_characters"), z.characters)) {
                error = "the kill shares of " + ZoneName(static_cast<std::int32_t>(i)) + " are malformed";
                return std::nullopt;
            }
        }
        // The stored totals are not read, since Earned() and Spent() add them up again. The keys
        // buy and upgrade fill bought and upgraded.
        const nlohmann::json& earned = j.at("coins").at("earned");
        const nlohmann::json& spent = j.at("coins").at("spent");
        t.coins.matches = earned.at("matches").get<std::int64_t>();
        t.coins.quests = earned.at("quests").get<std::int64_t>();
        t.coins.daily = earned.at("daily").get<std::int64_t>();
        t.coins.adverts = earned.at("adverts").get<std::int64_t>();
        t.coins.other = earned.at("other").get<std::int64_t>();
        t.coins.bought = spent.at("buy").get<std::int64_t>();
        t.coins.upgraded = spent.at("upgrade").get<std::int64_t>();
        t.coins.otherSpent = spent.at("other").get<std::int64_t>();
        return t;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("the career table is incomplete: ") + e.what();
        return std::nullopt;
    }
}

std::string CareerSummary::Table::ToText() const {
    std::string text = Format("career: %lld matches (%lld death matches), %.1f game minutes over %lld day(s), rank %d\n",
                              static_cast<long long>(matches), static_cast<long long>(deathMatches), Minutes(minutes),
                              static_cast<long long>(days), rank);
    text += "zone        attempts  wins  win rate  cleared after: attempts  matches  minutes  day\n";
    for (std::int32_t i = 0; i < kZones; ++i) {
        const Zone& z = zones[static_cast<size_t>(i)];
        // Leaves out unplayed zones and also keeps the rate below from dividing by zero.
        if (z.attempts == 0) continue;
        // The 100.0 makes this floating-point: 2 wins in 3 attempts give 66.7, printed as 67%.
        const double rate = 100.0 * z.wins / z.attempts;
        if (z.cleared()) {
            text += Format("%-10s %9d %5d %8.0f%%  %23d %8lld %8.1f %4lld\n", ZoneName(i).c_str(), z.attempts, z.wins,
                           rate, z.attemptsToClear, static_cast<long long>(z.matchesToClear),
                           Minutes(z.minutesToClear), static_cast<long long>(z.dayCleared));
        } else {
            // One text takes the place of the four clearing figures, which are set only by a first
            // win.
            text += Format("%-10s %9d %5d %8.0f%%  %23s\n", ZoneName(i).c_str(), z.attempts, z.wins, rate, "not cleared");
        }
    }
    text += Format("coins earned %lld: matches %lld, quests %lld, daily rewards %lld, adverts %lld, other %lld\n",
                   static_cast<long long>(coins.Earned()), static_cast<long long>(coins.matches),
                   static_cast<long long>(coins.quests), static_cast<long long>(coins.daily),
                   static_cast<long long>(coins.adverts), static_cast<long long>(coins.other));
    text += Format("coins spent %lld: buying %lld, upgrading %lld, other %lld\n", static_cast<long long>(coins.Spent()),
                   static_cast<long long>(coins.bought), static_cast<long long>(coins.upgraded),
                   static_cast<long long>(coins.otherSpent));
    return text;
}

nlohmann::ordered_json CareerSummary::ToJson() const {
    nlohmann::ordered_json j;
    j["mode"] = "career";
    j["seed"] = seed;
    j["ads"] = ads;
    j["skill"] = skill;
    j["matches_per_day"] = matchesPerDay;
    // An explicit array, so a career without matches prints [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Match& m : matches) list.push_back(m.ToJson());
    j["matches"] = list;
    // This nested object, not the whole document, is what Table::FromJson expects.
    j["table"] = table.ToJson();
    j["wall_seconds"] = SummaryRounding::Seconds(wallSeconds);
    return j;
}

std::string CareerSummary::ToText() const {
    std::string text;
    for (const Match& m : matches) text += m.ToText();
    text += "\n" + table.ToText();
    text += Format("seed %llu, ads %s, skill %s, %d match(es) a day; played in %.1f s\n",
                   static_cast<unsigned long long>(seed), ads.c_str(), skill.c_str(), matchesPerDay, wallSeconds);
    return text;
}

}  // namespace vd
