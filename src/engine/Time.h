#pragma once
// The game clock: seconds of game time at the start of the current frame, the frame time, and
// the fixed step. Only the frame loop (Runtime) advances it; tests may set it directly.

#include <cstdint>

namespace vd {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;  // seconds of game time per fixed step

    // Game time in seconds at the start of the current frame.
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    // Seconds since the previous frame (inside a fixed step: the fixed step).
    static float deltaTime() { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static std::int64_t frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixedStep_; }

    // Frame loop and test hooks.
    static void SetTime(double t) { time_ = t; }
    static void SetDeltaTime(float dt) { deltaTime_ = dt; }
    static void SetFrameCount(std::int64_t n) { frameCount_ = n; }
    static void SetInFixedStep(bool v) { inFixedStep_ = v; }
    static void Reset() {
        time_ = 0.0;
        deltaTime_ = 0.0f;
        frameCount_ = 0;
        inFixedStep_ = false;
    }

private:
    static inline double time_ = 0.0;
    static inline float deltaTime_ = 0.0f;
    static inline std::int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace vd
