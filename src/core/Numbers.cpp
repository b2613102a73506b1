#include "core/Numbers.h"

#include <cmath>

namespace vd {

int nearest(float x) {
    // nearbyint honours the default rounding mode, which is round-half-to-even.
    return static_cast<int>(std::nearbyintf(x));
}

bool InRange(float value, float min, float max) { return min < value && value < max; }

bool InRange(float value, const Range& range) { return InRange(value, range.min, range.max); }

}  // namespace vd
