#include "arena/sim/DeathMatchSession.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "arena/ArenaController.h"
#include "arena/ArenaMatch.h"
#include "arena/BattleAnalytics.h"
#include "arena/Autopilot.h"
#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "arena/sim/MatchTraceWriter.h"
#include "arena/sim/TracedAnalytics.h"
#include "arena/sim/TracedAudio.h"
#include "core/Analytics.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frontend/AudioSetup.h"
#include "progression/Nicknames.h"
#include "progression/Preferences.h"

namespace vd {

namespace {

// Installs the trace (and the analytics and audio wrappers feeding it) for one run, and takes both away.
class TraceScope {
public:
    explicit TraceScope(MatchTraceWriter* trace) : trace_(trace) {
        if (!trace_) return;
        previous_ = Services::SharedAnalytics();
        Services::SetAnalytics(std::make_shared<TracedAnalytics>(previous_, *trace_));
        previousAudio_ = Services::SharedAudio();
        Services::SetAudio(std::make_shared<TracedAudio>(previousAudio_, *trace_));
        MatchTrace::Install(trace_);
    }
    ~TraceScope() {
        if (!trace_) return;
        MatchTrace::Install(nullptr);
        Services::SetAnalytics(previous_);
        Services::SetAudio(previousAudio_);
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    MatchTraceWriter* trace_;
    std::shared_ptr<Analytics> previous_;
    std::shared_ptr<AudioService> previousAudio_;
};

}  // namespace

void DeathMatchSession::StartFromMenu() {
    ArenaController::mode = ArenaController::Mode::DeathMatch;
    Preferences& prefs = Preferences::Instance();
    // the main menu names a player who has no name yet before any match starts
    if (prefs.GetNick().empty()) prefs.SetNick(Nicknames::DefaultPlayerName());
    prefs.SetDeathMatchCount(prefs.GetDeathMatchCount() + 1);
    BattleAnalytics::ReportAndSend(BattleAnalytics::BattleStart());
    AudioSetup::MatchStarts();
}

bool DeathMatchSession::Run(World& world, MatchTraceWriter* trace) {
    summary_ = DeathMatchSummary{};
    summary_.arena = config_.arena;
    summary_.seed = config_.seed;
    summary_.mode = kModeName;
    arena_.reset();

    TraceScope scope(trace);
    Time::Reset();
    AudioSetup::AddManagers(world);  // what the menu scene keeps alive
    StartFromMenu();

    ArenaMatch::Options options;
    if (config_.player == PlayerControl::Autopilot) {
        const Autopilot::Tuning tuning = Autopilot::Tuning::Load();
        options.input = [tuning] { return std::make_shared<Autopilot>(tuning); };
    } else {
        options.input = [] { return std::shared_ptr<PlayerInput>(); };
    }
    ArenaMatch::RegisterScenes(options);
    if (!SceneManager::LoadNow(world, config_.arena)) return false;
    arena_ = world.FindObjectOfType<ArenaController>();
    if (!arena_ || !arena_->Player) {
        Log::Error("sim", "\"" + config_.arena + "\" holds no match to run");
        return false;
    }

    if (config_.onLoaded) config_.onLoaded(*arena_);

    const auto maxFrames = static_cast<std::int64_t>(std::llround(config_.seconds * kFrameRate));
    constexpr float kFrameTime = 1.0f / static_cast<float>(kFrameRate);
    const auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    // The match flow wires the revive offer when it starts, in the first frame. The run ends
    // when that offer is due: the player's fighter has fallen and its revive sequence fired.
    auto reviveDue = std::make_shared<bool>(false);
    bool watching = false;
    while (frames < maxFrames && !*reviveDue) {
        world.Frame(kFrameTime);
        ++frames;
        if (!watching && arena_) {
            watching = true;
            arena_->ReviveAction = [offer = std::move(arena_->ReviveAction), reviveDue] {
                *reviveDue = true;
                if (offer) offer();
            };
        }
    }
    summary_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    summary_.frames = frames;
    summary_.simulatedSeconds = static_cast<double>(frames) / kFrameRate;
    summary_.result = *reviveDue ? DeathMatchSummary::kLost : DeathMatchSummary::kTimeout;
    Collect(*arena_);
    return true;
}

void DeathMatchSession::Collect(const ArenaController& arena) {
    summary_.fightersSpawned = arena.playersSpawned;
    summary_.deaths = arena.killedPlayers;
    const Player* fighter = arena.Player.get();
    const PlayerInfo* info = fighter ? fighter->Info.get() : nullptr;
    if (!info) return;
    DeathMatchSummary::PlayerFigures& p = summary_.player;
    p.nick = info->nick;
    p.level = info->Level;
    p.xp = info->Xp;
    p.kills = info->Kills;
    p.coins = info->Coins;
    p.chests = info->Chests;
    p.damageDone = info->DamageDone;
    p.healed = info->Healed;
    p.runes = info->Runes;
    p.abilities = info->AbilitiesKeys();
}

ArenaController* DeathMatchSession::arena() const { return arena_.get(); }

}  // namespace vd
