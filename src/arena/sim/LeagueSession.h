#pragma once
// One league zone run without a window, from the league screen's battle button to the return
// to the menu: it does what the battle start does (match mode, the zone asked for, the
// campaign's battle preparation, the battle counter, "player_battle_start"), loads the zone's
// first arena as a match with the match flow, and plays it through a FlowRunner (the
// autopilot on the bonus stages too, the flow's prompts answered, the result continued) until
// the flow goes back to "MenuScreen" or the time cap.
//
// The advertising service is the caller's to install (Services::SetAdvertising); the run
// accepts the first launch's advert consent on the player's behalf.
//
// When the asked-for zone is not the one open to play in the save (another league, or a zone
// not reached or already passed), the saved campaign is first moved there: league `league`,
// zone `zone`, best stage 0, as a replay would stand.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "arena/sim/FighterTally.h"
#include "arena/sim/FlowRunner.h"
#include "arena/sim/LeagueSummary.h"

namespace vd {

class ArenaController;
class MatchTraceWriter;
class World;

class LeagueSession {
public:
    static constexpr int kFrameRate = FlowRunner::kFrameRate;
    static constexpr double kDefaultSeconds = 1800.0;  // game-time cap of a whole run
    static constexpr const char* kModeName = "league";
    static constexpr const char* kMenuScene = FlowRunner::kMenuScene;

    using PlayerControl = FlowRunner::PlayerControl;
    using FrameStep = FlowRunner::FrameStep;

    struct Config {
        std::int32_t league = 0;           // 0 .. LeagueManager::MaxLeague - 1
        std::int32_t zone = 0;             // 0 .. LeagueManager::ZoneCount() - 1
        double seconds = kDefaultSeconds;  // game-time cap, > 0
        PlayerControl player = PlayerControl::Autopilot;
        std::uint64_t seed = 0;            // the seed the random sources were given (reported only)
        std::string ads;                   // the advertising outcome's name (reported only)
        std::string skill;                 // the autopilot's skill level (empty: the average)
        // Runs as each arena scene of the run starts, before its first frame (tests and tools
        // adjust the match).
        std::function<void(ArenaController&)> onArenaLoaded;
        FrameStep frame;  // unset: world.Frame(dt)
        // The prompts (revive, windows, result, vendor offers) wait for the HUD's buttons, which
        // an --input script presses, instead of being answered as the simulator answers them.
        bool screenAnswers = false;
    };

    explicit LeagueSession(Config config) : config_(std::move(config)) {}

    // Runs the zone in `world` (which must hold no scene yet). False when the first arena could
    // not be loaded (logged); the summary then holds only the set-up.
    bool Run(World& world, MatchTraceWriter* trace = nullptr);

    const LeagueSummary& summary() const { return summary_; }
    // Kills and deaths by weapon and character, and the flow's moments, of the last run.
    const FighterTally& tally() const { return *tally_; }
    // True when the last run ended because its frame step said stop (the window was closed).
    bool stopped() const { return stopped_; }
    // True when the last run had to move the saved campaign to the zone asked for.
    bool campaignMoved() const { return campaignMoved_; }

    // The league screen's battle start for zone `zone` of league `league` (moving the saved
    // campaign there first when needed; returns whether it did).
    static bool StartFromLeagueScreen(std::int32_t league, std::int32_t zone);

private:
    Config config_;
    LeagueSummary summary_;
    std::unique_ptr<FighterTally> tally_ = std::make_unique<FighterTally>();
    bool stopped_ = false;
    bool campaignMoved_ = false;
};

}  // namespace vd
