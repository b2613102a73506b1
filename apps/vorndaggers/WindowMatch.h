#pragma once
// The desktop app's matches: `--mode deathmatch [--arena NAME]` and `--mode league [--league L]
// [--zone Z]` play a match in the window with the saved fighter, set up as the simulator sets
// it up (the same sessions, so a seeded match with `--player auto` shows exactly what the
// simulator plays). The human plays through the window's keys by default; `--player auto`
// lets the autopilot play, `--player idle` leaves the fighter standing. The flow's prompts
// (revive offer, result screen, windows) wait for the HUD's buttons when a human plays or an
// --input script runs; otherwise they are answered as the simulator answers them. The summary
// is printed on stdout (then --dump-ui's lines) and the window title shows the figures.

#include <functional>
#include <optional>
#include <string>

#include "platform/desktop/DesktopRunner.h"

namespace vd {

class CommandLine;
class DesktopWindow;
class World;
struct AppOptions;

class WindowMatch {
public:
    static constexpr const char* kMode = "--mode";
    static constexpr const char* kArena = "--arena";
    static constexpr const char* kLeague = "--league";
    static constexpr const char* kZone = "--zone";
    static constexpr const char* kPlayer = "--player";
    static constexpr const char* kDeathMatch = "deathmatch";
    static constexpr const char* kLeagueMode = "league";
    static constexpr const char* kHuman = "human";
    static constexpr const char* kAutopilot = "auto";
    static constexpr const char* kIdle = "idle";

    // The frame loop a match runs in: one frame, drawn and presented; false ends the match.
    using FrameStep = std::function<bool(World& world, float dt)>;

    static void AddFlags(CommandLine& cl);
    // True when the flags ask for a match.
    static bool Requested(const CommandLine& cl);
    // One line when the match flags do not fit together (a match flag without --mode, --scene
    // with --mode, --league with a death match...), else none.
    static std::optional<std::string> CheckFlags(const CommandLine& cl);
    // True when the match must run on the fixed 1/60 s clock: seeded or played by the autopilot.
    static bool FixedClock(const CommandLine& cl, const AppOptions& options);

    // Plays the match the flags ask for (the platform already started, the seed set) with
    // `step` as its frame loop (null: the headless loop). `window` (may be null) gets a title
    // with the figures. Prints the summary on stdout; returns the exit status.
    static int Play(const CommandLine& cl, std::uint64_t seed, const FrameStep& step, DesktopWindow* window);
};

}  // namespace vd
