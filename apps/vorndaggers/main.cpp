// vorndaggers: the game in a window. Without a display it says so and runs the headless loop.

#include <cstdio>

#include "WindowMatch.h"
#include "arena/layout/ArenaScenes.h"
#include "content/TestScene.h"
#include "frontend/UiGallery.h"
#include "frontend/menu/MenuSceneBuilder.h"
#include "frontend/menu/SettingsScreen.h"
#include "core/AppSystem.h"
#include "core/Log.h"
#include "core/Graphics.h"
#include "core/Services.h"
#include "core/StartupTimeline.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "platform/desktop/DesktopAppSystem.h"
#include "platform/desktop/DesktopRunner.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/GamepadHaptics.h"
#include "platform/desktop/RendererGraphics.h"
#include "platform/desktop/SdlMixerAudio.h"
#include "platform/desktop/FrameTimeReport.h"
#include "platform/desktop/world/ModelGallery.h"
#include "platform/desktop/world/RenderQuality.h"
#include "platform/desktop/ShapeRenderer.h"
#include "platform/desktop/input/DesktopInput.h"
#include "platform/desktop/ui/UiRenderer.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/ExitCode.h"
#include "platform/headless/HeadlessRunner.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiScript.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/HeadlessUi.h"
#include "platform/headless/PlatformBootstrap.h"
#include "platform/headless/QuitSignal.h"
#include "progression/Language.h"
#include "startup/GameStartup.h"

namespace {

// Turns the command line into one run of the game and its exit status. Scenes are registered
// first, then flags are parsed and checked, then the platform starts, followed by window, sound,
// 3D renderer and UI renderer, since later stages borrow objects from earlier ones. Two choices
// pick the loop: whether a display exists, and whether the flags ask for a window match or a
// scene. Shared state goes through Services, whose graphics, audio and haptics entries are filled
// during start-up and withdrawn again before the objects behind them are destroyed.
constexpr const char* kProgram = "vorndaggers";
constexpr std::int64_t kHeadlessFrames = 600;   // the simulator's cap, used when there is no display
constexpr std::int64_t kScreenshotFrames = 60;  // frames before a screenshot when --frames is not given
constexpr const char* kQuality = "--quality";
constexpr const char* kBenchFrames = "--bench-frames";
constexpr const char* kFastForward = "--fast-forward";

// Hands the status back unchanged, so a caller can report and leave main in one statement: return
// Fail(text, code).
int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vd;
    StartupTimeline::Mark("main");
    TestScene::Register();
    UiGallery::Register();
    // An arena named by --scene is opened on its own, with walkers and markers; started from the
    // menu the arenas are matches (registered once the start scene is known).
    RegisterArenaScenes(ArenaBuildOptions::Standalone());
    MenuSceneBuilder::RegisterScene();
    ModelGallery::Register();

    CommandLine cl(kProgram, "Plays Vorndaggers in a window (Escape: back, WASD or arrows: move).", VD_VERSION);
    AppOptions::AddCommonFlags(cl, MenuSceneBuilder::kName, "until the window is closed");
    AppOptions::AddDesktopFlags(cl);
    WindowMatch::AddFlags(cl);
    cl.Add({kQuality, "LEVEL",
            "renderer quality: low, medium or high (default: the one saved, else medium); kept for later launches",
            FlagSpec::OneOf(RenderQuality::Names)});
    cl.Add({kBenchFrames, "N",
            "benchmark: draw N frames as fast as possible, then print the p50/p95/p99 frame times split into game "
            "and render",
            FlagSpec::Integer(1, AppOptions::kMaxFrames)});
    cl.Add({kFastForward, "",
            "with --input: while the script waits, draw only every " +
                std::to_string(DesktopRunner::kFastForwardDrawEvery) +
                "th frame and run as fast as possible (the game clock still steps 1/60 s per frame, so the run "
                "plays the same)",
            {}});
    cl.SetNotes(
        "With --screenshot and no --frames, the picture is taken after " + std::to_string(kScreenshotFrames) +
        " frames.\n"
        "Without a display the game runs the headless simulator's loop instead (" +
        std::to_string(kHeadlessFrames) +
        " frames unless --frames says otherwise).\n"
        "Saves live in save.db in the data folder ($XDG_DATA_HOME/vorndaggers, else\n"
        "~/.local/share/vorndaggers). Exit status: 0 done, 1 failure, 2 bad flags, 3 another copy is running.");
    const ParseOutcome parsed = cl.Parse(argc, argv);
    // One path serves both text the user asked for and rejected flags: each stream gets its own
    // part, and the parser's exit code tells the two cases apart.
    if (!parsed.proceed) {
        std::fputs(parsed.out.c_str(), stdout);
        std::fputs(parsed.err.c_str(), stderr);
        return parsed.exitCode;
    }
    if (const auto problem = WindowMatch::CheckFlags(cl)) {
        std::fprintf(stderr, "%s: %s\n\n%s", kProgram, problem->c_str(), cl.Usage().c_str());
        return ExitCode::kUsage;
    }
    // Both flags end up in options.frames, so giving them together is refused here rather than
    // letting one silently win.
    if (cl.Has(kBenchFrames) && cl.Has(AppOptions::kFrames)) {
        std::fprintf(stderr, "%s: --bench-frames sets the number of frames; leave out --frames\n\n%s", kProgram,
                     cl.Usage().c_str());
        return ExitCode::kUsage;
    }
    AppOptions options = AppOptions::From(cl, MenuSceneBuilder::kName);
    const bool bench = cl.Has(kBenchFrames);
    // The stoll relies on the flag having been declared as an integer of at least 1; without that
    // spec, text such as "abc" would throw here.
    if (bench) options.frames = std::stoll(*cl.Value(kBenchFrames));
    // Runs after the benchmark count is stored, so that count survives: --screenshot alone gives
    // 60 frames, while --screenshot with --bench-frames 200 keeps 200.
    if (options.screenshot && !options.frames) options.frames = kScreenshotFrames;
    const bool match = WindowMatch::Requested(cl);
    // The menu's matches are registered only when the run really starts in the menu. A window
    // match or a scene named on the command line keeps the standalone arenas registered above.
    if (!match && options.scene == MenuSceneBuilder::kName) {
        // The menu's matches: the human plays them; under a script (--input) the autopilot does.
        MenuSceneBuilder::RegisterMatches(options.inputScript ? MenuSceneBuilder::Autopilot()
                                                              : MenuSceneBuilder::InputFactory{});
    }

