#pragma once
// The simulator's wall and local clocks: they stand at the machine's time when the run starts
// and then move with the game clock, a whole second per second of game time. A run plays many
// times faster than real time, so match durations ("time" of "player_battle_finish", the quest
// timers) read as they would in play, and the same seed writes the same trace.

#include <cstdint>

#include "core/Clock.h"

namespace vd {

class GameTimeClock final : public ClockSource {
public:
    // Starts at the given moment (by default the machine's clocks now).
    GameTimeClock();
    GameTimeClock(std::int64_t unixStart, LocalDateTime localStart) : unixStart_(unixStart), localStart_(localStart) {}

    std::int64_t UnixSeconds() const override;
    LocalDateTime LocalNow() const override;

private:
    std::int64_t unixStart_;
    LocalDateTime localStart_;
};

}  // namespace vd
