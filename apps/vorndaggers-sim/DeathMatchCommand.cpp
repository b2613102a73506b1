/*
 * Plays one death match from the command line and turns its outcome into printed output and an
 * exit status. Dispatch calls Main when a mode is given and otherwise refuses flags that mean
 * nothing without one. Main loads the optional UI script, then gives SimCommand::RunTraced a
 * callback that builds the config, puts a screen around its frame hook if one is wanted, and runs
 * the session. SessionConfig is also used by the balance report's workers, so a change to it
 * affects both.
 */
#include "DeathMatchCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "SimCommand.h"
#include "SimPlatform.h"
#include "arena/layout/ArenaCatalog.h"
#include "arena/sim/MatchStart.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/HeadlessUi.h"
#include "engine/ui/UiScript.h"
#include "engine/World.h"
#include "platform/headless/ExitCode.h"

namespace vd {

namespace {

// Seconds of game time: a plain decimal number above 0 and at most kMaxSeconds.
std::optional<std::string> CheckSeconds(std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    const double seconds = std::strtod(text.c_str(), &end);
    // end must reach the end of the text, which refuses "30s". errno catches "1e999", and isfinite
    // catches "inf" and "nan", which strtod accepts. Empty text needs its own test, because there
    // end already equals the expected position.
    if (text.empty() || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(seconds)) {
        return std::string("expected a number of seconds");
    }
    // Zero is refused, and the upper limit itself is still accepted: 86400 passes, 86401 does not.
    if (seconds <= 0.0 || seconds > DeathMatchCommand::kMaxSeconds) {
        return "expected seconds above 0 and at most " + std::to_string(static_cast<long>(DeathMatchCommand::kMaxSeconds));
    }
    return std::nullopt;
}

}  // namespace

void DeathMatchCommand::AddFlags(CommandLine& cl) {
    cl.Add({SimCommand::kMode, "MODE", "play a whole match instead of a scene: deathmatch",
            FlagSpec::OneOf([] { return std::vector<std::string>{kDeathMatch}; })});
    cl.Add({kArena, "NAME", "the match's arena, Arena_1_1 .. Arena_5_3 (default: a random one, as the game picks)",
            FlagSpec::OneOf([] { return ArenaCatalog::Instance().SceneNames(); })});
    cl.Add({SimCommand::kSeconds, "S", "end the match after S seconds of game time (default: 300)", CheckSeconds});
    cl.Add({SimCommand::kPlayer, "WHO", "who plays the player's fighter: auto (the autopilot, default) or idle (nobody)",
            FlagSpec::OneOf([] { return std::vector<std::string>{SimCommand::kAutopilot, SimCommand::kIdle}; })});
    cl.Add({SimCommand::kJson, "", "print the match summary as one JSON object", {}});
    cl.Add({SimCommand::kTrace, "FILE", "write the match's events to FILE, one JSON object per line", FlagSpec::NonEmpty()});
    cl.Add({SimCommand::kCheckInvariants, "",
            "check the game's rules every frame (health, xp, upgrades, the navigation mesh, the pool); "
            "a broken one ends the run with status 5",
            {}});
}

std::optional<int> DeathMatchCommand::Dispatch(const CommandLine& cl, const AppOptions& options) {
    // The mode's value is not looked at, so a league command line has to be taken by
    // LeagueRun::Dispatch before it gets here.
    if (cl.Has(SimCommand::kMode)) return Main(cl, options);
    // --arena belongs to a death match only; the others apply to either mode.
    if (cl.Has(kArena)) return SimCommand::UsageError(cl, std::string(kArena) + " needs --mode deathmatch");
    // --ads is absent from this list because it also goes with the menu scene; LeagueRun::Dispatch
    // checks it.
    for (const char* matchFlag :
         {SimCommand::kSeconds, SimCommand::kPlayer, SimCommand::kJson, SimCommand::kTrace, SimCommand::kCheckInvariants,
          SimCommand::kSkill}) {
        if (cl.Has(matchFlag)) {
            return SimCommand::UsageError(cl, std::string(matchFlag) + " needs --mode deathmatch or --mode league");
        }
    }
    return std::nullopt;
}

DeathMatchSession::Config DeathMatchCommand::SessionConfig(const CommandLine& cl, std::uint64_t seed) {
    DeathMatchSession::Config config;
    config.seconds = SimCommand::Seconds(cl, DeathMatchSession::kDefaultSeconds);
    config.player = SimCommand::PlayerControl(cl);
    config.seed = seed;
    config.ads = SimPlatform::AdsName(cl);
    config.skill = cl.Value(SimCommand::kSkill).value_or("");
    config.arena = MatchStart::DeathMatchArena(cl.Value(kArena));
    // A null pointer means that no checker is wanted, and the frame hook keeps its default.
    if (InvariantChecker* invariants = SimCommand::Invariants(cl)) config.frame = invariants->Step();
    return config;
}

int DeathMatchCommand::Main(const CommandLine& cl, const AppOptions& options) {
    for (const char* sceneFlag : {AppOptions::kScene, AppOptions::kFrames}) {
        if (cl.Has(sceneFlag)) {
            return SimCommand::UsageError(cl, std::string(sceneFlag) + " does not apply to --mode (use --arena and --seconds)");
        }
    }
    // --input plays the match as the human at the screen would (the stick, the buttons and the
    // HUD's panels); --dump-ui prints the screen after the last frame.
    std::unique_ptr<UiScriptPlayer> script;
    // Done before RunTraced, so a script that cannot be loaded ends the command before any match
    // is set up.
    if (!HeadlessUi::LoadScript(options, SimCommand::kProgram, script)) return ExitCode::kFailure;
    // The callback can only return a summary or nothing, so a script failure leaves it through
    // this variable, captured by reference.
    bool scriptFailed = false;
    const int status = SimCommand::RunTraced(
        cl, options,
        [&cl, &options, &script, &scriptFailed](World& world, MatchTraceWriter* trace,
                                                 std::uint64_t seed) -> std::optional<SimCommand::Summary> {
            DeathMatchSession::Config config = SessionConfig(cl, seed);
            std::unique_ptr<HeadlessUi> screen;
            if (script || options.dumpUi) {
                // the script plays the fighter, or with --player auto watches the autopilot play
                // it; either way it answers the prompts on the HUD
                if (script && !cl.Has(SimCommand::kPlayer)) config.player = FlowRunner::PlayerControl::Human;
                // Has to be read before the next line moves the script away. With --dump-ui alone
                // there is a screen but no script, and this is false.
                config.screenAnswers = script != nullptr;
                screen = std::make_unique<HeadlessUi>(world, std::move(script), options.SafeArea(HeadlessUi::kScreenSize));
                // The hook set so far, possibly the invariant check, is passed in and replaced by
                // the result. This must happen before the session is built from config.
                config.frame = screen->AroundFrame(config.frame);
            }
            DeathMatchSession session(config);
            const bool played = session.Run(world, trace);
            // Comes before the test of played, so the screen is finished, and dumped if asked for,
            // even after a match that could not be played.
            if (screen && !screen->Finish(options.dumpUi, SimCommand::kProgram)) scriptFailed = true;
            if (!played) {
                std::fprintf(stderr, "%s: the arena \"%s\" could not be played\n", SimCommand::kProgram,
                             session.summary().arena.c_str());
                return std::nullopt;
            }
            return SimCommand::Summary{session.summary().ToJson(), session.summary().ToText()};
        });
    // A script failure outranks the match's own status: a match played to its end still gives
    // kFailure if its script failed.
    return scriptFailed ? ExitCode::kFailure : status;
}

}  // namespace vd