    // The player answers the consent panel and watches adverts on the advert panel.
    const GameStartup startup({.openedFromNotification = options.fromNotification,
                               .adverts = LocalAdvertising::Outcome::Interactive,
                               .acceptConsent = false});
    PlatformBootstrap platform;
    const auto started = platform.Start(options, PlatformKind::Desktop, std::make_shared<DesktopAppSystem>(LocaleLanguage()));
    if (!started.ok) return Fail(started.error, started.exitCode);
    StartupTimeline::Mark("save store, fonts, providers");
    // --lang and --text-scale, else what was chosen in the settings
    SettingsScreen::ApplyStart(options.lang, options.textScale);
    // The quality: --quality (kept for later launches), else the one kept in the data folder.
    if (const auto asked = cl.Value(kQuality)) {
        // Stored before the level is read back below, so the renderer is built at the requested
        // quality from its first frame. Text that does not parse leaves the kept level in force.
        if (const auto level = GraphicsService::Parse(*asked)) Services::Graphics().SetQuality(*level);
    }
    const RenderQuality::Level quality = Services::Graphics().Quality();

    // Scripted runs and UI dumps use the UI's reference size, as the headless loop does, so
    // both apps lay out, tap and print the same.
    DesktopWindow::Config windowConfig;
    if (options.inputScript || options.dumpUi) {
        windowConfig.width = HeadlessUi::kScreenSize.x;
        windowConfig.height = HeadlessUi::kScreenSize.y;
    }
    auto opened = DesktopWindow::Open(windowConfig);
    // Only a missing display leads to the headless loop. A display that exists but fails to give a
    // window ends the program further down, so a broken setup is not mistaken for a machine
    // without a screen.
    if (opened.status == DesktopWindow::OpenStatus::NoDisplay) {
        if (options.screenshot) {
            return Fail("no display available (" + opened.message + "), so no screenshot can be taken",
                        ExitCode::kFailure);
        }
        std::printf("No display available (%s): running the headless simulator loop instead.\n", opened.message.c_str());
        // Flushed at once because stdout is buffered when it goes to a pipe or file, and the
        // notice would otherwise appear only after the run.
        std::fflush(stdout);
        QuitSignal::Install();
        // The same Play call drives the windowed match further down; here it gets null for both
        // the frame callback and the window, as there is nothing to draw on.
        if (match) return WindowMatch::Play(cl, platform.seed(), nullptr, nullptr);
        World world;
        if (!SceneManager::LoadNow(world, options.scene)) return ExitCode::kFailure;
        return HeadlessUi::RunWorld(world, options, kHeadlessFrames, kProgram, options.scene);
    }
    if (opened.status == DesktopWindow::OpenStatus::Failed) return Fail(opened.message, ExitCode::kFailure);
    StartupTimeline::Mark("window and GL context");

    // Sound and rumble; without a sound device the game runs on silently (said once). The clips
    // synthesise and the tracks load once the first frame is on screen: it needs neither, and on
    // a busy machine that work would slow it.
    SdlMixerAudio::Config soundConfig;
    soundConfig.deferBackgroundWork = true;
    auto sound = SdlMixerAudio::Open(soundConfig);
    // Taken before the pointer is moved into Services, which would leave sound.audio empty. Being
    // weak, it does not keep the device alive, so clearing the service at the end can still close
    // it. Without a device it is simply empty.
    const std::weak_ptr<SdlMixerAudio> soundDevice = sound.audio;
    if (sound.audio) {
        Log::Info("audio", sound.message);
        Services::SetAudio(std::move(sound.audio));
    } else {
        Log::Warn("audio", sound.message + ": the game runs on silently");
    }
    Services::SetHaptics(std::make_shared<GamepadHaptics>());
    StartupTimeline::Mark("sound device");

