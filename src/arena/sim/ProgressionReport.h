#pragma once
// The progression report: the career tables of many careers (seeds S, S+1, ...) summed up as
// the median and the 10th and 90th percentiles of each figure. For a zone, a career that did
// not clear it counts as slower than any that did; a percentile that falls among those reads
// "not cleared" (null in JSON).
//
// Per zone it also reads the kill shares of the bots, the zone's fighters of one level and gear
// band (the player's own fighter is left out): for each weapon and each character, the kills
// made per bot placed with it, against the zone's mean (1 is its fair share), over every run of
// every career in the zone. Items placed fewer than kMinPlaced times are left out as too few.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arena/sim/CareerSummary.h"

namespace vd {

class ProgressionReport {
public:
    static constexpr double kLow = 0.1;     // the 10th percentile
    static constexpr double kMedian = 0.5;
    static constexpr double kHigh = 0.9;    // the 90th percentile
    static constexpr double kFairLow = 0.67;   // kill shares inside kFairLow .. kFairHigh are fair
    static constexpr double kFairHigh = 1.5;
    static constexpr std::int64_t kMinPlaced = 50;

    // One item's kill share in a zone.
    struct KillShare {
        std::string name;
        std::int64_t placed = 0;
        std::int64_t kills = 0;
        double ratio = 0.0;  // kills per placing against the zone's mean
    };
    // The kill shares of `pooled` (items placed at least kMinPlaced times), by name.
    static std::vector<KillShare> KillShares(const CareerSummary::Shares& pooled);

    // The three percentiles of one figure; none where a percentile falls among careers that
    // never got there.
    struct Spread {
        std::optional<double> low, median, high;
        nlohmann::ordered_json ToJson() const;
        std::string ToText(int decimals) const;
    };

    void Add(const CareerSummary::Table& table) { tables_.push_back(table); }
    std::size_t careers() const { return tables_.size(); }

    // The nearest-rank percentile `p` (0..1) of `values`, where none sorts after any number.
    static std::optional<double> Percentile(std::vector<std::optional<double>> values, double p);

    nlohmann::ordered_json ToJson() const;
    std::string ToText() const;

private:
    Spread Of(const std::vector<std::optional<double>>& values) const;
    template <typename Get>
    Spread Figure(Get get) const;

    // A zone's bots over all careers, by weapon or by character.
    CareerSummary::Shares Pooled(std::int32_t zone, bool weapons) const;

    std::vector<CareerSummary::Table> tables_;
};

}  // namespace vd
