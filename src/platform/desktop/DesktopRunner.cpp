/*
 * Runs the game on the desktop one frame at a time: input, the world's frame, drawing,
 * screenshots, pacing and measurements. Begin must come first and resets the run, Step does one
 * frame and returns false when the run is over, and Finish hands out the report; Run joins the
 * three. A script's input goes through SDL's queue, so it takes the same path as a player's. Its
 * screenshot steps call back into PictureOfNow in the middle of Step. Failures are left as text in
 * report_.error.
 */
#include "platform/desktop/DesktopRunner.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "core/AppSystem.h"
#include "core/Services.h"
#include "core/StartupTimeline.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/PngWriter.h"
#include "platform/desktop/ShapeRenderer.h"
#include "platform/desktop/input/DesktopInput.h"
#include "platform/desktop/input/SdlScriptSink.h"
#include "platform/desktop/ui/UiRenderer.h"
#include "platform/headless/AppOptions.h"

namespace vd {
namespace {

constexpr float kFixedFrameTime = 1.0f / 60.0f;  // seconds of game time per frame

float Milliseconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<float, std::milli>(d).count(); }

}  // namespace

// The window and renderer are held by reference and must outlive the runner. `ui` may be null, and
// then no UI is drawn.
DesktopRunner::DesktopRunner(DesktopWindow& window, ShapeRenderer& renderer, UiRenderer* ui)
    : window_(window), renderer_(renderer), ui_(ui) {}

DesktopRunner::~DesktopRunner() = default;

void DesktopRunner::Begin(const Options& options) {
    options_ = options;
    // With fixed steps a given frame number shows the same game time on each run, however fast the
    // machine is.
    if (options_.screenshot) options_.fixedClock = true;
    report_ = Report{};
    scriptDone_ = false;
    script_.reset();
    sink_.reset();
    firstPicture_.reset();
    if (options_.script) {
        // Scripts replay the same on every machine: the game clock steps 1/60 s per frame.
        options_.fixedClock = true;
        // Moves the steps out of the runner's own copy of the options; from here on script_ tells
        // whether the run is scripted.
        script_ = std::make_unique<UiScriptPlayer>(std::move(options_.script->steps), options_.scriptName);
        options_.script.reset();
        sink_ = std::make_unique<SdlScriptSink>(window_.DrawableSize());
        sink_->SetPictureTaker([this](const std::string& path) { return PictureOfNow(path); });
    }
    window_.input().IgnoreMouse(script_ != nullptr);
    // All three start together, so the first measured frame time counts from here.
    start_ = previous_ = nextFrameDue_ = Clock::now();
    cpuStart_ = std::clock();
}

