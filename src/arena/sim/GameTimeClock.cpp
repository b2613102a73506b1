/*
 * Adds the game time elapsed, floored to whole seconds, to two starting moments taken once, so
 * 59.9 s into a run both clocks have moved by 59 s.
 */
#include "arena/sim/GameTimeClock.h"

#include <cmath>

#include "engine/Time.h"

namespace vd {
namespace {

std::int64_t ElapsedSeconds() { return static_cast<std::int64_t>(std::floor(Time::timeAsDouble())); }

}  // namespace

GameTimeClock::GameTimeClock() {
    const SystemClockSource machine;
    unixStart_ = machine.UnixSeconds();
    localStart_ = machine.LocalNow();
}

std::int64_t GameTimeClock::UnixSeconds() const { return unixStart_ + ElapsedSeconds(); }

LocalDateTime GameTimeClock::LocalNow() const { return localStart_ + std::chrono::seconds(ElapsedSeconds()); }

}  // namespace vd
