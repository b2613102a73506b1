#pragma once
// One death match run without a window, from the menu's start to the return to the menu: it
// does what the death-match button does (match mode, battle counter, "player_battle_start"),
// loads the arena as a match with its flow, and plays it through a FlowRunner. When the
// player's fighter falls the flow offers its revive (taken when an advert pays, declined
// otherwise), and once the fighter has fallen for good the result screen pays the match out
// (result "lost": coins, rank points, quest progress; the double reward taken when an advert
// pays) and the run goes home. The time cap ends a run the fighter survives ("timeout"),
// which pays nothing. With a trace writer, the match's moments and every analytics event go
// to it.
//
// The advertising service is the caller's to install (Services::SetAdvertising); without one
// no advert ever loads. The run accepts the first launch's advert consent on the player's
// behalf.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "arena/sim/DeathMatchSummary.h"
#include "arena/sim/FighterTally.h"
#include "arena/sim/FlowRunner.h"
#include "engine/Ref.h"

namespace vd {

class ArenaController;
class MatchTraceWriter;
class World;

class DeathMatchSession {
public:
    static constexpr int kFrameRate = FlowRunner::kFrameRate;
    static constexpr double kDefaultSeconds = 300.0;  // game-time cap of a run
    static constexpr const char* kModeName = "deathmatch";

    using PlayerControl = FlowRunner::PlayerControl;
    using FrameStep = FlowRunner::FrameStep;

    struct Config {
        std::string arena;                 // arena scene name ("Arena_1_1" .. "Arena_5_3")
        double seconds = kDefaultSeconds;  // game-time cap, > 0
        PlayerControl player = PlayerControl::Autopilot;
        std::uint64_t seed = 0;            // the seed the random sources were given (reported only)
        std::string ads;                   // the advertising outcome's name (reported only)
        std::string skill;                 // the autopilot's skill level (empty: the average)
        // Runs once the arena has loaded, before the first frame (tests and tools adjust the match).
        std::function<void(ArenaController&)> onLoaded;
        FrameStep frame;  // unset: world.Frame(dt)
        // The prompts are answered on the HUD (an --input script), even while the autopilot plays.
        bool screenAnswers = false;
    };

    explicit DeathMatchSession(Config config) : config_(std::move(config)) {}

    // Runs the match in `world` (which must hold no scene yet). False when the arena could not
    // be loaded (logged); the summary is then empty.
    bool Run(World& world, MatchTraceWriter* trace = nullptr);

    const DeathMatchSummary& summary() const { return summary_; }
    // Kills and deaths by weapon and character, and the flow's moments, of the last run.
    const FighterTally& tally() const { return *tally_; }
    // True when the last run ended because its frame step said stop (the window was closed).
    bool stopped() const { return stopped_; }
    // The match controller of the run while its arena scene lives (a run that went home has
    // none any more), or null.
    ArenaController* arena() const;

    // The death-match button's start: mode, nickname default, battle counter, "player_battle_start".
    static void StartFromMenu();

private:
    Config config_;
    DeathMatchSummary summary_;
    std::unique_ptr<FighterTally> tally_ = std::make_unique<FighterTally>();
    bool stopped_ = false;
    Ref<ArenaController> arena_;  // the run's match controller
};

}  // namespace vd
