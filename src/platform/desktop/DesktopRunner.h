#pragma once
// The desktop frame loop: events, the world's frame, render, present; until the app asks to
// quit or a frame cap is reached. With a fixed clock (screenshots, seeded matches, benchmarks)
// the game clock runs at exactly 1/60 s per frame, so what is shown does not depend on the
// machine's speed; otherwise it follows the real time. With a screenshot path the back buffer
// of the last frame is written as a PNG. Without vsync the loop keeps to the app's target frame
// rate (benchmarks run unpaced).
//
// Each frame the window's input events go to the world's UI (UiSystem) with the window's size
// and safe area, before the world's frame; after it the UI is laid out and its canvases are
// drawn over the 3D scene.
//
// Run(world) drives a scene; a match session drives the loop itself through Step(world, dt),
// one frame at a time, and reads Finish() at the end.

#include <chrono>
#include <ctime>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UiScript.h"

namespace vd {

class DesktopWindow;
class SdlScriptSink;
class ShapeRenderer;
class UiRenderer;
class World;

class DesktopRunner {
public:
    static constexpr float kMaxFrameTime = 0.1f;  // seconds; longer stalls are not replayed

    struct Options {
        std::optional<std::int64_t> maxFrames;          // none: until quit
        std::optional<std::filesystem::path> screenshot;  // PNG of the last frame
        bool fixedClock = false;  // 1/60 s of game time per frame (always so with a screenshot)
        bool bench = false;       // measure every frame, draw as fast as possible
        // Pixels simulated cut-outs take from the left, top, right and bottom (--safe-area).
        std::optional<glm::ivec4> safeAreaInsets;
        // An --input script, played through SDL's event queue on a fixed clock; without a frame
        // cap the run ends with its last step (a --screenshot is then taken of that frame).
        std::optional<UiScript::Parsed> script;
        std::string scriptName;
        // Called once, when the first frame is on screen: work the first frame does not need
        // starts here (the sound bank, the music loads).
        std::function<void()> afterFirstFrame;
        // While the script waits, draw only one frame in kFastForwardDrawEvery and do not keep
        // to the frame rate: the game still steps 1/60 s per frame, so the run plays the same,
        // only sooner (--fast-forward).
        bool fastForwardWaits = false;
    };
    static constexpr std::int64_t kFastForwardDrawEvery = 30;
    // Milliseconds per frame: the whole frame, the game's part and the renderer's part.
    struct Timings {
        std::vector<float> frame, game, render;
    };
    struct Report {
        std::int64_t frames = 0;
        double gameSeconds = 0.0;
        double wallSeconds = 0.0;
        std::string error;  // set when a screenshot could not be written or a script step failed
        Timings timings;    // filled with Options::bench
        double cpuSeconds = 0.0;  // processor time of the whole process (every thread, the GL driver's too)
    };

    // `ui` draws the canvases (none: the UI is laid out and fed, but not drawn).
    DesktopRunner(DesktopWindow& window, ShapeRenderer& renderer, UiRenderer* ui = nullptr);

    // Runs `world` until quit or the frame cap.
    Report Run(World& world, const Options& options);

    // Starts a loop that the caller drives with Step.
    void Begin(const Options& options);
    // One frame of `dt` game seconds (the fixed step or the real time when the clock is not
    // fixed): events, the world's frame, render, present. False when the loop must end before
    // this frame (quit asked, frame cap reached).
    bool Step(World& world, float dt);
    // The report of the loop since Begin.
    Report Finish();

    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;
    ~DesktopRunner();

private:
    using Clock = std::chrono::steady_clock;

    // A screenshot step's picture: the world of the running step drawn as it stands, written
    // to `path`; an error message, or empty.
    std::string PictureOfNow(const std::string& path);
    // Writes the back buffer (the frame just drawn) to `path`; an error message, or empty.
    std::string WritePicture(const std::string& path, glm::ivec2 size);

    DesktopWindow& window_;
    ShapeRenderer& renderer_;
    UiRenderer* ui_ = nullptr;
    Options options_;
    std::unique_ptr<UiScriptPlayer> script_;
    std::unique_ptr<SdlScriptSink> sink_;
    World* stepWorld_ = nullptr;  // the world of the running Step (screenshot steps draw it)
    std::optional<std::string> firstPicture_;  // a screenshot step before the first frame: its path
    bool scriptDone_ = false;
    // The start-up timeline's marks and the work after the first frame.
    bool presented_ = false;    // a frame is on screen
    bool inputSeen_ = false;    // a frame has had input events
    bool answerShown_ = true;   // the frame that handled the first input is on screen
    Report report_;
    Clock::time_point start_, previous_, nextFrameDue_;
    std::clock_t cpuStart_ = 0;
};

}  // namespace vd
