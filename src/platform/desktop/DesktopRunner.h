#pragma once
// The desktop frame loop: events, the world's frame, render, present; until the app asks to
// quit or a frame cap is reached. With a screenshot path the game clock runs at a fixed 1/60 s
// per frame (so the picture does not depend on the machine's speed) and the back buffer of the
// last frame is written as a PNG. Without vsync the loop keeps to the app's target frame rate.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vd {

class DesktopWindow;
class ShapeRenderer;
class World;

class DesktopRunner {
public:
    static constexpr float kMaxFrameTime = 0.1f;  // seconds; longer stalls are not replayed

    struct Options {
        std::optional<std::int64_t> maxFrames;          // none: until quit
        std::optional<std::filesystem::path> screenshot;  // PNG of the last frame
    };
    struct Report {
        std::int64_t frames = 0;
        double gameSeconds = 0.0;
        double wallSeconds = 0.0;
        std::string error;  // set when the screenshot could not be written
    };

    DesktopRunner(DesktopWindow& window, ShapeRenderer& renderer) : window_(window), renderer_(renderer) {}
    Report Run(World& world, const Options& options);

private:
    DesktopWindow& window_;
    ShapeRenderer& renderer_;
};

}  // namespace vd
