#include "DeathMatchCommand.h"

#include "arena/sim/GameTimeClock.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "arena/layout/ArenaCatalog.h"
#include "arena/sim/DeathMatchSession.h"
#include "arena/sim/MatchStart.h"
#include "arena/sim/MatchTraceWriter.h"
#include "core/AppSystem.h"
#include "engine/World.h"
#include "frontend/LoadingScreen.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/ExitCode.h"
#include "platform/headless/PlatformBootstrap.h"
#include "progression/Language.h"

namespace vd {

namespace {

constexpr const char* kProgram = "vorndaggers-sim";

// Seconds of game time: a plain decimal number above 0 and at most kMaxSeconds.
std::optional<std::string> CheckSeconds(std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(seconds)) {
        return std::string("expected a number of seconds");
    }
    if (seconds <= 0.0 || seconds > DeathMatchCommand::kMaxSeconds) {
        return "expected seconds above 0 and at most " + std::to_string(static_cast<long>(DeathMatchCommand::kMaxSeconds));
    }
    return std::nullopt;
}

int UsageError(const CommandLine& cl, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n\n%s", kProgram, line.c_str(), cl.Usage().c_str());
    return ExitCode::kUsage;
}

}  // namespace

void DeathMatchCommand::AddFlags(CommandLine& cl) {
    cl.Add({kMode, "MODE", "play a whole match instead of a scene: deathmatch",
            FlagSpec::OneOf([] { return std::vector<std::string>{kDeathMatch}; })});
    cl.Add({kArena, "NAME", "the match's arena, Arena_1_1 .. Arena_5_3 (default: a random one, as the game picks)",
            FlagSpec::OneOf([] { return ArenaCatalog::Instance().SceneNames(); })});
    cl.Add({kSeconds, "S", "end the match after S seconds of game time (default: 300)", CheckSeconds});
    cl.Add({kPlayer, "WHO", "who plays the player's fighter: auto (the autopilot, default) or idle (nobody)",
            FlagSpec::OneOf([] { return std::vector<std::string>{kAutopilot, kIdle}; })});
    cl.Add({kJson, "", "print the match summary as one JSON object", {}});
    cl.Add({kTrace, "FILE", "write the match's events to FILE, one JSON object per line", FlagSpec::NonEmpty()});
}

std::optional<int> DeathMatchCommand::Dispatch(const CommandLine& cl, const AppOptions& options) {
    if (cl.Has(kMode)) return Main(cl, options);
    // --arena belongs to a death match only; the others apply to either mode.
    if (cl.Has(kArena)) return UsageError(cl, std::string(kArena) + " needs --mode deathmatch");
    for (const char* matchFlag : {kSeconds, kPlayer, kJson, kTrace}) {
        if (cl.Has(matchFlag)) return UsageError(cl, std::string(matchFlag) + " needs --mode deathmatch or --mode league");
    }
    return std::nullopt;
}

int DeathMatchCommand::Main(const CommandLine& cl, const AppOptions& options) {
    for (const char* sceneFlag : {AppOptions::kScene, AppOptions::kFrames}) {
        if (cl.Has(sceneFlag)) return UsageError(cl, std::string(sceneFlag) + " does not apply to --mode (use --arena and --seconds)");
    }
    DeathMatchSession::Config config;
    if (auto seconds = cl.Value(kSeconds)) config.seconds = std::strtod(seconds->c_str(), nullptr);
    config.player = cl.Value(kPlayer).value_or(kAutopilot) == kIdle ? DeathMatchSession::PlayerControl::Idle
                                                                    : DeathMatchSession::PlayerControl::Autopilot;

    // The trace file is opened as given (no shell, no expansion) before anything is saved.
    std::ofstream traceFile;
    const std::optional<std::string> tracePath = cl.Value(kTrace);
    if (tracePath) {
        traceFile.open(*tracePath, std::ios::out | std::ios::trunc);
        if (!traceFile) {
            return UsageError(cl, "cannot write the trace file \"" + *tracePath + "\": " + std::strerror(errno));
        }
    }

    PlatformBootstrap platform;
    const auto started = platform.Start(options, PlatformKind::Headless);
    if (!started.ok) {
        std::fprintf(stderr, "%s: %s\n", kProgram, started.error.c_str());
        return started.exitCode;
    }
    Language::SetOverride(options.lang);
    // Match durations and quest timers follow game time, as in the league run.
    Clock::SetSource(std::make_shared<GameTimeClock>());
    config.seed = platform.seed();
    // drawn after seeding, so a seed replays the same arena
    config.arena = MatchStart::DeathMatchArena(cl.Value(kArena));

    int status = ExitCode::kOk;
    {
        MatchTraceWriter writer(traceFile);
        World world;
        DeathMatchSession session(config);
        if (!session.Run(world, tracePath ? &writer : nullptr)) {
            std::fprintf(stderr, "%s: the arena \"%s\" could not be played\n", kProgram, config.arena.c_str());
            status = ExitCode::kFailure;
        } else {
            if (cl.Has(kJson)) {
                std::printf("%s\n", session.summary().ToJson().dump().c_str());
            } else {
                std::fputs(session.summary().ToText().c_str(), stdout);
            }
            traceFile.flush();
            if (tracePath && !traceFile) {
                std::fprintf(stderr, "%s: writing the trace file \"%s\" failed\n", kProgram, tracePath->c_str());
                status = ExitCode::kFailure;
            }
        }
    }
    platform.Shutdown();
    return status;
}

}  // namespace vd
