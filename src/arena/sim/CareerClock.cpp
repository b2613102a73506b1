#include "arena/sim/CareerClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/Time.h"

namespace vd {
namespace {

constexpr int kStartYear = 2027;  // a Monday in January: no clock change near
constexpr unsigned kStartMonth = 1;
constexpr unsigned kStartDay = 4;

std::chrono::seconds GameSeconds() {
    return std::chrono::seconds(static_cast<std::int64_t>(std::floor(std::max(0.0, Time::timeAsDouble()))));
}

}  // namespace

CareerClock::CareerClock(std::int32_t matchesPerDay)
    : matchesPerDay_(std::max<std::int32_t>(1, matchesPerDay)), matchStart_(FirstDay()) {
    StartMatch(0);
}

LocalDateTime CareerClock::FirstDay() { return MakeLocal(kStartYear, kStartMonth, kStartDay); }

void CareerClock::StartMatch(std::int64_t index) {
    const std::int64_t day = DayOf(index);
    const std::int64_t slot = index % matchesPerDay_;
    const std::chrono::seconds spacing(std::int64_t{kPlayHours} * 3600 / matchesPerDay_);
    matchStart_ = FirstDay() + std::chrono::days(day) + std::chrono::hours(kFirstMatchHour) + spacing * slot;
}

// The career keeps local time as universal time: no zone, no clock changes.
std::int64_t CareerClock::UnixSeconds() const { return LocalNow().time_since_epoch().count(); }

LocalDateTime CareerClock::LocalNow() const { return matchStart_ + GameSeconds(); }

}  // namespace vd
