/*
 * Plays one league zone from battle start to the return to the menu and fills a summary from it.
 * Run first readies the campaign through StartFromLeagueScreen, then lets a FlowRunner play while
 * three hooks follow the current arena. The hooks share one ArenaWatch: it is reset when an arena
 * starts, updated on frames and turned into a summary entry when the arena ends. Outcomes come
 * from comparing the tally with the counts noted at the arena's start, so the tally has to exist
 * before the runner.
 */
#include "arena/sim/LeagueSession.h"

#include <algorithm>

#include "arena/ArenaController.h"
#include "arena/BattleAnalytics.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "arena/sim/MatchTraceWriter.h"
#include "core/EnumHelper.h"
#include "core/Numbers.h"
#include "frontend/AudioSetup.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueStatus.h"
#include "progression/Nicknames.h"
#include "progression/Preferences.h"

namespace vd {
namespace {

// Read once before the campaign is touched and once after play, so the two copies show what the
// run changed.
LeagueSummary::Position SavedPosition() {
    const LeagueManager& league = LeagueManager::Instance();
    return {league.ActiveLeague(), league.ZonePassed(), league.BestStage()};
}

// Gives 0 when the fighter or its record is missing, so the hooks can call it at any moment of a
// scene.
std::int32_t KillsOf(const ArenaController& arena) {
    const Player* fighter = arena.Player.get();
    return fighter && fighter->Info ? fighter->Info->Kills : 0;
}

// The arena scene being played and what the run knew of it when it began.
struct ArenaWatch {
    std::string scene;
    double startedAt = 0.0;          // game seconds
    std::int32_t killsAtStart = 0;
    std::int32_t lastKills = 0;      // the player's kills as last seen
    bool revived = false;
    std::int32_t teleportsAtStart = 0;
    size_t resultsAtStart = 0;
};

}  // namespace

bool LeagueSession::StartFromLeagueScreen(std::int32_t league, std::int32_t zone) {
    LeagueManager& campaign = LeagueManager::Instance();
    // After the last league every zone may be replayed with the last league's tuning.
    const std::int32_t playing = std::min(campaign.ActiveLeague(), LeagueManager::MaxLeague - 1);
    // With a MaxLeague of 3, a completed campaign saved as league 3 counts as league 2 here, so
    // asking for league 2 does not by itself force a move.
    const bool moved = playing != league || !campaign.CanStartZone(zone);
    if (moved) {
        campaign.SetActiveLeague(league);
        campaign.SetZonePassed(zone);
        campaign.SetBestStage(0);
    }
    ArenaController::mode = ArenaController::Mode::League;
    // Set whether or not the campaign moved, and before PrepareForBattle, so the preparation runs
    // with the zone asked for.
    campaign.SetActiveZone(zone);
    campaign.PrepareForBattle();
    Preferences& prefs = Preferences::Instance();
    // the main menu names a player who has no name yet before any battle starts
    if (prefs.GetNick().empty()) prefs.SetNick(Nicknames::DefaultPlayerName());
    // Saturates, so a counter already at its maximum stays there instead of overflowing.
    prefs.SetLeagueCount(SaturatingAdd(prefs.GetLeagueCount(), 1));
    BattleAnalytics::ReportAndSend(BattleAnalytics::BattleStart());
    AudioSetup::MatchStarts();
    return moved;
}

bool LeagueSession::Run(World& world, MatchTraceWriter* trace) {
    summary_ = LeagueSummary{};
    summary_.league = config_.league;
    summary_.zone = config_.zone;
    summary_.seed = config_.seed;
    summary_.ads = config_.ads;
    // A fresh tally per run keeps old counts out of the results; a reference taken from tally()
    // before this line is no longer valid after it.
    tally_ = std::make_unique<FighterTally>(trace);
    stopped_ = false;
    FlowRunner runner(world, config_.player, *tally_, trace, config_.skill);
    if (config_.screenAnswers) runner.SetAnswerPrompts(false);

    // Must come before StartFromLeagueScreen, which may rewrite the saved position.
    summary_.before = SavedPosition();
    campaignMoved_ = StartFromLeagueScreen(config_.league, config_.zone);
    // On failure the campaign changes and the battle count made above stay in place.
    if (!runner.LoadFirst(LeagueManager::Instance().ActiveArena())) return false;

    ArenaWatch watch;
    FlowRunner::Watch hooks;
    hooks.arenaStarted = [this, &watch](const std::string& scene, ArenaController& arena) {
        // Clears revived and the counts left by the previous arena of the zone.
        watch = ArenaWatch{};
        watch.scene = scene;
        watch.startedAt = Time::timeAsDouble();
        watch.killsAtStart = watch.lastKills = KillsOf(arena);
        watch.teleportsAtStart = tally_->teleports;
        watch.resultsAtStart = tally_->results.size();
        if (config_.onArenaLoaded) config_.onArenaLoaded(arena);
    };
    hooks.frame = [&watch](const ArenaController& arena) {
        // Kept frame by frame because the arenaEnded hook is given no arena to read from.
        watch.lastKills = KillsOf(arena);
        // Stays true once seen, even if the arena's own flag drops again.
        watch.revived = watch.revived || arena.Revived;
    };
    hooks.arenaEnded = [this, &watch] {
        LeagueSummary::Arena a;
        a.scene = watch.scene;
        a.seconds = Time::timeAsDouble() - watch.startedAt;
        // A fighter record that starts the arena with 4 kills and ends it with 7 gives 3.
        a.kills = watch.lastKills - watch.killsAtStart;
        a.revived = watch.revived;
        // Tested first, since a teleport marks the arena as won even if no result was recorded in
        // it.
        if (tally_->teleports > watch.teleportsAtStart) {
            a.result = LeagueSummary::kWon;  // on to the next arena over the bonus stage
        } else if (tally_->results.size() > watch.resultsAtStart) {
            a.result = tally_->results.back() ? LeagueSummary::kWon : LeagueSummary::kLost;
        } else {
            a.result = LeagueSummary::kTimeout;
        }
        summary_.arenas.push_back(a);
    };
    const FlowRunner::Outcome outcome = runner.Play(config_.seconds, hooks, config_.frame);
    stopped_ = outcome.stopped;

    summary_.wallSeconds = outcome.wallSeconds;
    summary_.frames = outcome.frames;
    summary_.simulatedSeconds = outcome.simulatedSeconds;
    // The run needs both a return to the menu and a recorded result; if the cap falls in the
    // second arena, the first can read "won" while the run reads "timeout".
    if (!outcome.backAtMenu || tally_->results.empty()) {
        summary_.result = LeagueSummary::kTimeout;
    } else {
        summary_.result = tally_->results.back() ? LeagueSummary::kWon : LeagueSummary::kLost;
    }
    const bool anyWon = std::any_of(summary_.arenas.begin(), summary_.arenas.end(),
                                    [](const LeagueSummary::Arena& a) { return a.result == LeagueSummary::kWon; });
    // Left empty when no arena was won, which ToText prints as "none".
    summary_.status = anyWon ? EnumHelper::GetName(LeagueManager::Instance().LastStatus()) : std::string();
    summary_.after = SavedPosition();
    summary_.payout = outcome.payout;
    for (const FighterTally::Offer& o : tally_->vendorOffers) summary_.vendorOffers.push_back({o.type, o.outcome});
    summary_.deaths = tally_->deaths;
    // With no carried record the player figures keep their defaults.
    if (const std::shared_ptr<PlayerInfo>& info = LeagueManager::Instance().GetPlayerInfo()) {
        summary_.player = PlayerFigures::Of(*info);
    }
    return true;
}

}  // namespace vd
