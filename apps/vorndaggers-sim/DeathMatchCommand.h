#pragma once
// The simulator's death match: `--mode deathmatch [--arena Arena_Z_A] [--seconds S]
// [--player auto|idle] [--ads fill|nofill|fail] [--json] [--trace FILE]` with the shared flags
// (--seed, --data-dir, --memory, --lang). The match runs through the revive offer and the
// result screen to the return home. Prints the summary on stdout (one JSON object with
// --json), the seed on stderr when it came from the clock, and writes the trace as JSON Lines.

#include <cstdint>
#include <optional>

#include "arena/sim/DeathMatchSession.h"

namespace vd {

class CommandLine;
struct AppOptions;

class DeathMatchCommand {
public:
    static constexpr const char* kArena = "--arena";
    static constexpr const char* kDeathMatch = "deathmatch";
    static constexpr double kMaxSeconds = 86400.0;  // a day of game time: the longest run accepted

    // Declares the death-match flags (the shared match flags among them).
    static void AddFlags(CommandLine& cl);
    // Handles a parse that asks for a match (--mode), or names a match flag without one: returns
    // the exit status. None when the flags ask for no match (the scene runner goes on).
    static std::optional<int> Dispatch(const CommandLine& cl, const AppOptions& options);
    // Runs the match the flags describe and returns the exit status.
    static int Main(const CommandLine& cl, const AppOptions& options);
    // The session the flags describe, for a run seeded with `seed` (the arena is drawn now,
    // after seeding, so a seed replays the same arena).
    static DeathMatchSession::Config SessionConfig(const CommandLine& cl, std::uint64_t seed);
};

}  // namespace vd
