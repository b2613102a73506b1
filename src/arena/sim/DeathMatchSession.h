#pragma once
// One death match run without a window, from the menu's start to its end: it does what the
// death-match button does (match mode, battle counter, "player_battle_start"), loads the arena
// as a match with the chosen player control, and runs 60 frames per second of game time until
// the player's fighter has fallen and its revive offer is due (result "lost") or the time cap
// is reached ("timeout"). With a trace writer, the match's moments and every analytics event
// go to it.

#include <cstdint>
#include <functional>
#include <string>

#include "arena/sim/DeathMatchSummary.h"
#include "engine/Ref.h"

namespace vd {

class ArenaController;
class MatchTraceWriter;
class World;

class DeathMatchSession {
public:
    static constexpr int kFrameRate = 60;                      // frames per second of game time
    static constexpr double kDefaultSeconds = 300.0;           // game-time cap of a run
    static constexpr const char* kModeName = "deathmatch";

    // Who plays the player's fighter: the autopilot, nobody, or the human at the window's
    // joystick and buttons.
    enum class PlayerControl { Autopilot, Idle, Human };
    // Advances `world` by one frame of `dt` game seconds; false ends the run at once (the window
    // was closed). The desktop draws and presents each frame through it.
    using FrameStep = std::function<bool(World& world, float dt)>;

    struct Config {
        std::string arena;                 // arena scene name ("Arena_1_1" .. "Arena_5_3")
        double seconds = kDefaultSeconds;  // game-time cap, > 0
        PlayerControl player = PlayerControl::Autopilot;
        std::uint64_t seed = 0;            // the seed the random sources were given (reported only)
        // Runs once the arena has loaded, before the first frame (tests and tools adjust the match).
        std::function<void(ArenaController&)> onLoaded;
        FrameStep frame;  // unset: world.Frame(dt)
    };

    explicit DeathMatchSession(Config config) : config_(std::move(config)) {}

    // Runs the match in `world` (which must hold no scene yet). False when the arena could not
    // be loaded (logged); the summary is then empty.
    bool Run(World& world, MatchTraceWriter* trace = nullptr);

    const DeathMatchSummary& summary() const { return summary_; }
    // True when the last run ended because its frame step said stop (the window was closed).
    bool stopped() const { return stopped_; }
    // The match controller of the run (valid while `world` lives), or null.
    ArenaController* arena() const;

    // The death-match button's start: mode, nickname default, battle counter, "player_battle_start".
    static void StartFromMenu();

private:
    void Collect(const ArenaController& arena);

    Config config_;
    DeathMatchSummary summary_;
    Ref<ArenaController> arena_;  // the run's match controller
    bool stopped_ = false;
};

}  // namespace vd
