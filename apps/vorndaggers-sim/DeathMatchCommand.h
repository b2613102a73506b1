#pragma once
// The simulator's death match: `--mode deathmatch [--arena Arena_Z_A] [--seconds S]
// [--player auto|idle] [--json] [--trace FILE]` with the shared flags (--seed, --data-dir,
// --memory, --lang). Prints the summary on stdout (one JSON object with --json), the seed on
// stderr when it came from the clock, and writes the trace as JSON Lines.

#include <optional>
#include <string>

namespace vd {

class CommandLine;
struct AppOptions;

class DeathMatchCommand {
public:
    static constexpr const char* kMode = "--mode";
    static constexpr const char* kArena = "--arena";
    static constexpr const char* kSeconds = "--seconds";
    static constexpr const char* kPlayer = "--player";
    static constexpr const char* kJson = "--json";
    static constexpr const char* kTrace = "--trace";
    static constexpr const char* kDeathMatch = "deathmatch";
    static constexpr const char* kAutopilot = "auto";
    static constexpr const char* kIdle = "idle";
    static constexpr double kMaxSeconds = 86400.0;  // a day of game time: the longest run accepted

    // Declares the death-match flags.
    static void AddFlags(CommandLine& cl);
    // Handles a parse that asks for a match (--mode), or names a match flag without one: returns
    // the exit status. None when the flags ask for no match (the scene runner goes on).
    static std::optional<int> Dispatch(const CommandLine& cl, const AppOptions& options);
    // Runs the match the flags describe and returns the exit status.
    static int Main(const CommandLine& cl, const AppOptions& options);
};

}  // namespace vd
