/*
 * Carries one match's figures out as JSON and back in, and turns the running totals of many
 * matches into a text or JSON report. TakeTables copies a tally into the figures, ToJson writes
 * them, Parse reads the same keys back, and Add folds the result into the sums. Rates and means
 * are worked out from those sums on request, so a report can be taken after any number of matches.
 */
#include "arena/sim/BalanceReport.h"

#include <algorithm>
#include <cstdio>

#include "arena/sim/FighterTally.h"
#include "arena/sim/SummaryRounding.h"

namespace vd {
namespace {

constexpr double kShareResolution = 10000.0;   // rates to four decimals
constexpr double kPercent = 100.0;
constexpr int kNameWidth = 20;                 // characters of the name column


// Starting from an explicit object makes an empty table come out as {} instead of null, which
// ReadTable would refuse.
nlohmann::ordered_json TableJson(const BalanceReport::Table& table) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [name, kd] : table) j[name] = {{"kills", kd.kills}, {"deaths", kd.deaths}};
    return j;
}

// Entries go into `out` as they pass, so a false return can leave it partly filled; Parse then
// drops the whole MatchFigures. Counts must be JSON integers: 2 passes, 2.0 and "2" do not.
bool ReadTable(const nlohmann::json& j, BalanceReport::Table& out) {
    if (!j.is_object()) return false;
    for (const auto& [name, entry] : j.items()) {
        if (!entry.is_object() || !entry.contains("kills") || !entry.contains("deaths") ||
            !entry["kills"].is_number_integer() || !entry["deaths"].is_number_integer()) {
            return false;
        }
        out[name] = {entry["kills"].get<std::int64_t>(), entry["deaths"].get<std::int64_t>()};
    }
    return true;
}

// Indexing creates a zeroed entry for a name not seen before, so tables with different names can
// be merged: bow 2 plus bow 1 and axe 3 gives bow 3 and axe 3.
void Merge(BalanceReport::Table& into, const BalanceReport::Table& from) {
    for (const auto& [name, kd] : from) {
        into[name].kills += kd.kills;
        into[name].deaths += kd.deaths;
    }
}

// Sets entries instead of adding to them, so taking the same tally twice does not double its
// counts. Names already in `out` but absent from `source` stay.
template <typename Source>
void Fill(BalanceReport::Table& out, const Source& source) {
    for (const auto& [name, record] : source) out[name] = {record.kills, record.deaths};
}

std::string TableText(const char* heading, const BalanceReport::Table& table) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%-*s %8s %8s %8s\n", kNameWidth, heading, "kills", "deaths", "k/d");
    std::string out = buf;
    for (const auto& [name, kd] : table) {
        // Without deaths the kill count stands in for the ratio, which avoids dividing by zero: 7
        // kills and 0 deaths show 7.00, 7 and 2 show 3.50.
        const double ratio = kd.deaths > 0 ? static_cast<double>(kd.kills) / static_cast<double>(kd.deaths)
                                           : static_cast<double>(kd.kills);
        std::snprintf(buf, sizeof buf, "%-*s %8lld %8lld %8.2f\n", kNameWidth, name.c_str(),
                      static_cast<long long>(kd.kills), static_cast<long long>(kd.deaths), ratio);
        out += buf;
    }
    return out;
}

}  // namespace

// The keys must stay the same as those Parse looks up, or the report can no longer read its
// workers.
nlohmann::ordered_json BalanceReport::MatchFigures::ToJson() const {
    nlohmann::ordered_json j;
    j["seed"] = seed;
    j["mode"] = mode;
    j["result"] = result;
    j["win"] = win;
    j["kills"] = kills;
    j["seconds"] = SummaryRounding::Seconds(seconds);
    j["arenas"] = arenas;
    j["by_weapon"] = TableJson(byWeapon);
    j["by_character"] = TableJson(byCharacter);
    return j;
}

