/*
 * Steps a world in a loop by a constant frame time, without waiting for real time, and reports how
 * the run went. Each pass checks for a quit, lets the hooks prepare the frame, and only then runs
 * and counts it.
 */
#include "platform/headless/HeadlessRunner.h"

#include <chrono>
#include <cstdio>

#include "core/AppSystem.h"
#include "core/Services.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/headless/QuitSignal.h"

namespace vd {

std::string HeadlessRunner::Report::SummaryLine() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "frames %lld, game %.2f s, wall %.3f s%s", static_cast<long long>(frames),
                  gameSeconds, wallSeconds, quitRequested ? " (quit requested)" : "");
    return buf;
}

HeadlessRunner::Report HeadlessRunner::Run(std::optional<std::int64_t> maxFrames) {
    Report report;
    const auto start = std::chrono::steady_clock::now();
    while (!maxFrames || report.frames < *maxFrames) {
        if (Services::App().QuitRequested() || QuitSignal::Raised()) {
            report.quitRequested = true;
            break;
        }
        // The frame these hooks refused is neither run nor counted.
        if (hooks_ && !hooks_->BeforeFrame(kFrameTime)) break;
        world_.Frame(kFrameTime);
        ++report.frames;
        // Asked after the frame, so the hooks' last input still takes effect. With a frame count
        // given, Done is ignored.
        if (hooks_ && !maxFrames && hooks_->Done()) break;
    }
    // A quit asked for during the last frame still counts as one.
    if (Services::App().QuitRequested() || QuitSignal::Raised()) report.quitRequested = true;
    report.gameSeconds = Time::timeAsDouble();
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

}  // namespace vd
