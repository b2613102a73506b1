/*
 * Collects career tables and, on each request, works out from them the spread of every figure and
 * the kill shares of the bots, as JSON or as text. Figure takes one optional value from each
 * career and Of picks three percentiles from that list, a missing value meaning that the career
 * has no such figure. Kill shares go another way: Pooled adds up the raw counts over the careers,
 * KillShares turns them into ratios, and Fair and Span judge or shorten the result. Nothing is
 * cached, so a table added between two calls shows in the second.
 */
#include "arena/sim/ProgressionReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vd {
namespace {

// A dash stands for a percentile that has no number.
std::string Number(const std::optional<double>& v, int decimals) {
    if (!v) return "-";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, *v);
    return buf;
}

nlohmann::ordered_json SharesJson(const std::vector<ProgressionReport::KillShare>& shares) {
    // Starting from an explicit object makes an empty list print as {} and not as null.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const ProgressionReport::KillShare& k : shares) {
        // The rounding is for print only. Fair tests the full ratio, so 1.504 prints as 1.5 and
        // still counts as unfair.
        j[k.name] = {{"placed", k.placed}, {"kills", k.kills}, {"share", std::round(k.ratio * 100.0) / 100.0}};
    }
    return j;
}

// Both bounds are themselves fair, and one item outside them fails the whole list. An empty list
// is fair, as nothing in it breaks the rule.
bool Fair(const std::vector<ProgressionReport::KillShare>& shares) {
    for (const ProgressionReport::KillShare& k : shares) {
        if (k.ratio < ProgressionReport::kFairLow || k.ratio > ProgressionReport::kFairHigh) return false;
    }
    return true;
}

// "0.81 Club .. 1.24 Sword2" (the lowest and the highest share), or "-" with none.
std::string Span(const std::vector<ProgressionReport::KillShare>& shares) {
    // minmax_element gives end iterators for an empty range, and those must not be read below.
    if (shares.empty()) return "-";
    auto byRatio = [](const ProgressionReport::KillShare& a, const ProgressionReport::KillShare& b) { return a.ratio < b.ratio; };
    // With a single item both ends point to it, so it is printed twice, as in "1.00 Club .. 1.00
    // Club".
    const auto [low, high] = std::minmax_element(shares.begin(), shares.end(), byRatio);
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.2f %s .. %.2f %s", low->ratio, low->name.c_str(), high->ratio, high->name.c_str());
    return buf;
}

}  // namespace

// Needs two passes, because the mean must be known before any ratio. With 50 kills from 100
// placings and 150 kills from another 100, the mean is 200 / 200 = 1 and the ratios are 0.5 and
// 1.5. The mean is weighted by placings; it is not the average of the items' rates.
std::vector<ProgressionReport::KillShare> ProgressionReport::KillShares(const CareerSummary::Shares& pooled) {
    std::int64_t placed = 0;
    std::int64_t kills = 0;
    for (const auto& [name, share] : pooled) {
        // Rare items stay out of the mean as well as out of the result, so this test and the one
        // in the second pass must stay the same.
        if (share.placed < kMinPlaced) continue;
        placed += share.placed;
        kills += share.kills;
    }
    std::vector<KillShare> out;
    // Without placings the mean would divide by zero, and without kills it would be zero and spoil
    // each ratio. Both cases give an empty list.
    if (placed == 0 || kills == 0) return out;
    const double mean = static_cast<double>(kills) / static_cast<double>(placed);
    for (const auto& [name, share] : pooled) {
        if (share.placed < kMinPlaced) continue;
        const double rate = static_cast<double>(share.kills) / static_cast<double>(share.placed);
        out.push_back({name, share.placed, share.kills, rate / mean});
    }
    return out;
}

// `zone` indexes the table's zones unchecked, so it must lie in 0 .. kZones - 1. Counts are added
// before any rate is taken, so a career with many placings weighs more than one with few.
CareerSummary::Shares ProgressionReport::Pooled(std::int32_t zone, bool weapons) const {
    CareerSummary::Shares pooled;
    for (const CareerSummary::Table& t : tables_) {
        const CareerSummary::Zone& z = t.zones[static_cast<size_t>(zone)];
        for (const auto& [name, share] : weapons ? z.weapons : z.characters) {
            pooled[name].placed += share.placed;
            pooled[name].kills += share.kills;
        }
    }
    return pooled;
}

