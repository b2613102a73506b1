/*
 * Turns match kills into rank points and carries them across rank-ups, writing rank and progress
 * back through Preferences after each gain. The threshold is never stored; it is recomputed
 * whenever the rank changes.
 */
#include "progression/RankManager.h"

#include <algorithm>
#include <limits>

#include "arena/PlayerInfo.h"
#include "progression/Preferences.h"

namespace vd {
namespace {

constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), kIntMax));
}

}  // namespace

RankManager::RankManager()
    // A damaged save's negative rank or progress reads as 0: the game never goes below it.
    : rank_(std::max<std::int32_t>(0, Preferences::Instance().GetRank())),
      progress_(std::max<std::int32_t>(0, Preferences::Instance().GetRankProgress())),
      threshold_(ThresholdOf(rank_)) {}

std::int32_t RankManager::ThresholdOf(std::int32_t rank) {
    return Saturate(static_cast<std::int64_t>(ConstXp) * std::max<std::int32_t>(rank, 0) + BaseXp);
}

std::int32_t RankManager::CalculateXp(const PlayerInfo& info) {
    return Saturate(static_cast<std::int64_t>(info.Kills) * KillXp);
}

bool RankManager::AccumulateXp(std::int32_t xp) {
    const std::int32_t startThreshold = threshold_;
    std::int64_t progress = static_cast<std::int64_t>(progress_) + xp;
    const std::int64_t sum = progress;
    // With rank 0 and 90 points, 3 kills add 45: 135 passes 100, leaving rank 1 with 35 of 150.
    // The rank test keeps the increment from overflowing.
    while (progress >= threshold_ && rank_ < kIntMax) {
        progress -= threshold_;
        ++rank_;
        threshold_ = ThresholdOf(rank_);
    }
    progress_ = Saturate(progress);
    auto& prefs = Preferences::Instance();
    prefs.SetRank(rank_);
    prefs.SetRankProgress(progress_);
    // Compares with the threshold from before the loop, since threshold_ may have moved on.
    return sum >= startThreshold;
}

}  // namespace vd
