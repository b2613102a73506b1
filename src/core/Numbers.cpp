#include "core/Numbers.h"

#include <cmath>

namespace vd {

int nearest(float x) {
    // Beyond the int range the conversion is undefined: hold to the limits (NaN reads 0).
    constexpr float kLowest = -2147483648.0f;  // -2^31, exactly representable
    constexpr float kHighest = 2147483520.0f;  // the largest float below 2^31
    if (std::isnan(x)) return 0;
    if (x <= kLowest) return std::numeric_limits<int>::min();
    if (x >= kHighest) return static_cast<int>(kHighest);
    // nearbyint honours the default rounding mode, which is round-half-to-even.
    return static_cast<int>(std::nearbyintf(x));
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

bool InRange(float value, float min, float max) { return min < value && value < max; }

bool InRange(float value, const Range& range) { return InRange(value, range.min, range.max); }

}  // namespace vd
