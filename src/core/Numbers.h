#pragma once
// Shared numeric helpers: rounding, range tests.

#include <cstdint>
#include <limits>

namespace vd {

// The integer nearest to x; an exact half goes to the even neighbour (262.5 -> 262, 263.5 -> 264).
int nearest(float x);

// a + b held to the 32-bit range instead of wrapping round (signed overflow is undefined):
// a counter read from a damaged save at 2147483647 stays there.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

// A record of a lower and an upper bound.
struct Range {
    float min = 0.0f;                               // lower bound
    float max = std::numeric_limits<float>::max();  // upper bound
};

// True when min < value < max (both strict).
bool InRange(float value, float min, float max);
bool InRange(float value, const Range& range);

}  // namespace vd
