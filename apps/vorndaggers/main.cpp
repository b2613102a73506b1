// vorndaggers: the game in a window. Without a display it says so and runs the headless loop.

#include <cstdio>

#include "arena/layout/ArenaScenes.h"
#include "content/TestScene.h"
#include "core/AppSystem.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "platform/desktop/DesktopAppSystem.h"
#include "platform/desktop/DesktopRunner.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/GamepadHaptics.h"
#include "platform/desktop/SdlMixerAudio.h"
#include "platform/desktop/ShapeRenderer.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/ExitCode.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/PlatformBootstrap.h"
#include "platform/headless/QuitSignal.h"
#include "progression/Language.h"

namespace {

constexpr const char* kProgram = "vorndaggers";
constexpr std::int64_t kHeadlessFrames = 600;   // the simulator's cap, used when there is no display
constexpr std::int64_t kScreenshotFrames = 60;  // frames before a screenshot when --frames is not given

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vd;
    TestScene::Register();
    // Until the menu leads into matches, an arena is opened on its own: with walkers and markers.
    RegisterArenaScenes(ArenaBuildOptions::Standalone());

    CommandLine cl(kProgram, "Plays Vorndaggers in a window (Escape: back, WASD or arrows: move).", VD_VERSION);
    AppOptions::AddCommonFlags(cl, TestScene::kName, "until the window is closed");
    AppOptions::AddDesktopFlags(cl);
    cl.SetNotes(
        "With --screenshot and no --frames, the picture is taken after " + std::to_string(kScreenshotFrames) +
        " frames.\n"
        "Without a display the game runs the headless simulator's loop instead (" +
        std::to_string(kHeadlessFrames) +
        " frames unless --frames says otherwise).\n"
        "Saves live in save.db in the data folder ($XDG_DATA_HOME/vorndaggers, else\n"
        "~/.local/share/vorndaggers). Exit status: 0 done, 1 failure, 2 bad flags, 3 another copy is running.");
    const ParseOutcome parsed = cl.Parse(argc, argv);
    if (!parsed.proceed) {
        std::fputs(parsed.out.c_str(), stdout);
        std::fputs(parsed.err.c_str(), stderr);
        return parsed.exitCode;
    }
    AppOptions options = AppOptions::From(cl, TestScene::kName);
    if (options.screenshot && !options.frames) options.frames = kScreenshotFrames;

    PlatformBootstrap platform;
    const auto started = platform.Start(options, PlatformKind::Desktop, std::make_shared<DesktopAppSystem>(LocaleLanguage()));
    if (!started.ok) return Fail(started.error, started.exitCode);
    Language::SetOverride(options.lang);

    auto opened = DesktopWindow::Open({});
    if (opened.status == DesktopWindow::OpenStatus::NoDisplay) {
        if (options.screenshot) {
            return Fail("no display available (" + opened.message + "), so no screenshot can be taken",
                        ExitCode::kFailure);
        }
        std::printf("No display available (%s): running the headless simulator loop instead.\n", opened.message.c_str());
        std::fflush(stdout);
        QuitSignal::Install();
        World world;
        if (!SceneManager::LoadNow(world, options.scene)) return ExitCode::kFailure;
        const auto report = HeadlessRunner(world).Run(options.frames.value_or(kHeadlessFrames));
        std::printf("%s: %s\n", options.scene.c_str(), report.SummaryLine().c_str());
        return ExitCode::kOk;
    }
    if (opened.status == DesktopWindow::OpenStatus::Failed) return Fail(opened.message, ExitCode::kFailure);

    // Sound and rumble; without a sound device the game runs on silently (said once).
    if (auto sound = SdlMixerAudio::Open({}); sound.audio) {
        Log::Info("audio", sound.message);
        Services::SetAudio(std::move(sound.audio));
    } else {
        Log::Warn("audio", sound.message + ": the game runs on silently");
    }
    Services::SetHaptics(std::make_shared<GamepadHaptics>());

    std::string error;
    auto renderer = ShapeRenderer::Create(opened.window->IsEs(), error);
    if (!renderer) return Fail("the renderer could not start: " + error, ExitCode::kFailure);

    DesktopRunner::Report report;
    {
        World world;
        if (!SceneManager::LoadNow(world, options.scene)) return ExitCode::kFailure;
        report = DesktopRunner(*opened.window, *renderer).Run(world, {options.frames, options.screenshot});
    }
    renderer.reset();
    Services::SetAudio(nullptr);    // closes the sound device
    Services::SetHaptics(nullptr);
    opened.window.reset();
    platform.Shutdown();
    if (!report.error.empty()) return Fail(report.error, ExitCode::kFailure);
    if (options.screenshot) std::printf("screenshot written to %s\n", options.screenshot->c_str());
    return ExitCode::kOk;
}