// Takes the list by value because it sorts it; Of can then pass the same list three times.
std::optional<double> ProgressionReport::Percentile(std::vector<std::optional<double>> values, double p) {
    if (values.empty()) return std::nullopt;
    // A missing value is never less than anything, another missing value included. That keeps the
    // strict ordering std::sort requires and gathers the missing ones at the end.
    std::sort(values.begin(), values.end(), [](const std::optional<double>& a, const std::optional<double>& b) {
        if (!a) return false;
        if (!b) return true;
        return *a < *b;
    });
    // nearest rank: the smallest value with at least p of the values at or below it
    const auto n = static_cast<double>(values.size());
    // For the five values 2, 3, 4, none, none the ranks are ceil(0.5) = 1, ceil(2.5) = 3 and
    // ceil(4.5) = 5, giving 2, 4 and none. The lower bound of 1 keeps p = 0 from reaching before
    // the first value, and the min below keeps the index inside the list.
    const auto rank = static_cast<std::size_t>(std::max(1.0, std::ceil(p * n)));
    return values[std::min(rank, values.size()) - 1];
}

nlohmann::ordered_json ProgressionReport::Spread::ToJson() const {
    // A default-made JSON value is null, which is how a missing percentile is written.
    auto value = [](const std::optional<double>& v) { return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(); };
    return {{"p10", value(low)}, {"median", value(median)}, {"p90", value(high)}};
}

// Puts the median first and the range after it: 2, 4 and none with no decimals read "4 (2 .. -)".
std::string ProgressionReport::Spread::ToText(int decimals) const {
    return Number(median, decimals) + " (" + Number(low, decimals) + " .. " + Number(high, decimals) + ")";
}

ProgressionReport::Spread ProgressionReport::Of(const std::vector<std::optional<double>>& values) const {
    return {Percentile(values, kLow), Percentile(values, kMedian), Percentile(values, kHigh)};
}

// Adds an entry for every career, even one without a value, so the percentiles are always taken
// over all careers. `get` may return a plain number or an optional. The template is defined here,
// so only code in this source file can use it with new getters.
template <typename Get>
ProgressionReport::Spread ProgressionReport::Figure(Get get) const {
    std::vector<std::optional<double>> values;
    values.reserve(tables_.size());
    for (const CareerSummary::Table& t : tables_) values.push_back(get(t));
    return Of(values);
}

