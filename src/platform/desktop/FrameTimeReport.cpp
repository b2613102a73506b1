/*
 * Sorts a copy of each series of frame times, picks three ranks from it and prints them as
 * fixed-width text lines.
 */
#include "platform/desktop/FrameTimeReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vd {
namespace {

// Needs at least one sample, which Of ensures. The rank is rounded up and made zero-based: of 10
// samples, 0.50 gives index 4 and 0.95 gives ceil(9.5) - 1 = 9, the largest.
float Rank(const std::vector<float>& sorted, double fraction) {
    const auto n = static_cast<double>(sorted.size());
    const auto index = static_cast<std::size_t>(std::max(std::ceil(fraction * n) - 1.0, 0.0));
    return sorted[std::min(index, sorted.size() - 1)];
}

std::string Line(const char* name, const FrameTimeReport::Percentiles& p) {
    char text[160];
    std::snprintf(text, sizeof text, "%-7s p50 %6.2f ms   p95 %6.2f ms   p99 %6.2f ms\n", name, p.p50, p.p95, p.p99);
    return text;
}

}  // namespace

FrameTimeReport::Percentiles FrameTimeReport::Of(std::vector<float> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    return {Rank(samples, 0.50), Rank(samples, 0.95), Rank(samples, 0.99)};
}

std::string FrameTimeReport::Text(const std::vector<float>& frame, const std::vector<float>& game,
                                  const std::vector<float>& render) {
    const Percentiles f = Of(frame);
    char head[120];
    // A median of 16 ms prints 62.5 fps; a median of 0 prints 0 instead of dividing by it.
    std::snprintf(head, sizeof head, "frames  %zu (%.1f fps at the median frame)\n", frame.size(),
                  f.p50 > 0.0f ? 1000.0f / f.p50 : 0.0f);
    return head + Line("frame", f) + Line("game", Of(game)) + Line("render", Of(render));
}

}  // namespace vd
