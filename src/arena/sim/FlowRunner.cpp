/*
 * Sets up the services and scenes a match needs, then drives the world frame by frame and works
 * out what the run changed. The constructor installs the tally and takes the rank and quest
 * baselines, so it must run before the battle starts; LoadFirst then brings in the arena and Play
 * runs it. During Play the scene load count tells when one arena gives way to the next or to the
 * menu. The payout joins the tally's totals with the difference between the baselines and the
 * state at the end.
 */
#include "arena/sim/FlowRunner.h"

#include <chrono>
#include <cmath>

#include "arena/ArenaController.h"
#include "arena/ArenaMatch.h"
#include "arena/Autopilot.h"
#include "arena/BonusStageAutopilot.h"
#include "arena/GameController.h"
#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "arena/sim/FighterTally.h"
#include "arena/sim/FlowPilot.h"
#include "arena/sim/TracedAnalytics.h"
#include "arena/sim/TracedAudio.h"
#include "core/Log.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frontend/AudioSetup.h"
#include "progression/GameSettings.h"
#include "progression/LeagueSettings.h"
#include "progression/QuestManager.h"
#include "progression/RankManager.h"
#include "services/MaxIntegration.h"

namespace vd {
namespace {

constexpr const char* kFlowRunnerLog = "sim";
constexpr const char* kServicesObject = "SurvivingServices";
constexpr const char* kSettingsObject = "GameSettings";

// Null when no object carries the tag or the tagged one has no controller. Callers look it up anew
// each time because a scene load can replace the flow.
GameController* FlowOf(const World& world) {
    GameObject* host = world.FindWithTag(GameController::kTag);
    return host ? host->GetComponent<GameController>() : nullptr;
}

// Ranks are stored from 0 and reported from 1, so a stored rank of 0 shows as 1.
std::int32_t ShownRank() { return SaturatingAdd(RankManager::Instance().Rank(), 1); }

}  // namespace

// The tally is installed by address and the world is kept by reference, so both must outlive the
// runner.
FlowRunner::FlowRunner(World& world, PlayerControl control, FighterTally& tally, MatchTraceWriter* trace,
                       const std::string& skill)
    : world_(world), tally_(tally), trace_(trace), answerPrompts_(control != PlayerControl::Human) {
    MatchTrace::Install(&tally_);
    if (trace_) {
        // The current services are kept so the destructor can put them back. The swap comes before
        // the set-up below, so events and sounds sent through Services from there on already meet
        // the wrappers.
        untracedAnalytics_ = Services::SharedAnalytics();
        Services::SetAnalytics(std::make_shared<TracedAnalytics>(untracedAnalytics_, *trace_));
        untracedAudio_ = Services::SharedAudio();
        Services::SetAudio(std::make_shared<TracedAudio>(untracedAudio_, *trace_));
    }
    Time::Reset();

    // What the first scene of the game keeps alive: the advert controller and the league tuning.
    if (!MaxIntegration::Instance() || !LeagueSettings::Instance()) {
        // Only the missing component is added, so one that is already alive is not doubled.
        GameObject* services = world_.Create(kServicesObject);
        if (!MaxIntegration::Instance()) services->AddComponent<MaxIntegration>();
        if (!LeagueSettings::Instance()) services->AddComponent<LeagueSettings>();
    }
    // The menu's music and sounds play before the first arena, with the saved switches applied
    // as the first scene applies them.
    AudioSetup::AddManagers(world_);
    if (!GameSettings::Instance()) world_.Create(kSettingsObject)->AddComponent<GameSettings>();
    // the player of a simulated run accepts the first launch's advert consent
    if (MaxIntegration* ads = MaxIntegration::Instance()) ads->AcceptConsentAutomatically();
    RegisterScenes(control, skill);

    // The menu's start refreshes the quests before any battle.
    QuestManager::Instance().UpdateQuests();
    // Both baselines are read after the refresh, so a quest already complete at this point is not
    // credited to the run.
    questsBefore_ = CompletedQuests();
    rankBefore_ = ShownRank();
}

// Without a trace writer the services were never swapped, and restoring the empty pointers would
// remove the real ones.
FlowRunner::~FlowRunner() {
    MatchTrace::Install(nullptr);
    if (!trace_) return;
    Services::SetAnalytics(untracedAnalytics_);
    Services::SetAudio(untracedAudio_);
}

void FlowRunner::RegisterScenes(PlayerControl control, const std::string& skill) {
    ArenaMatch::Options options;
    if (control == PlayerControl::Autopilot) {
        const Autopilot::Tuning tuning = Autopilot::Tuning::Load(skill);
        World* w = &world_;
        // The factory is handed to the scene registration and can run after this method has
        // returned, so it holds its own copy of the tuning and a plain world pointer instead of
        // the runner. Each call builds a new autopilot, so no state carries over between sources.
        options.input = [tuning, w] {
            auto offerOpen = [w] {
                const GameController* flow = FlowOf(*w);
                return flow && flow->PendingPrompt() == GameController::Prompt::BonusOffer;
            };
            return std::make_shared<BonusStageAutopilot>(std::make_shared<Autopilot>(tuning), offerOpen);
        };
    } else if (control == PlayerControl::Idle) {
        // A factory that returns no input is different from an unset one, which is the human case.
        options.input = [] { return std::shared_ptr<PlayerInput>(); };
    }  // Human: the match's default source, the joystick and buttons
    // every arena scene builds its arena and the match with its flow
    ArenaMatch::RegisterScenes(options);
    if (!SceneManager::Has(kMenuScene)) {
        // the simulator has no menu: the run is over once the flow heads back to it
        SceneManager::Register(kMenuScene, [](World& w) { w.Create(kMenuScene); });
    }
}

// Play compares two of these snapshots: with {a} before and {a, b} after, b is reported as
// completed.
std::set<std::string> FlowRunner::CompletedQuests() const {
    std::set<std::string> ids;
    for (const Quest& quest : QuestManager::Instance().GetActiveQuests()) {
        if (QuestManager::Completed(quest)) ids.insert(quest.id);
    }
    return ids;
}

// A scene that loads but has no arena controller is refused as well, since Play would have no
// match to follow.
bool FlowRunner::LoadFirst(const std::string& scene) {
    if (!SceneManager::LoadNow(world_, scene) || !world_.FindObjectOfType<ArenaController>()) {
        Log::Error(kFlowRunnerLog, "\"" + scene + "\" holds no match to run");
        return false;
    }
    return true;
}

// Expects the first arena to be loaded already. The totals it reports are those of the tally's
// whole life, so each run needs a fresh tally.
FlowRunner::Outcome FlowRunner::Play(double seconds, const Watch& watch, const FrameStep& step) {
    Outcome outcome;
    FlowPilot pilot;
    Ref<ArenaController> arena;  // the arena scene being played
    bool inArena = false;
    // Differs from the load count on the first pass, so the arena loaded before Play is announced
    // like any later one.
    int loadsSeen = -1;
    // Clearing inArena makes a second call harmless: the one after the loop does nothing if the
    // menu has already ended the arena.
    auto endArena = [&] {
        if (inArena && watch.arenaEnded) watch.arenaEnded();
        inArena = false;
        arena.reset();
    };

    // The cap is rounded to whole frames: 300 s gives 18000 and 0.5 s gives 30. A cap that rounds
    // to 0 skips the loop, so no watch callback runs.
    const auto maxFrames = static_cast<std::int64_t>(std::llround(seconds * kFrameRate));
    constexpr float kFrameTime = 1.0f / static_cast<float>(kFrameRate);
    const auto start = std::chrono::steady_clock::now();
    while (outcome.frames < maxFrames) {
        // Counting loads instead of comparing names also catches the same arena being loaded
        // again.
        if (SceneManager::LoadCount() != loadsSeen) {
            // a new scene: the previous arena is over, the next one (if any) starts now
            loadsSeen = SceneManager::LoadCount();
            // Runs before the next arena is announced, so the caller sees arenaEnded for the old
            // one before arenaStarted for the new one.
            endArena();
            if (SceneManager::ActiveSceneName() == kMenuScene) {
                outcome.backAtMenu = true;
                break;
            }
            if (ArenaController* next = world_.FindObjectOfType<ArenaController>()) {
                arena = next;
                inArena = true;
                if (watch.arenaStarted) watch.arenaStarted(SceneManager::ActiveSceneName(), *next);
            }
        }
        if (step) {
            // A step that says stop leaves before the count goes up, so its frame is not part of
            // the simulated time.
            if (!step(world_, kFrameTime)) {
                outcome.stopped = true;
                break;
            }
        } else {
            world_.Frame(kFrameTime);
        }
        ++outcome.frames;
        if (const ArenaController* match = arena.get()) {
            // Keeping the shared record lets the player's figures outlive the fighter and its
            // scene.
            if (const Player* fighter = match->Player.get(); fighter && fighter->Info) outcome.player = fighter->Info;
            if (watch.frame) watch.frame(*match);
        }
        // The pilot acts after the frame, on the prompts that frame left open, and also in scenes
        // without an arena controller.
        if (GameController* flow = FlowOf(world_); flow && answerPrompts_) pilot.Act(*flow, Time::time());
    }
    endArena();

    outcome.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Taken from the frame count and not from a clock, so 90 frames are 1.5 s however long they
    // took to compute.
    outcome.simulatedSeconds = static_cast<double>(outcome.frames) / kFrameRate;
    RunPayout& p = outcome.payout;
    p.revived = tally_.revivesTaken;
    p.coinsPaid = tally_.coinsPaid;
    p.rankPointsPaid = tally_.xpPaid;
    p.rankBefore = rankBefore_;
    p.rankAfter = ShownRank();
    for (const std::string& id : CompletedQuests()) {
        if (!questsBefore_.contains(id)) p.questsCompleted.push_back(id);
    }
    return outcome;
}

}  // namespace vd
