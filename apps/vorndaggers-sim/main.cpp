// vorndaggers-sim: the game with no window. A fixed 60 Hz frame clock, as fast as the CPU
// allows; prints a summary line at the end.

#include <cstdio>

#include "CareerCommand.h"
#include "DeathMatchCommand.h"
#include "LeagueRun.h"
#include "SimCommand.h"
#include "arena/sim/GameTimeClock.h"
#include "core/Clock.h"
#include "arena/layout/ArenaScenes.h"
#include "content/TestScene.h"
#include "frontend/UiGallery.h"
#include "frontend/menu/MenuSceneBuilder.h"
#include "frontend/menu/SettingsScreen.h"
#include "core/AppSystem.h"
#include "core/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/ExitCode.h"
#include "platform/headless/HeadlessUi.h"
#include "platform/headless/PlatformBootstrap.h"
#include "platform/headless/QuitSignal.h"
#include "progression/Language.h"
#include "startup/GameStartup.h"

namespace {

constexpr std::int64_t kDefaultFrames = 600;  // ten seconds of game time

}  // namespace

int main(int argc, char** argv) {
    using namespace vd;
    TestScene::Register();
    UiGallery::Register();
    // An arena named by --scene is opened on its own, with walkers and markers; started from the
    // menu the arenas are matches (registered once the start scene is known).
    RegisterArenaScenes(ArenaBuildOptions::Standalone());
    MenuSceneBuilder::RegisterScene();

    CommandLine cl("vorndaggers-sim", "Runs Vorndaggers with no window, as fast as the CPU allows.", VD_VERSION);
    AppOptions::AddCommonFlags(cl, MenuSceneBuilder::kName, std::to_string(kDefaultFrames));
    DeathMatchCommand::AddFlags(cl);
    LeagueRun::AddFlags(cl);
    CareerCommand::AddFlags(cl);
    cl.SetNotes(
        "Saves live in save.db in the data folder ($XDG_DATA_HOME/vorndaggers, else\n"
        "~/.local/share/vorndaggers). Exit status: 0 done, 1 failure, 2 bad flags, 3 another copy is running,\n"
        "4 a match ran but its progress could not all be saved (its summary's \"save\" says why: disk_full,\n"
        "in_use or failed), 5 --check-invariants found a broken rule (the summary's \"invariants\" names it).");
    const ParseOutcome parsed = cl.Parse(argc, argv);
    if (!parsed.proceed) {
        std::fputs(parsed.out.c_str(), stdout);
        std::fputs(parsed.err.c_str(), stderr);
        return parsed.exitCode;
    }
    const AppOptions options = AppOptions::From(cl, MenuSceneBuilder::kName);
    // No player to tap the consent panel: it is accepted as soon as it opens, unless a script
    // (--input) plays: it is the player of the menu run and answers the panel itself. The menu's
    // adverts turn out as --ads says (none load by default).
    const GameStartup startup(
        {.openedFromNotification = options.fromNotification,
         .adverts = LocalAdvertising::ParseOutcome(cl.Value(SimCommand::kAds).value_or("nofill"))
                        .value_or(LocalAdvertising::Outcome::NoFill),
         .acceptConsent = !options.inputScript});
    if (const auto status = CareerCommand::Dispatch(cl, options)) return *status;
    if (const auto status = LeagueRun::Dispatch(cl, options)) return *status;
    if (const auto status = DeathMatchCommand::Dispatch(cl, options)) return *status;

    PlatformBootstrap platform;
    const auto started = platform.Start(options, PlatformKind::Headless);
    if (!started.ok) {
        std::fprintf(stderr, "vorndaggers-sim: %s\n", started.error.c_str());
        return started.exitCode;
    }
    // --lang and --text-scale, else what was chosen in the settings
    SettingsScreen::ApplyStart(options.lang, options.textScale);
    QuitSignal::Install();
    const bool menu = options.scene == MenuSceneBuilder::kName;
    if (menu) {
        // the matches the menu starts are played by the autopilot while the script waits, on
        // clocks that follow game time, so a seed replays the same run
        MenuSceneBuilder::RegisterMatches(MenuSceneBuilder::Autopilot());
        Clock::SetSource(std::make_shared<GameTimeClock>());
    }

    int status = ExitCode::kOk;
    {
        World world;
        if (!SceneManager::LoadNow(world, options.scene)) {
            status = ExitCode::kFailure;
        } else {
            status = HeadlessUi::RunWorld(world, options, kDefaultFrames, "vorndaggers-sim", options.scene);
        }
    }
    platform.Shutdown();
    if (menu) Clock::SetSource(nullptr);
    return status;
}
