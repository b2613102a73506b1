#pragma once
// The local and wall clocks of a simulated career. A career starts on a fixed date (so a seed
// replays the same career, quest draws and reward dates included) and plays a number of
// matches a day: the first at 10:00, the rest spread evenly until 22:00. While a match runs
// the clocks move on with its game time, a second per second, as the game-time clock does.

#include <cstdint>

#include "core/Clock.h"

namespace vd {

class CareerClock final : public ClockSource {
public:
    static constexpr int kFirstMatchHour = 10;  // local hour of a day's first match
    static constexpr int kPlayHours = 12;       // hours over which a day's matches are spread

    explicit CareerClock(std::int32_t matchesPerDay);

    // Sets the clocks to the start of match `index` (0-based) of the career; game time then
    // moves them on.
    void StartMatch(std::int64_t index);
    // The career day (0-based) of match `index`.
    std::int64_t DayOf(std::int64_t index) const { return index / matchesPerDay_; }

    std::int64_t UnixSeconds() const override;
    LocalDateTime LocalNow() const override;

    // The career's first day at midnight, local time.
    static LocalDateTime FirstDay();

private:
    std::int32_t matchesPerDay_;
    LocalDateTime matchStart_;
};

}  // namespace vd