std::optional<BalanceReport::MatchFigures> BalanceReport::MatchFigures::Parse(const std::string& text,
                                                                              std::string& error) {
    // The worker's last line holds the figures (anything before it is not ours).
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Trailing line ends are gone by now, so the last break found is the one before the final
    // line: "log\n{...}\n" leaves "{...}". Text without a break is kept whole.
    if (const size_t cut = line.rfind('\n'); cut != std::string::npos) line = line.substr(cut + 1);
    // With exceptions turned off, broken or empty text comes back as a discarded value, which the
    // next check catches.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "the worker's output is not a JSON object";
        return std::nullopt;
    }
    MatchFigures m;
    try {
        // at() throws on a missing key and get() on a type that does not fit; both errors derive
        // from the exception type caught below, so either one ends as an error text.
        m.seed = j.at("seed").get<std::uint64_t>();
        m.mode = j.at("mode").get<std::string>();
        m.result = j.at("result").get<std::string>();
        m.win = j.at("win").get<bool>();
        m.kills = j.at("kills").get<std::int32_t>();
        m.seconds = j.at("seconds").get<double>();
        m.arenas = j.at("arenas").get<std::int32_t>();
    } catch (const nlohmann::json::exception& e) {
        error = std::string("the worker's figures are incomplete: ") + e.what();
        return std::nullopt;
    }
    if (!j.contains("by_weapon") || !j.contains("by_character") || !ReadTable(j["by_weapon"], m.byWeapon) ||
        !ReadTable(j["by_character"], m.byCharacter)) {
        error = "the worker's kill tables are malformed";
        return std::nullopt;
    }
    return m;
}

void BalanceReport::MatchFigures::TakeTables(const FighterTally& tally) {
    Fill(byWeapon, tally.byWeapon);
    Fill(byCharacter, tally.byCharacter);
}

// matches_ divides the win rate and both means, so each match has to be added exactly once.
void BalanceReport::Add(const MatchFigures& match) {
    ++matches_;
    if (match.win) ++wins_;
    kills_ += match.kills;
    seconds_ += match.seconds;
    Merge(byWeapon_, match.byWeapon);
    Merge(byCharacter_, match.byCharacter);
}

// The casts come before the division, as whole numbers would turn 3 wins of 4 into 0 instead of
// 0.75.
double BalanceReport::WinRate() const {
    return matches_ ? static_cast<double>(wins_) / static_cast<double>(matches_) : 0.0;
}
double BalanceReport::MeanKills() const {
    return matches_ ? static_cast<double>(kills_) / static_cast<double>(matches_) : 0.0;
}
double BalanceReport::MeanSeconds() const { return matches_ ? seconds_ / static_cast<double>(matches_) : 0.0; }

std::string BalanceReport::MatchLine(std::size_t number, const MatchFigures& match) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "match %zu (seed %llu): %s in %.1f s, %d kill(s), %d arena(s)%s", number,
                  static_cast<unsigned long long>(match.seed), match.result.c_str(), match.seconds, match.kills,
                  match.arenas, match.win ? ", a player win" : "");
    return buf;
}

std::string BalanceReport::ToText() const {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "balance report over %zu match(es)\n"
                  "player win rate %.1f%% (%zu of %zu), mean kills %.2f, mean match length %.1f s\n\n",
                  matches_, WinRate() * kPercent, wins_, matches_, MeanKills(), MeanSeconds());
    return buf + TableText("weapon", byWeapon_) + "\n" + TableText("character", byCharacter_);
}

// The win rate stays a share here, while ToText prints a percentage: 3 wins of 8 give 0.375 here
// and 37.5% there.
nlohmann::ordered_json BalanceReport::ToJson() const {
    nlohmann::ordered_json j;
    j["matches"] = matches_;
    j["player_wins"] = wins_;
    j["player_win_rate"] = SummaryRounding::Rounded(WinRate(), kShareResolution);
    j["mean_kills"] = SummaryRounding::Rounded(MeanKills(), kShareResolution);
    j["mean_match_seconds"] = SummaryRounding::Seconds(MeanSeconds());
    j["by_weapon"] = TableJson(byWeapon_);
    j["by_character"] = TableJson(byCharacter_);
    return j;
}

}  // namespace vd
