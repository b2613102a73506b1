#pragma once
// The account rank and the points toward the next one. Kills in a match earn rank points; when
// the points reach the current rank's threshold the rank goes up and the rest carries over.
// There is no highest rank.

#include <cstdint>

#include "core/Managers.h"

namespace vd {

class PlayerInfo;

class RankManager {
public:
    static constexpr std::int32_t BaseXp = 100;  // points to leave rank 0
    static constexpr std::int32_t ConstXp = 50;  // extra points per rank
    static constexpr std::int32_t KillXp = 15;   // points per kill

    // Reads "rank" and "rank_progress" and computes the threshold.
    RankManager();
    static RankManager& Instance() { return Manager<RankManager>::Instance(); }

    std::int32_t Rank() const { return rank_; }            // counted from 0; shown as Rank + 1
    std::int32_t Progress() const { return progress_; }    // 0 <= Progress < Threshold after a gain
    std::int32_t Threshold() const { return threshold_; }  // 50 x Rank + 100

    // The points a match earns: the record's kills x 15.
    static std::int32_t CalculateXp(const PlayerInfo& info);
    // Adds points and applies every rank-up they reach, stores rank and progress (even when
    // nothing changed) and tells whether at least one rank was gained.
    bool AccumulateXp(std::int32_t xp);

    // The threshold of a rank (a damaged save's negative rank counts as 0).
    static std::int32_t ThresholdOf(std::int32_t rank);

private:
    std::int32_t rank_ = 0;
    std::int32_t progress_ = 0;
    std::int32_t threshold_ = BaseXp;
};

}  // namespace vd