bool DesktopRunner::Step(World& world, float dt) {
    // Checked before any work, so a limit of 0 runs no frame. The frame that reaches a limit is
    // still drawn, and the call after it ends the run.
    if (options_.maxFrames && report_.frames >= *options_.maxFrames) return false;
    if (scriptDone_) return false;
    const auto frameStart = Clock::now();
    // Set before the script runs, because a screenshot step needs the world at once.
    stepWorld_ = &world;
    if (script_) {
        // The script's steps due now go onto SDL's queue, read back just below like a player's.
        sink_->SetDrawableSize(window_.DrawableSize());
        if (!script_->BeforeFrame(kFixedFrameTime, world.System<UiSystem>(), *sink_)) {
            report_.error = "--input " + script_->error();
            return false;
        }
    }
    window_.PollEvents();
    if (Services::App().QuitRequested()) return false;

    // The caller's dt counts just with the fixed clock; otherwise it is the time between the
    // starts of two frames.
    if (!options_.fixedClock) dt = std::chrono::duration<float>(frameStart - previous_).count();
    // After a long stall the game moves on by kMaxFrameTime at most, not by the whole gap.
    dt = std::clamp(dt, 0.0f, kMaxFrameTime);
    previous_ = frameStart;

    // The camera's aspect follows the window, so game code projecting points sees it too.
    const glm::ivec2 size = window_.DrawableSize();
    // A zero size would divide by zero here, so the camera keeps its last aspect.
    if (Camera* camera = Camera::main(); camera && size.x > 0 && size.y > 0) {
        camera->aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    }
    world.SetViewed(true);  // drawn below
    std::vector<UiInputEvent> events = window_.input().TakeUiEvents();
    // The start-up timeline's marks: the first frame's parts and the first input it answers.
    const bool firstFrame = report_.frames == 0;
    // Must be worked out before the events are moved into the UI's input below.
    const bool firstInput = !inputSeen_ && !events.empty();
    inputSeen_ = inputSeen_ || firstInput;
    if (UiSystem* ui = world.FindSystem<UiSystem>()) {
        UiFrameInput input;
        input.screenSize = size;
        input.safeArea = AppOptions::SafeAreaOf(options_.safeAreaInsets, size);
        input.events = std::move(events);
        ui->Feed(input);
    }
    world.Frame(dt);
    ++report_.frames;
    if (firstFrame) StartupTimeline::Mark("first frame: the world's frame");
    if (firstInput) {
        StartupTimeline::Mark("first input handled");
        // The matching mark waits for the next frame that is presented, which may be a later one
        // when fast-forward skips drawing.
        answerShown_ = false;
    }
    std::vector<const UiDrawList*> canvases;
    if (UiSystem* ui = world.FindSystem<UiSystem>()) {
        // The lists must be built before their addresses are collected; PictureOfNow later draws
        // the same lists without building them again.
        ui->BuildDrawLists();
        for (const Canvas* canvas : ui->CanvasesInDrawOrder()) canvases.push_back(&canvas->drawList());
        const glm::vec2 scale = window_.WindowToPixels();
        // The scale goes from window units to pixels, so its inverse takes the text field back to
        // window units: a scale of 2 gives 0.5.
        window_.input().SetTextInput(ui->textInput(), 1.0f / scale);
    }
    const auto gameDone = Clock::now();
    // With a frame limit set, the script's end doesn't stop the run; the limit does.
    scriptDone_ = script_ && !options_.maxFrames && script_->finished();
    const bool last = (options_.maxFrames && report_.frames >= *options_.maxFrames) || scriptDone_;
    // fast-forward: an idle stretch of the script skips most frames' drawing
    if (options_.fastForwardWaits && script_ && script_->idle() && !last && !options_.bench &&
        report_.frames % kFastForwardDrawEvery != 0) {
        // Returns before drawing, presenting and pacing, though the frame has been counted. The
        // last frame and benchmark runs don't take this way out, so the final picture and each
        // frame's timings are there.
        return true;
    }
    if (firstFrame) StartupTimeline::Mark("first frame: UI laid out");
    renderer_.Render(world, size);
    if (firstFrame) StartupTimeline::Mark("first frame: 3D drawn");
    if (ui_ && !canvases.empty()) ui_->Render(canvases, size);
    if (firstFrame) StartupTimeline::Mark("first frame: UI drawn");
    if (firstPicture_) {
        // a screenshot step before the first frame: the first frame drawn is its picture
        const std::string failed = WritePicture(*firstPicture_, size);
        firstPicture_.reset();
        if (!failed.empty()) {
            report_.error = "--input screenshot: " + failed;
            // The frame is drawn already, so it is shown even though the run stops here.
            window_.Present();
            return false;
        }
    }
    if (last && options_.screenshot) {
        // Read before Present, since the back buffer's contents can't be relied on after the swap.
        // An empty result means success.
        report_.error = PngWriter::Write(*options_.screenshot, size.x, size.y, window_.ReadBackBuffer(), true);
    }
    window_.Present();
    if (!presented_) {
        // Begin doesn't clear this flag, so the callback runs once per runner.
        presented_ = true;
        StartupTimeline::Mark("first frame presented");
        if (options_.afterFirstFrame) options_.afterFirstFrame();
    }
    if (!answerShown_) {
        answerShown_ = true;
        StartupTimeline::Mark("first answer presented");
    }
    if (options_.bench) {
        // Taken before the wait below, so pacing doesn't count in the timings; game and render
        // together make up the frame.
        const auto done = Clock::now();
        report_.timings.frame.push_back(Milliseconds(done - frameStart));
        report_.timings.game.push_back(Milliseconds(gameDone - frameStart));
        report_.timings.render.push_back(Milliseconds(done - gameDone));
    }

    const bool fastForward = options_.fastForwardWaits && script_ && script_->idle();
    if (!window_.HasVsync() && !options_.bench && !options_.screenshot && !fastForward) {
        // At least 1, to avoid dividing by zero; 60 gives a period of about 16.7 ms.
        const int fps = std::max(Services::App().TargetFrameRate(), 1);
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        // A late frame starts the next one at once instead of sprinting to catch up.
        nextFrameDue_ = std::max(nextFrameDue_ + period, Clock::now());
        std::this_thread::sleep_until(nextFrameDue_);
    }
    return true;
}

