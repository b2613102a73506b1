#pragma once
// The benchmark's figures of a run of frames: p50, p95 and p99 of the whole frame, of the
// game's part (events and the world's frame) and of the renderer's part (draw and present), in
// milliseconds, with the frames per second the median frame gives.

#include <string>
#include <vector>

namespace vd {

class FrameTimeReport {
public:
    struct Percentiles {
        float p50 = 0.0f, p95 = 0.0f, p99 = 0.0f;  // milliseconds
    };

    // The nearest-rank percentiles of `samples` (all 0 when empty).
    static Percentiles Of(std::vector<float> samples);
    // Four lines: frames, then frame, game and render percentiles.
    static std::string Text(const std::vector<float>& frame, const std::vector<float>& game,
                            const std::vector<float>& render);
};

}  // namespace vd