nlohmann::ordered_json ProgressionReport::ToJson() const {
    nlohmann::ordered_json j;
    j["careers"] = tables_.size();
    nlohmann::ordered_json zones = nlohmann::ordered_json::array();
    // Lists every zone, even one that no career has tried; the text table skips those.
    for (std::int32_t i = 0; i < CareerSummary::kZones; ++i) {
        auto zone = [i](const CareerSummary::Table& t) -> const CareerSummary::Zone& {
            return t.zones[static_cast<size_t>(i)];
        };
        std::int64_t cleared = 0;
        for (const CareerSummary::Table& t : tables_) cleared += zone(t).cleared() ? 1 : 0;
        nlohmann::ordered_json row;
        row["zone"] = CareerSummary::ZoneName(i);
        row["careers_cleared"] = cleared;
        // Careers that did not clear the zone give no value but still count. If 3 of 10 cleared
        // it, the 10th percentile is the best of the three, while the median, at rank 5, is null.
        auto ifCleared = [&](auto get) {
            return Figure([&](const CareerSummary::Table& t) -> std::optional<double> {
                return zone(t).cleared() ? std::optional<double>(get(zone(t))) : std::nullopt;
            });
        };
        row["attempts_to_clear"] = ifCleared([](const CareerSummary::Zone& z) { return z.attemptsToClear; }).ToJson();
        row["matches_to_clear"] =
            ifCleared([](const CareerSummary::Zone& z) { return static_cast<double>(z.matchesToClear); }).ToJson();
        row["minutes_to_clear"] = ifCleared([](const CareerSummary::Zone& z) { return z.minutesToClear; }).ToJson();
        row["day_cleared"] =
            ifCleared([](const CareerSummary::Zone& z) { return static_cast<double>(z.dayCleared); }).ToJson();
        row["win_rate"] = Figure([&](const CareerSummary::Table& t) -> std::optional<double> {
                              const CareerSummary::Zone& z = zone(t);
                              // Avoids dividing by zero. A career that never tried the zone has no
                              // rate and sorts after those that did.
                              if (z.attempts == 0) return std::nullopt;
                              // A fraction here, a percentage in the text: 3 wins in 4 attempts
                              // give 0.75 and 75.
                              return static_cast<double>(z.wins) / z.attempts;
                          }).ToJson();
        const std::vector<KillShare> weapons = KillShares(Pooled(i, true));
        const std::vector<KillShare> characters = KillShares(Pooled(i, false));
        // Weapons and characters must both be fair. When no item was placed often enough, this
        // reads true beside two empty objects.
        row["kill_shares"] = {{"fair", Fair(weapons) && Fair(characters)},
                              {"weapons", SharesJson(weapons)},
                              {"characters", SharesJson(characters)}};
        zones.push_back(row);
    }
    j["zones"] = zones;
    j["rank"] = Figure([](const CareerSummary::Table& t) -> std::optional<double> { return t.rank; }).ToJson();
    j["minutes"] = Figure([](const CareerSummary::Table& t) -> std::optional<double> { return t.minutes; }).ToJson();
    // Hands the getter only the coin books and casts its result, so each getter below can just
    // name an amount.
    auto coins = [this](auto get) {
        return Figure([&](const CareerSummary::Table& t) -> std::optional<double> {
                   return static_cast<double>(get(t.coins));
               })
            .ToJson();
    };
    // The percentiles of each source and of the total are taken separately, so they may come from
    // different careers and the medians of the parts need not add up to the median total.
    j["coins"]["earned"] = {{"matches", coins([](const CoinLedger::Books& b) { return b.matches; })},
                            {"quests", coins([](const CoinLedger::Books& b) { return b.quests; })},
                            {"daily", coins([](const CoinLedger::Books& b) { return b.daily; })},
                            {"adverts", coins([](const CoinLedger::Books& b) { return b.adverts; })},
                            {"total", coins([](const CoinLedger::Books& b) { return b.Earned(); })}};
    j["coins"]["spent"] = {{"buy", coins([](const CoinLedger::Books& b) { return b.bought; })},
                           {"upgrade", coins([](const CoinLedger::Books& b) { return b.upgraded; })},
                           {"total", coins([](const CoinLedger::Books& b) { return b.Spent(); })}};
    return j;
}