// Returns an empty string on success, otherwise the reason for the failure.
std::string DesktopRunner::PictureOfNow(const std::string& path) {
    if (!stepWorld_) return "no world to take the picture of";
    if (report_.frames == 0) {
        // nothing has been drawn yet (no text set, nothing laid out): the first frame is the picture
        firstPicture_ = path;
        // Nothing has failed yet; if writing fails later, Step reports it and ends the run.
        return {};
    }
    // The world as the last frame left it, drawn again (also when fast-forward skipped drawing
    // that frame), so the picture shows nothing of the steps that follow this one.
    World& world = *stepWorld_;
    const glm::ivec2 size = window_.DrawableSize();
    std::vector<const UiDrawList*> canvases;
    if (const UiSystem* ui = world.FindSystem<UiSystem>()) {
        for (const Canvas* canvas : ui->CanvasesInDrawOrder()) canvases.push_back(&canvas->drawList());
    }
    // Draws into the back buffer without presenting, so the window doesn't show this extra
    // drawing.
    renderer_.Render(world, size);
    if (ui_ && !canvases.empty()) ui_->Render(canvases, size);
    return WritePicture(path, size);
}

// Call it between drawing and Present, as it saves what the back buffer holds.
std::string DesktopRunner::WritePicture(const std::string& path, glm::ivec2 size) {
    std::string failed = PngWriter::Write(path, size.x, size.y, window_.ReadBackBuffer(), true);
    if (failed.empty()) std::printf("screenshot written to %s\n", path.c_str());
    return failed;
}

DesktopRunner::Report DesktopRunner::Finish() {
    const bool reachedEnd = (options_.maxFrames && report_.frames >= *options_.maxFrames) || scriptDone_;
    // An earlier error is kept, since it explains better why the picture is missing.
    if (options_.screenshot && report_.error.empty() && !reachedEnd) {
        report_.error = "the run ended after " + std::to_string(report_.frames) + " frames, before the screenshot for " +
                        options_.screenshot->string() + " was taken";
    }
    report_.gameSeconds = Time::timeAsDouble();
    report_.wallSeconds = std::chrono::duration<double>(Clock::now() - start_).count();
    report_.cpuSeconds = static_cast<double>(std::clock() - cpuStart_) / CLOCKS_PER_SEC;
    // Moves the report out, so a second call needs a new Begin first.
    return std::move(report_);
}

// The fixed step passed here matters just under the fixed clock; otherwise Step measures its own.
DesktopRunner::Report DesktopRunner::Run(World& world, const Options& options) {
    Begin(options);
    while (Step(world, kFixedFrameTime)) {
    }
    return Finish();
}

}  // namespace vd
