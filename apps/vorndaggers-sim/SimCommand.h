#pragma once
// What the simulator's match commands share: the flags both modes take, the one-line usage
// error, the reading of --seconds and --player, and the traced run:
//   the trace file (--trace) opened as given (no shell, no expansion) before anything is saved,
//   the platform started (SimPlatform), the run played, its summary printed on stdout (one
//   JSON object with --json, readable lines otherwise) and the trace checked.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "arena/sim/FlowRunner.h"
#include "arena/sim/InvariantChecker.h"

namespace vd {

class CommandLine;
class MatchTraceWriter;
class World;
struct AppOptions;

class SimCommand {
public:
    static constexpr const char* kProgram = "vorndaggers-sim";
    static constexpr const char* kMode = "--mode";
    static constexpr const char* kSeconds = "--seconds";
    static constexpr const char* kPlayer = "--player";
    static constexpr const char* kAds = "--ads";
    static constexpr const char* kJson = "--json";
    static constexpr const char* kTrace = "--trace";
    static constexpr const char* kSkill = "--skill";
    static constexpr const char* kCheckInvariants = "--check-invariants";
    static constexpr const char* kAutopilot = "auto";
    static constexpr const char* kIdle = "idle";

    // A summary in both forms.
    struct Summary {
        nlohmann::ordered_json json;
        std::string text;
    };
    // Plays the run in `world` with the trace writer (null without --trace) and the seed the
    // random sources were given. None when the run could not be played (it says why on stderr).
    using Play = std::function<std::optional<Summary>(World& world, MatchTraceWriter* trace, std::uint64_t seed)>;

    // One line naming the fault, then the usage, on stderr; returns exit status 2.
    static int UsageError(const CommandLine& cl, const std::string& line);
    // The traced run described at the top; returns the exit status.
    static int RunTraced(const CommandLine& cl, const AppOptions& options, const Play& play);

    // --seconds, or `fallback`.
    static double Seconds(const CommandLine& cl, double fallback);
    // --player: the autopilot (default) or nobody.
    static FlowRunner::PlayerControl PlayerControl(const CommandLine& cl);
    // With --check-invariants: the process's checker, whose Step() the run's frames go through.
    static InvariantChecker* Invariants(const CommandLine& cl);
};

}  // namespace vd
