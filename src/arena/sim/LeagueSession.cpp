#include "arena/sim/LeagueSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "arena/ArenaController.h"
#include "arena/ArenaMatch.h"
#include "arena/Autopilot.h"
#include "arena/BattleAnalytics.h"
#include "arena/BonusStageAutopilot.h"
#include "arena/GameController.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "arena/sim/FlowPilot.h"
#include "arena/sim/MatchTraceWriter.h"
#include "arena/sim/TracedAnalytics.h"
#include "arena/sim/TracedAudio.h"
#include "core/EnumHelper.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frontend/AudioSetup.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueSettings.h"
#include "progression/LeagueStatus.h"
#include "progression/Nicknames.h"
#include "progression/Preferences.h"
#include "progression/QuestManager.h"
#include "progression/RankManager.h"
#include "services/MaxIntegration.h"

namespace vd {
namespace {

constexpr const char* kLogCategory = "sim";
constexpr const char* kServicesObject = "SurvivingServices";

// Installs the tally (passing moments on to the trace writer) and, with a writer, the
// analytics wrapper that traces every event; takes both away at the end of the run.
class TallyScope {
public:
    TallyScope(FighterTally& tally, MatchTraceWriter* writer) : writer_(writer) {
        MatchTrace::Install(&tally);
        if (!writer_) return;
        previous_ = Services::SharedAnalytics();
        Services::SetAnalytics(std::make_shared<TracedAnalytics>(previous_, *writer_));
        previousAudio_ = Services::SharedAudio();
        Services::SetAudio(std::make_shared<TracedAudio>(previousAudio_, *writer_));
    }
    ~TallyScope() {
        MatchTrace::Install(nullptr);
        if (!writer_) return;
        Services::SetAnalytics(previous_);
        Services::SetAudio(previousAudio_);
    }
    TallyScope(const TallyScope&) = delete;
    TallyScope& operator=(const TallyScope&) = delete;

private:
    MatchTraceWriter* writer_;
    std::shared_ptr<Analytics> previous_;
    std::shared_ptr<AudioService> previousAudio_;
};

LeagueSummary::Position SavedPosition() {
    const LeagueManager& league = LeagueManager::Instance();
    return {league.ActiveLeague(), league.ZonePassed(), league.BestStage()};
}

std::set<std::string> CompletedQuests() {
    std::set<std::string> ids;
    for (const Quest& quest : QuestManager::Instance().GetActiveQuests()) {
        if (QuestManager::Completed(quest)) ids.insert(quest.id);
    }
    return ids;
}

GameController* FlowOf(const World& world) {
    GameObject* host = world.FindWithTag(GameController::kTag);
    return host ? host->GetComponent<GameController>() : nullptr;
}

// The arena scene being played and what the run knew of it when it began.
struct ArenaWatch {
    Ref<ArenaController> arena;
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
    const bool moved = playing != league || !campaign.CanStartZone(zone);
    if (moved) {
        campaign.SetActiveLeague(league);
        campaign.SetZonePassed(zone);
        campaign.SetBestStage(0);
    }
    ArenaController::mode = ArenaController::Mode::League;
    campaign.SetActiveZone(zone);
    campaign.PrepareForBattle();
    Preferences& prefs = Preferences::Instance();
    // the main menu names a player who has no name yet before any battle starts
    if (prefs.GetNick().empty()) prefs.SetNick(Nicknames::DefaultPlayerName());
    prefs.SetLeagueCount(prefs.GetLeagueCount() + 1);
    BattleAnalytics::ReportAndSend(BattleAnalytics::BattleStart());
    AudioSetup::MatchStarts();
    return moved;
}

void LeagueSession::RegisterScenes(World& world) const {
    ArenaMatch::Options options;
    if (config_.player == PlayerControl::Autopilot) {
        const Autopilot::Tuning tuning = Autopilot::Tuning::Load();
        World* w = &world;
        options.input = [tuning, w] {
            auto offerOpen = [w] {
                const GameController* flow = FlowOf(*w);
                return flow && flow->PendingPrompt() == GameController::Prompt::BonusOffer;
            };
            return std::make_shared<BonusStageAutopilot>(std::make_shared<Autopilot>(tuning), offerOpen);
        };
    } else {
        options.input = [] { return std::shared_ptr<PlayerInput>(); };
    }
    // every arena scene builds its arena and the match with its flow
    ArenaMatch::RegisterScenes(options);
    if (!SceneManager::Has(kMenuScene)) {
        // the simulator has no menu: the run is over once the flow heads back to it
        SceneManager::Register(kMenuScene, [](World& w) { w.Create(kMenuScene); });
    }
}

bool LeagueSession::Run(World& world, MatchTraceWriter* trace) {
    summary_ = LeagueSummary{};
    summary_.league = config_.league;
    summary_.zone = config_.zone;
    summary_.seed = config_.seed;
    summary_.ads = config_.ads;
    tally_ = std::make_unique<FighterTally>(trace);
    TallyScope scope(*tally_, trace);
    Time::Reset();

    // What the first scene of the game keeps alive: the advert controller and the league tuning.
    if (!MaxIntegration::Instance() || !LeagueSettings::Instance()) {
        GameObject* services = world.Create(kServicesObject);
        if (!MaxIntegration::Instance()) services->AddComponent<MaxIntegration>();
        if (!LeagueSettings::Instance()) services->AddComponent<LeagueSettings>();
    }
    AudioSetup::AddManagers(world);
    RegisterScenes(world);

    // The menu's start refreshes the quests before any battle.
    QuestManager::Instance().UpdateQuests();
    const std::set<std::string> questsBefore = CompletedQuests();
    summary_.before = SavedPosition();
    summary_.rankBefore = RankManager::Instance().Rank() + 1;
    campaignMoved_ = StartFromLeagueScreen(config_.league, config_.zone);

    const std::string first = LeagueManager::Instance().ActiveArena();
    if (!SceneManager::LoadNow(world, first) || !world.FindObjectOfType<ArenaController>()) {
        Log::Error(kLogCategory, "\"" + first + "\" holds no match to run");
        return false;
    }
    if (MaxIntegration* ads = MaxIntegration::Instance()) ads->AcceptConsentAutomatically();

    FlowPilot pilot;
    ArenaWatch watch;
    int loadsSeen = -1;
    auto finishArena = [this, &watch] {
        if (watch.scene.empty()) return;
        LeagueSummary::Arena a;
        a.scene = watch.scene;
        a.seconds = Time::timeAsDouble() - watch.startedAt;
        a.kills = watch.lastKills - watch.killsAtStart;
        a.revived = watch.revived;
        if (tally_->teleports > watch.teleportsAtStart) {
            a.result = LeagueSummary::kWon;  // on to the next arena over the bonus stage
        } else if (tally_->results.size() > watch.resultsAtStart) {
            a.result = tally_->results.back() ? LeagueSummary::kWon : LeagueSummary::kLost;
        } else {
            a.result = LeagueSummary::kTimeout;
        }
        summary_.arenas.push_back(a);
        watch = ArenaWatch{};
    };

    const auto maxFrames = static_cast<std::int64_t>(std::llround(config_.seconds * kFrameRate));
    constexpr float kFrameTime = 1.0f / static_cast<float>(kFrameRate);
    const auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    bool backAtMenu = false;
    while (frames < maxFrames) {
        if (SceneManager::LoadCount() != loadsSeen) {
            // a new scene: the previous arena is over, the next one (if any) starts now
            loadsSeen = SceneManager::LoadCount();
            finishArena();
            tally_->ForgetFighters();
            if (SceneManager::ActiveSceneName() == kMenuScene) {
                backAtMenu = true;
                break;
            }
            if (ArenaController* arena = world.FindObjectOfType<ArenaController>()) {
                watch.arena = arena;
                watch.scene = SceneManager::ActiveSceneName();
                watch.startedAt = Time::timeAsDouble();
                const Player* fighter = arena->Player.get();
                watch.killsAtStart = watch.lastKills = fighter && fighter->Info ? fighter->Info->Kills : 0;
                watch.teleportsAtStart = tally_->teleports;
                watch.resultsAtStart = tally_->results.size();
                if (config_.onArenaLoaded) config_.onArenaLoaded(*arena);
            }
        }
        world.Frame(kFrameTime);
        ++frames;
        if (const ArenaController* arena = watch.arena.get()) {
            if (const Player* fighter = arena->Player.get(); fighter && fighter->Info) watch.lastKills = fighter->Info->Kills;
            watch.revived = watch.revived || arena->Revived;
        }
        if (GameController* flow = FlowOf(world)) pilot.Act(*flow, Time::time());
    }
    finishArena();

    summary_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    summary_.frames = frames;
    summary_.simulatedSeconds = static_cast<double>(frames) / kFrameRate;
    if (!backAtMenu || tally_->results.empty()) {
        summary_.result = LeagueSummary::kTimeout;
    } else {
        summary_.result = tally_->results.back() ? LeagueSummary::kWon : LeagueSummary::kLost;
    }
    const bool anyWon = std::any_of(summary_.arenas.begin(), summary_.arenas.end(),
                                    [](const LeagueSummary::Arena& a) { return a.result == LeagueSummary::kWon; });
    summary_.status = anyWon ? EnumHelper::GetName(LeagueManager::Instance().LastStatus()) : std::string();
    summary_.after = SavedPosition();
    summary_.revived = tally_->revivesTaken;
    summary_.coinsPaid = tally_->coinsPaid;
    summary_.rankPointsPaid = tally_->xpPaid;
    summary_.rankAfter = RankManager::Instance().Rank() + 1;
    for (const std::string& id : CompletedQuests()) {
        if (!questsBefore.contains(id)) summary_.questsCompleted.push_back(id);
    }
    for (const FighterTally::Offer& o : tally_->vendorOffers) summary_.vendorOffers.push_back({o.type, o.outcome});
    summary_.deaths = tally_->deaths;
    if (const std::shared_ptr<PlayerInfo>& info = LeagueManager::Instance().GetPlayerInfo()) {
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
    return true;
}

}  // namespace vd