    std::string error;
    auto renderer = ShapeRenderer::Create(opened.window->IsEs(), RenderQuality::Of(quality), error);
    if (!renderer) return Fail("the renderer could not start: " + error, ExitCode::kFailure);
    StartupTimeline::Mark("3D renderer");
    // From here on a quality chosen in the settings reaches the renderer at once.
    const std::shared_ptr<GraphicsService> keptGraphics = Services::SharedGraphics();
    // The wrapper holds a reference to the renderer, so it must not stay installed once the
    // renderer is gone. The plain service is kept aside to be put back during shutdown.
    Services::SetGraphics(std::make_shared<RendererGraphics>(keptGraphics, *renderer));
    auto ui = UiRenderer::Create(opened.window->IsEs(), platform.fonts(), error);
    if (!ui) return Fail("the UI renderer could not start: " + error, ExitCode::kFailure);
    StartupTimeline::Mark("UI renderer");
    opened.window->input().LoadControllerMappings(platform.dataFolder());

    DesktopRunner::Report report;
    int status = ExitCode::kOk;
    {
        // The runner borrows the window and both renderers, so the enclosing block ends its life,
        // and that of the world, before any of them is reset. The report and status are declared
        // outside to outlive it.
        DesktopRunner runner(*opened.window, *renderer, ui.get());
        DesktopRunner::Options run;
        run.safeAreaInsets = options.safeAreaInsets;
        run.maxFrames = options.frames;
        run.screenshot = options.screenshot;
        run.bench = bench;
        run.afterFirstFrame = [soundDevice] {
            // The lock yields null when no device opened or it has since closed, and the callback
            // then does nothing.
            if (const auto device = soundDevice.lock()) device->StartBackgroundWork();
        };
        if (options.inputScript) {
            run.scriptName = options.inputScript->string();
            run.script = UiScript::Load(run.scriptName);
            if (!run.script->error.empty()) return Fail("--input " + run.script->error, ExitCode::kFailure);
        }
        // A benchmark uses the fixed clock in either mode; otherwise only a window match can ask
        // for it, and a plain scene run leaves it off.
        run.fixedClock = bench || (match && WindowMatch::FixedClock(cl, options));
        run.fastForwardWaits = cl.Has(kFastForward);
        if (match) {
            // In a match, Play owns the loop and calls back into Step for each frame, so Begin and
            // Finish must bracket it. In the other branch Run does the whole loop itself.
            runner.Begin(run);
            status = WindowMatch::Play(cl, platform.seed(), [&runner](World& w, float dt) { return runner.Step(w, dt); },
                                       opened.window.get());
            report = runner.Finish();
        } else {
            World world;
            if (!SceneManager::LoadNow(world, options.scene)) return ExitCode::kFailure;
            StartupTimeline::Mark("scene built");
            report = runner.Run(world, run);
            // The dump reads the UI system out of the world, so it has to happen before this block
            // closes and the world is destroyed.
            if (options.dumpUi) {
                for (const std::string& line : UiDump::Lines(world.System<UiSystem>())) std::printf("%s\n", line.c_str());
                std::fflush(stdout);
            }
        }
    }
    if (bench) {
        // Read while the renderer still exists; the reference would dangle after the resets below.
        const ShapeRenderer::Stats& drawn = renderer->stats();
        std::printf("quality %s; last frame: %d opaque and %d see-through instances in %d draw calls\n%s",
                    std::string(GraphicsService::Name(Services::Graphics().Quality())).c_str(), drawn.opaque, drawn.transparent, drawn.drawCalls,
                    FrameTimeReport::Text(report.timings.frame, report.timings.game, report.timings.render).c_str());
        // Guards both divisions. For example, 600 frames using 12 s of processor time in 6 s of
        // wall time print 20.00 ms per frame and 2.0 cores.
        if (report.frames > 0 && report.wallSeconds > 0.0) {
            // independent of how busy the machine is: the work a frame takes, over all threads
            std::printf("cpu     %.2f ms per frame over all threads (%.1f cores busy on average)\n",
                        1000.0 * report.cpuSeconds / static_cast<double>(report.frames),
                        report.cpuSeconds / report.wallSeconds);
        }
    }
    // Shutdown runs roughly backwards through start-up. The UI renderer goes first, then the plain
    // graphics service returns before the renderer it no longer refers to is destroyed. The window
    // follows later because it owns the GL context the renderers were created in, and the
    // platform, which supplied the fonts, goes last.
    ui.reset();
    Services::SetGraphics(keptGraphics);
    renderer.reset();
    Services::SetAudio(nullptr);    // closes the sound device
    Services::SetHaptics(nullptr);
    opened.window.reset();
    platform.Shutdown();
    // Checked after the shutdown so that a failed run also releases everything. A runner error
    // takes precedence over the status a match returned, and it suppresses the screenshot message.
    if (!report.error.empty()) return Fail(report.error, ExitCode::kFailure);
    if (options.screenshot) std::printf("screenshot written to %s\n", options.screenshot->c_str());
    return status;
}
