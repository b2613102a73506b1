/*
 * Plays a death match or a league zone inside the desktop window. CheckFlags rejects combinations
 * that do not belong together, and Play turns the remaining flags into a session's configuration.
 * The session runs the world through the caller's frame step, which Titled wraps to refresh the
 * window title. Play puts its own clock and advertising service in the process-wide slots and
 * clears both after the world is gone.
 */
#include "WindowMatch.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "arena/ArenaController.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "arena/layout/ArenaCatalog.h"
#include "arena/sim/DeathMatchSession.h"
#include "arena/sim/GameTimeClock.h"
#include "arena/sim/LeagueSession.h"
#include "arena/sim/MatchStart.h"
#include "core/Clock.h"
#include "core/Services.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiSystem.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/ExitCode.h"
#include "platform/providers/LocalAdvertising.h"
#include "progression/LeagueManager.h"

namespace vd {
namespace {

constexpr const char* kProgram = "vorndaggers";
constexpr float kTitleEvery = 0.5f;  // game seconds between title updates

// None means the flag was not given, which is different from 0, a valid league or zone. MatchStart
// needs that difference to choose a default.
std::optional<std::int32_t> IntFlag(const CommandLine& cl, const char* flag) {
    const std::optional<std::string> v = cl.Value(flag);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(std::strtol(v->c_str(), nullptr, 10));
}

// A template because each session class has its own PlayerControl type; both offer the same three
// names. A missing flag gives Human.
template <typename Control>
Control ControlOf(const CommandLine& cl) {
    const std::string who = cl.Value(WindowMatch::kPlayer).value_or(WindowMatch::kHuman);
    if (who == WindowMatch::kAutopilot) return Control::Autopilot;
    if (who == WindowMatch::kIdle) return Control::Idle;
    return Control::Human;
}

// "Vorndaggers - Arena_2_3 - level 3 - 5 kills - 140 coins - 1:23"
std::string TitleOf(const World& world) {
    std::string title = "Vorndaggers - " + SceneManager::ActiveSceneName();
    const ArenaController* arena = world.FindObjectOfType<ArenaController>();
    // The arena, its fighter and the fighter's info may each be absent, for instance while no
    // arena is loaded. The title then has just the scene name and the clock.
    const Player* fighter = arena ? arena->Player.get() : nullptr;
    if (fighter && fighter->Info) {
        const PlayerInfo& info = *fighter->Info;
        title += " - level " + std::to_string(info.Level) + " - " + std::to_string(info.Kills) + " kills - " +
                 std::to_string(info.Coins) + " coins - health " + std::to_string(std::lround(info.CurrentHealth)) + "/" +
                 std::to_string(info.Health);
        if (fighter->IsDead) title += " - fallen";
    }
    // The fraction is cut off: 83.9 seconds of game time become 83, shown as 1:23.
    const int seconds = static_cast<int>(Time::time());
    char clock[48];
    std::snprintf(clock, sizeof clock, " - %d:%02d", seconds / 60, seconds % 60);
    return title + clock;
}

// The step with a title kept up to date.
WindowMatch::FrameStep Titled(const WindowMatch::FrameStep& step, DesktopWindow* window) {
    // A null step has to stay null, since that is how the session is told to use its own headless
    // loop; a wrapper around it would hide this.
    if (!step || !window) return step;
    // Starts one interval in the past, so a first frame at time 0 already sets the title: 0 -
    // (-0.5) reaches 0.5. The value is held by shared_ptr because copies of a std::function copy
    // its captures, and all copies must share one timer.
    auto lastTitle = std::make_shared<float>(-kTitleEvery);
    return [step, window, lastTitle](World& world, float dt) {
        // When the step ends the match, the title is left as it was and the false is passed on to
        // the session.
        if (!step(world, dt)) return false;
        if (Time::time() - *lastTitle >= kTitleEvery) {
            *lastTitle = Time::time();
            window->SetTitle(TitleOf(world));
        }
        return true;
    };
}

}  // namespace

void WindowMatch::AddFlags(CommandLine& cl) {
    cl.Add({kMode, "MODE", "play a match in the window: deathmatch, or league (a zone from its first arena to the result)",
            FlagSpec::OneOf([] { return std::vector<std::string>{kDeathMatch, kLeagueMode}; })});
    // The accepted names come from the catalog, while the range in the help text is written by
    // hand and has to follow it.
    cl.Add({kArena, "NAME", "death match: the arena, Arena_1_1 .. Arena_5_3 (default: a random one, as the game picks)",
            FlagSpec::OneOf([] { return ArenaCatalog::Instance().SceneNames(); })});
    // Leagues count from 0, so the highest accepted value is one below MaxLeague; the help text
    // and the check use the same bound. The zone flag works the same way.
    cl.Add({kLeague, "L",
            "league mode: the league, 0 .. " + std::to_string(LeagueManager::MaxLeague - 1) +
                " (default: the one open in the save)",
            FlagSpec::Integer(0, LeagueManager::MaxLeague - 1)});
    cl.Add({kZone, "Z",
            "league mode: the zone, 0 .. " + std::to_string(LeagueManager::ZoneCount() - 1) +
                " (default: the one open in the save)",
            FlagSpec::Integer(0, LeagueManager::ZoneCount() - 1)});
    cl.Add({kPlayer, "WHO", "who plays the player's fighter: human (the keys, default), auto (the autopilot) or idle",
            FlagSpec::OneOf([] { return std::vector<std::string>{kHuman, kAutopilot, kIdle}; })});
}

bool WindowMatch::Requested(const CommandLine& cl) { return cl.Has(kMode); }

std::optional<std::string> WindowMatch::CheckFlags(const CommandLine& cl) {
    // Without --mode these flags would have no effect, so the first one found is reported instead
    // of being ignored.
    if (!cl.Has(kMode)) {
        for (const char* flag : {kArena, kLeague, kZone, kPlayer}) {
            if (cl.Has(flag)) return std::string(flag) + " needs --mode";
        }
        return std::nullopt;
    }
    if (cl.Has(AppOptions::kScene)) return std::string("--scene does not apply to --mode (use --arena)");
    // Comparing the optional directly is enough here: an empty one equals no word, and --mode is
    // known to be present.
    const bool league = cl.Value(kMode) == kLeagueMode;
    if (league && cl.Has(kArena)) return std::string("--arena is for a death match (a league zone plays its own arenas)");
    if (!league) {
        for (const char* flag : {kLeague, kZone}) {
            if (cl.Has(flag)) return std::string(flag) + " needs --mode league";
        }
    }
    return std::nullopt;
}

bool WindowMatch::FixedClock(const CommandLine& cl, const AppOptions& options) {
    // A missing --player is the human and does not equal the autopilot's word. An idle fighter
    // without a seed therefore does not ask for the fixed clock either.
    return options.seed.has_value() || cl.Value(kPlayer) == kAutopilot;
}

// The caller's step is wrapped once and serves either kind of match. The process-wide clock is set
// before the world exists and reset after it is destroyed, so the world never outlives the clock
// it was played on.
int WindowMatch::Play(const CommandLine& cl, std::uint64_t seed, const FrameStep& step, DesktopWindow* window) {
    // Match durations and quest timers follow game time, as in the simulator.
    Clock::SetSource(std::make_shared<GameTimeClock>());
    const FrameStep frame = Titled(step, window);
    int status = ExitCode::kOk;
    {
        World world;
        // A person at the window watches adverts on the advert panel (and may close one early);
        // the autopilot, an idle fighter or a script meet no advert: offers are declined.
        const bool person = ControlOf<DeathMatchSession::PlayerControl>(cl) == DeathMatchSession::PlayerControl::Human &&
                            !cl.Has(AppOptions::kInput);
        const auto adverts = person ? LocalAdvertising::Outcome::Interactive : LocalAdvertising::Outcome::NoFill;
        // Installed before the session is built. The session's configuration below gets the name
        // of this same outcome, so the two cannot disagree.
        Services::SetAdvertising(std::make_shared<LocalAdvertising>(adverts));
        if (cl.Value(kMode) == kLeagueMode) {
            LeagueSession::Config config;
            // Fills in whichever of the two numbers was not given. The results are copied into the
            // configuration, so the error message below names the league and zone actually tried,
            // even when the flags were left out.
            const MatchStart::LeaguePosition position = MatchStart::League(IntFlag(cl, kLeague), IntFlag(cl, kZone));
            config.league = position.league;
            config.zone = position.zone;
            config.player = ControlOf<LeagueSession::PlayerControl>(cl);
            config.seed = seed;
            config.ads = std::string(LocalAdvertising::OutcomeName(adverts));
            config.frame = frame;
            config.screenAnswers = cl.Has(AppOptions::kInput);  // the script answers on the HUD
            LeagueSession session(config);
            if (!session.Run(world)) {
                std::fprintf(stderr, "%s: league %d zone %d could not be played\n", kProgram, config.league, config.zone);
                status = ExitCode::kFailure;
            } else {
                std::fputs(session.summary().ToText().c_str(), stdout);
            }
        } else {
            DeathMatchSession::Config config;
            // The flag's value goes in as an optional, so a missing --arena leaves the choice to
            // MatchStart. The name it returns is also the one in the error message.
            config.arena = MatchStart::DeathMatchArena(cl.Value(kArena));
            config.player = ControlOf<DeathMatchSession::PlayerControl>(cl);
            config.seed = seed;
            config.ads = std::string(LocalAdvertising::OutcomeName(adverts));
            config.frame = frame;
            config.screenAnswers = cl.Has(AppOptions::kInput);  // the script answers on the HUD
            DeathMatchSession session(config);
            if (!session.Run(world)) {
                std::fprintf(stderr, "%s: the arena \"%s\" could not be played\n", kProgram, config.arena.c_str());
                status = ExitCode::kFailure;
            } else {
                std::fputs(session.summary().ToText().c_str(), stdout);
            }
        }
        // Has to stay inside this block, because the lines are read from the world's UiSystem. It
        // runs after a failed match too, and its lines follow the summary on stdout.
        if (cl.Has(AppOptions::kDumpUi)) {
            for (const std::string& line : UiDump::Lines(world.System<UiSystem>())) std::printf("%s\n", line.c_str());
        }
    }
    std::fflush(stdout);
    // The world is already destroyed here, so nothing in it can still ask for an advert or the
    // time while the shared services are cleared.
    Services::SetAdvertising(nullptr);
    Clock::SetSource(nullptr);
    return status;
}

}  // namespace vd
