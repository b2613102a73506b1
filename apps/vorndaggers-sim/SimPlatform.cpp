/*
 * Starts the platform, then puts a game-time clock and a local advertising service in the
 * process-wide slots. The destructor undoes this in reverse order, so the object has to outlive
 * the world that runs on it.
 */
#include "SimPlatform.h"

#include <cstdio>
#include <memory>

#include "SimCommand.h"
#include "arena/sim/GameTimeClock.h"
#include "core/Clock.h"
#include "core/Services.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/CommandLine.h"
#include "platform/providers/LocalAdvertising.h"
#include "frontend/menu/SettingsScreen.h"

namespace vd {

std::string SimPlatform::AdsName(const CommandLine& cl) { return cl.Value(SimCommand::kAds).value_or(kDefaultAds); }

bool SimPlatform::Start(const CommandLine& cl, const AppOptions& options) {
    const auto started = platform_.Start(options, PlatformKind::Headless);
    if (!started.ok) {
        std::fprintf(stderr, "%s: %s\n", SimCommand::kProgram, started.error.c_str());
        exitCode_ = started.exitCode;
        return false;
    }
    // Set only once the platform is up: after a failed start the destructor leaves the clock, the
    // advertising service and the platform alone.
    started_ = true;
    // --lang and --text-scale, else what was chosen in the settings (the HUD's texts and --dump-ui follow)
    SettingsScreen::ApplyStart(options.lang, options.textScale);
    // Match durations and quest timers follow game time.
    Clock::SetSource(std::make_shared<GameTimeClock>());
    // A missing flag becomes kDefaultAds, and a word ParseOutcome does not know also ends as
    // NoFill.
    const LocalAdvertising::Outcome ads =
        LocalAdvertising::ParseOutcome(AdsName(cl)).value_or(LocalAdvertising::Outcome::NoFill);
    Services::SetAdvertising(std::make_shared<LocalAdvertising>(ads));
    return true;
}

SimPlatform::~SimPlatform() {
    if (!started_) return;
    Services::SetAdvertising(nullptr);
    Clock::SetSource(nullptr);
    platform_.Shutdown();
}

}  // namespace vd
