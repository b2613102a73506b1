#include "platform/desktop/DesktopRunner.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/AppSystem.h"
#include "core/Services.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/PngWriter.h"
#include "platform/desktop/ShapeRenderer.h"

namespace vd {
namespace {

constexpr float kScreenshotFrameTime = 1.0f / 60.0f;  // seconds of game time per frame

}  // namespace

DesktopRunner::Report DesktopRunner::Run(World& world, const Options& options) {
    using Clock = std::chrono::steady_clock;
    Report report;
    const auto start = Clock::now();
    auto previous = start;
    auto nextFrameDue = start;
    const bool fixedClock = options.screenshot.has_value();

    while (!options.maxFrames || report.frames < *options.maxFrames) {
        window_.PollEvents();
        if (Services::App().QuitRequested()) break;

        const auto now = Clock::now();
        float dt = fixedClock ? kScreenshotFrameTime : std::chrono::duration<float>(now - previous).count();
        dt = std::clamp(dt, 0.0f, kMaxFrameTime);
        previous = now;

        // The camera's aspect follows the window, so game code projecting points sees it too.
        const glm::ivec2 size = window_.DrawableSize();
        if (Camera* camera = Camera::main(); camera && size.x > 0 && size.y > 0) {
            camera->aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
        }
        world.Frame(dt);
        ++report.frames;
        renderer_.Render(world, size);

        const bool last = options.maxFrames && report.frames >= *options.maxFrames;
        if (last && options.screenshot) {
            report.error = PngWriter::Write(*options.screenshot, size.x, size.y, window_.ReadBackBuffer(), true);
        }
        window_.Present();

        if (!window_.HasVsync() && !fixedClock) {
            const int fps = std::max(Services::App().TargetFrameRate(), 1);
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            // A late frame starts the next one at once instead of sprinting to catch up.
            nextFrameDue = std::max(nextFrameDue + period, Clock::now());
            std::this_thread::sleep_until(nextFrameDue);
        }
    }
    if (options.screenshot && report.error.empty() && (!options.maxFrames || report.frames < *options.maxFrames)) {
        report.error = "the window was closed before the screenshot for " + options.screenshot->string() + " was taken";
    }
    report.gameSeconds = Time::timeAsDouble();
    report.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return report;
}

}  // namespace vd
