#pragma once
// How the simulator's summaries, reports and traces round the numbers they print, so the same
// run prints the same figures and a reader is not shown float noise.

#include <cmath>

namespace vd {

struct SummaryRounding {
    static constexpr double kSeconds = 1000.0;  // seconds to the millisecond
    static constexpr double kXp = 100.0;        // experience to two decimals

    // `value` rounded to a multiple of 1 / `resolution` (halves away from zero).
    static double Rounded(double value, double resolution) { return std::round(value * resolution) / resolution; }
    static double Seconds(double value) { return Rounded(value, kSeconds); }
};

}  // namespace vd
