#pragma once
// Runs a world with no window: a fixed 60 Hz frame clock (every frame is exactly 1/60 s of
// game time) as fast as the CPU allows, for a number of frames or until the app asks to quit
// (Services::App().QuitRequested(), or Ctrl-C once QuitSignal is installed).

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

class World;

class HeadlessRunner {
public:
    static constexpr int kFrameRate = 60;                         // frames per second of game time
    static constexpr float kFrameTime = 1.0f / kFrameRate;        // seconds of game time per frame

    struct Report {
        std::int64_t frames = 0;   // frames run
        double gameSeconds = 0.0;  // game time at the end
        double wallSeconds = 0.0;  // real time the run took
        bool quitRequested = false;  // stopped because the app (or a signal) asked to quit

        // "frames 600, game 10.00 s, wall 0.02 s"
        std::string SummaryLine() const;
    };

    // Work done before every frame (the UI tools: scripted input). BeforeFrame returning false
    // stops the run (a failed script); Done ends it when no frame count was given.
    class FrameHooks {
    public:
        virtual ~FrameHooks() = default;
        virtual bool BeforeFrame(float dt) = 0;
        virtual bool Done() const = 0;
    };

    explicit HeadlessRunner(World& world, FrameHooks* hooks = nullptr) : world_(world), hooks_(hooks) {}

    // Runs up to `maxFrames` frames (none: until a quit is asked for, or the hooks are done).
    Report Run(std::optional<std::int64_t> maxFrames);

private:
    World& world_;
    FrameHooks* hooks_;
};

}  // namespace vd