std::string ProgressionReport::ToText() const {
    char buf[512];
    std::string text;
    std::snprintf(buf, sizeof buf, "progression report: %zu career(s); median (10th .. 90th percentile)\n",
                  tables_.size());
    text += buf;
    // The column widths here are matched by hand to the row format below; change them together.
    text += "zone       cleared  attempts to clear  matches to clear     minutes to clear       day cleared  win rate\n";
    for (std::int32_t i = 0; i < CareerSummary::kZones; ++i) {
        auto zone = [i](const CareerSummary::Table& t) -> const CareerSummary::Zone& {
            return t.zones[static_cast<size_t>(i)];
        };
        std::int64_t cleared = 0;
        std::int64_t played = 0;
        for (const CareerSummary::Table& t : tables_) {
            cleared += zone(t).cleared() ? 1 : 0;
            played += zone(t).attempts > 0 ? 1 : 0;
        }
        // A zone no career has tried gets no row. One that was tried but not cleared does, with
        // dashes for its clearing figures.
        if (played == 0) continue;
        auto ifCleared = [&](auto get) {
            return Figure([&](const CareerSummary::Table& t) -> std::optional<double> {
                return zone(t).cleared() ? std::optional<double>(get(zone(t))) : std::nullopt;
            });
        };
        const Spread attempts = ifCleared([](const CareerSummary::Zone& z) { return z.attemptsToClear; });
        const Spread matches = ifCleared([](const CareerSummary::Zone& z) { return static_cast<double>(z.matchesToClear); });
        const Spread minutes = ifCleared([](const CareerSummary::Zone& z) { return z.minutesToClear; });
        const Spread day = ifCleared([](const CareerSummary::Zone& z) { return static_cast<double>(z.dayCleared); });
        const Spread rate = Figure([&](const CareerSummary::Table& t) -> std::optional<double> {
            const CareerSummary::Zone& z = zone(t);
            if (z.attempts == 0) return std::nullopt;
            // Multiplying by 100.0 first makes the division a floating-point one.
            return 100.0 * z.wins / z.attempts;
        });
        // The temporary strings behind these c_str() calls live until the whole statement ends, so
        // snprintf can still read them.
        std::snprintf(buf, sizeof buf, "%-9s %4lld/%-3zu %-18s %-20s %-22s %-12s %s\n",
                      CareerSummary::ZoneName(i).c_str(), static_cast<long long>(cleared), tables_.size(),
                      attempts.ToText(0).c_str(), matches.ToText(0).c_str(), minutes.ToText(1).c_str(),
                      day.ToText(0).c_str(), (rate.ToText(0) + " %").c_str());
        text += buf;
    }
    // The cast lets one helper serve whole-number and fractional figures alike.
    auto figure = [this](auto get) {
        return Figure([&](const CareerSummary::Table& t) -> std::optional<double> { return static_cast<double>(get(t)); });
    };
    text += "rank reached " + figure([](const CareerSummary::Table& t) { return t.rank; }).ToText(0) +
            ", game minutes " + figure([](const CareerSummary::Table& t) { return t.minutes; }).ToText(1) + "\n";
    text += "coins earned " + figure([](const CareerSummary::Table& t) { return t.coins.Earned(); }).ToText(0) +
            ": matches " + figure([](const CareerSummary::Table& t) { return t.coins.matches; }).ToText(0) +
            ", quests " + figure([](const CareerSummary::Table& t) { return t.coins.quests; }).ToText(0) +
            ", daily " + figure([](const CareerSummary::Table& t) { return t.coins.daily; }).ToText(0) +
            ", adverts " + figure([](const CareerSummary::Table& t) { return t.coins.adverts; }).ToText(0) + "\n";
    text += "coins spent " + figure([](const CareerSummary::Table& t) { return t.coins.Spent(); }).ToText(0) +
            ": buying " + figure([](const CareerSummary::Table& t) { return t.coins.bought; }).ToText(0) +
            ", upgrading " + figure([](const CareerSummary::Table& t) { return t.coins.upgraded; }).ToText(0) + "\n";

    // The legend prints the limits from the constants, so it follows any change to them.
    std::snprintf(buf, sizeof buf,
                  "kill shares of the bots: kills per bot placed against the zone's mean, lowest .. highest "
                  "(fair %.2f .. %.2f; items placed %lld times or more)\n",
                  kFairLow, kFairHigh, static_cast<long long>(kMinPlaced));
    text += buf;
    text += "zone       weapons                              characters                           fair\n";
    for (std::int32_t i = 0; i < CareerSummary::kZones; ++i) {
        const std::vector<KillShare> weapons = KillShares(Pooled(i, true));
        const std::vector<KillShare> characters = KillShares(Pooled(i, false));
        // Without this, a zone with no item placed often enough would show two dashes and a "yes",
        // since empty lists count as fair.
        if (weapons.empty() && characters.empty()) continue;
        std::snprintf(buf, sizeof buf, "%-10s %-36s %-36s %s\n", CareerSummary::ZoneName(i).c_str(), Span(weapons).c_str(),
                      Span(characters).c_str(), Fair(weapons) && Fair(characters) ? "yes" : "no");
        text += buf;
    }
    return text;
}

}  // namespace vd
