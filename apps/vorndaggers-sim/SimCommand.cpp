/*
 * Turns flags into one played run and an exit status. RunTraced opens the trace file, starts the
 * platform and hands a fresh world to the caller's play function. It then adds the results of
 * saving and of the rule checks to the returned summary before printing it. The invariant checker
 * is shared between the play function and this report.
 */
#include "SimCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "SimPlatform.h"
#include "arena/sim/MatchTraceWriter.h"
#include "core/EnumHelper.h"
#include "core/KeyValueStore.h"
#include "core/Services.h"
#include "engine/World.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/ExitCode.h"

namespace vd {

int SimCommand::UsageError(const CommandLine& cl, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n\n%s", kProgram, line.c_str(), cl.Usage().c_str());
    return ExitCode::kUsage;
}

double SimCommand::Seconds(const CommandLine& cl, double fallback) {
    const std::optional<std::string> seconds = cl.Value(kSeconds);
    return seconds ? std::strtod(seconds->c_str(), nullptr) : fallback;
}

FlowRunner::PlayerControl SimCommand::PlayerControl(const CommandLine& cl) {
    return cl.Value(kPlayer).value_or(kAutopilot) == kIdle ? FlowRunner::PlayerControl::Idle
                                                           : FlowRunner::PlayerControl::Autopilot;
}

// The checker is a function-local static, so the code that feeds it frames and the report in
// RunTraced get the same object, and a failure found during play can still be read afterwards.
InvariantChecker* SimCommand::Invariants(const CommandLine& cl) {
    static InvariantChecker checker;
    return cl.Has(kCheckInvariants) ? &checker : nullptr;
}

int SimCommand::RunTraced(const CommandLine& cl, const AppOptions& options, const Play& play) {
    std::ofstream traceFile;
    const std::optional<std::string> tracePath = cl.Value(kTrace);
    if (tracePath) {
        // Opening empties an earlier trace. It comes before the platform starts, so a path that
        // cannot be written returns with nothing to take down.
        traceFile.open(*tracePath, std::ios::out | std::ios::trunc);
        if (!traceFile) {
            return UsageError(cl, "cannot write the trace file \"" + *tracePath + "\": " + std::strerror(errno));
        }
    }
    // Declared outside the block below, so the world and the trace writer are destroyed before the
    // platform they ran on.
    SimPlatform platform;
    if (!platform.Start(cl, options)) return platform.exitCode();

    int status = ExitCode::kOk;
    {
        MatchTraceWriter writer(traceFile);
        World world;
        // Without --trace the writer sits on a stream that was never opened, so the run gets null
        // instead.
        std::optional<Summary> summary = play(world, tracePath ? &writer : nullptr, platform.seed());
        if (!summary) {
            status = ExitCode::kFailure;
        } else {
            // What was paid out counts only once it is on disk: the last try waits a while for
            // another program's lock, then the summary says how saving went.
            KeyValueStore& store = Services::Store();
            store.RetryKept(true);
            // Read after the retry, so a save that succeeds on the last try counts as saved.
            const SaveStatus saved = store.Status();
            const std::string savedName(EnumHelper::GetStringValue(saved).value_or("failed"));
            summary->json["save"] = savedName;
            // Each check from here on may overwrite the status, and the last one that applies
            // wins: a broken rule together with a failed save exits with kNotSaved, and a failed
            // trace write replaces either with kFailure. Each problem still gets its own line on
            // stderr.
            if (const InvariantChecker* invariants = Invariants(cl)) {
                summary->json["invariants"] = {{"frames_checked", invariants->framesChecked()},
                                               {"broken", invariants->failure().value_or("")}};
                if (invariants->failure()) {
                    summary->text += "invariant broken at " + *invariants->failure() + "\n";
                    std::fprintf(stderr, "%s: invariant broken at %s\n", kProgram, invariants->failure()->c_str());
                    status = ExitCode::kInvariantBroken;
                }
            }
            if (saved != SaveStatus::Saved) {
                summary->text += "save " + savedName + ": progress could not be saved\n";
                std::fprintf(stderr, "%s: progress could not be saved (%s)\n", kProgram, savedName.c_str());
                status = ExitCode::kNotSaved;
            }
            if (cl.Has(kJson)) {
                std::printf("%s\n", summary->json.dump().c_str());
            } else {
                std::fputs(summary->text.c_str(), stdout);
            }
            // Buffered lines reach the file only now, so a full disk may not show in the stream's
            // state before this flush.
            traceFile.flush();
            if (tracePath && !traceFile) {
                std::fprintf(stderr, "%s: writing the trace file \"%s\" failed\n", kProgram, tracePath->c_str());
                status = ExitCode::kFailure;
            }
        }
    }
    return status;
}

}  // namespace vd
