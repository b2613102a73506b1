#pragma once
// How the player comes to own an item, stored as a 32-bit integer.

#include <cstdint>

namespace vd {

enum class ItemSource : std::int32_t {
    Rank = 0,         // unlocked at the record's rank, then bought for its price
    DailyReward = 1,  // handed out by the daily-reward cycle, found by name
    // 2 and 3 have no name: the item is owned from the first launch (both occur in saves).
};

// The unnamed stored values that mean "owned from the first launch".
inline constexpr ItemSource kOwnedFromStart = static_cast<ItemSource>(2);
inline constexpr ItemSource kOwnedFromStartAlt = static_cast<ItemSource>(3);

}  // namespace vd
