#include "arena/sim/DeathMatchSession.h"

#include "arena/ArenaController.h"
#include "arena/BattleAnalytics.h"
#include "arena/PlayerInfo.h"
#include "arena/sim/MatchTraceWriter.h"
#include "core/Numbers.h"
#include "frontend/AudioSetup.h"
#include "progression/Nicknames.h"
#include "progression/Preferences.h"

namespace vd {

void DeathMatchSession::StartFromMenu() {
    ArenaController::mode = ArenaController::Mode::DeathMatch;
    Preferences& prefs = Preferences::Instance();
    // the main menu names a player who has no name yet before any match starts
    if (prefs.GetNick().empty()) prefs.SetNick(Nicknames::DefaultPlayerName());
    prefs.SetDeathMatchCount(SaturatingAdd(prefs.GetDeathMatchCount(), 1));
    BattleAnalytics::ReportAndSend(BattleAnalytics::BattleStart());
    AudioSetup::MatchStarts();
}

bool DeathMatchSession::Run(World& world, MatchTraceWriter* trace) {
    summary_ = DeathMatchSummary{};
    summary_.arena = config_.arena;
    summary_.seed = config_.seed;
    summary_.ads = config_.ads;
    summary_.mode = kModeName;
    arena_.reset();
    tally_ = std::make_unique<FighterTally>(trace);
    stopped_ = false;
    FlowRunner runner(world, config_.player, *tally_, trace, config_.skill);
    if (config_.screenAnswers) runner.SetAnswerPrompts(false);

    StartFromMenu();
    if (!runner.LoadFirst(config_.arena)) return false;

    FlowRunner::Watch hooks;
    hooks.arenaStarted = [this](const std::string&, ArenaController& arena) {
        // a death match plays one arena; the flow only leaves it for the menu
        arena_ = &arena;
        if (config_.onLoaded) config_.onLoaded(arena);
    };
    const FlowRunner::Outcome outcome = runner.Play(config_.seconds, hooks, config_.frame);
    stopped_ = outcome.stopped;

    summary_.wallSeconds = outcome.wallSeconds;
    summary_.frames = outcome.frames;
    summary_.simulatedSeconds = outcome.simulatedSeconds;
    // a death match is never won: a result screen means the fighter fell for good
    summary_.result = tally_->results.empty() ? DeathMatchSummary::kTimeout : DeathMatchSummary::kLost;
    summary_.fightersSpawned = tally_->spawns;
    summary_.deaths = tally_->deaths;
    summary_.payout = outcome.payout;
    if (outcome.player) summary_.player = PlayerFigures::Of(*outcome.player);
    return true;
}

ArenaController* DeathMatchSession::arena() const { return arena_.get(); }

}  // namespace vd
