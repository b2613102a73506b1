// A real league arena ("Arena_1_1" of the first league) with the match flow: the safe zone
// starts once every fighter has been placed and shrinks, the border turns bots back, the zone
// kills without a killer, and a won arena leads over the bonus stage (stage indicator, both
// vendors' advert offers, the portal) into the zone's next arena with the fighter record.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "arena/ArenaController.h"
#include "arena/ArenaMatch.h"
#include "arena/BonusIsland.h"
#include "arena/BotController.h"
#include "arena/GameController.h"
#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "arena/PlayerInput.h"
#include "arena/Portal.h"
#include "arena/Zoning.h"
#include "arena/ZoningBotController.h"
#include "combat/BonusAdsOfferController.h"
#include "combat/SessionUpgrades.h"
#include "combat/StageIndicator.h"
#include "combat/Vendor.h"
#include "core/Random.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "platform/providers/LocalAdvertising.h"
#include "progression/LeagueManager.h"
#include "progression/Preferences.h"
#include "progression/SaveFixture.h"
#include "services/MaxIntegration.h"

namespace vd::testing {
namespace {

// Plays a real league arena frame by frame, from loading to the arrival in the next one. SetUp
// prepares the shared services, installs the trace and loads the scene; the tests then advance
// time with Run and RunUntil, kill bots to hurry the match along and warp the fighter to where it
// is needed. Results are read from the live objects and from the recorder, which collects what the
// match reports. The object pointers belong to the loaded scene, so Find has to be called again
// after a scene change.
constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int32_t kToughHealth = 1'000'000;  // no bot wears the player's fighter down
constexpr const char* kFirstArena = "Arena_1_1";
constexpr const char* kSecondArena = "Arena_1_2";

// Turns the match's reports into counters and lists that can be polled between frames. The killer
// pointers are only for comparison: bodies are pooled, so one may later stand for a different
// fighter.
class ZoneRecorder final : public MatchTrace {
public:
    int activations = 0;
    int teleports = 0;
    int portals = 0;
    std::vector<const Player*> killers;  // of every death, null for the zone
    std::vector<std::string> offers;     // "<type> <outcome>"
    void ZoneActivate(float) override { ++activations; }
    void Teleport(const Player&, const glm::vec3&) override { ++teleports; }
    void Portal(const Player&) override { ++portals; }
    void Kill(const Player* killer, const Player&) override { killers.push_back(killer); }
    void VendorOffer(std::string_view type, std::string_view outcome) override {
        offers.push_back(std::string(type) + " " + std::string(outcome));
    }
};

class BonusStageFlowTest : public testing_support::SaveFixture {
protected:
    // Constant, so that what the base fixture derives from it does not vary between runs.
    std::uint64_t Seed() const override { return 2024; }
    void SetUp() override {
        SaveFixture::SetUp();
        SceneManager::ResetForTests();
        // Static state that outlives the fixture; TearDown sets it back to DeathMatch for later
        // tests.
        ArenaController::mode = ArenaController::Mode::League;
        Preferences::Instance().SetFirstLaunch(false);
        Services::SetAdvertising(std::make_shared<LocalAdvertising>(LocalAdvertising::Outcome::Fill));
        // Installed before the arena loads, so that reports from the start of the match are
        // counted as well.
        MatchTrace::Install(&trace);
        world = std::make_unique<World>();
        world->Create("Ads")->AddComponent<MaxIntegration>();
        LeagueManager& league = LeagueManager::Instance();
        league.SetActiveZone(0);
        league.PrepareForBattle();
        ArenaMatch::Options options;
        options.input = [] { return std::shared_ptr<PlayerInput>(); };  // the test moves the fighter
        // Has to follow ResetForTests, which clears the registry, and come before LoadNow, which
        // looks the arena up by name.
        ArenaMatch::RegisterScenes(options);
        ASSERT_TRUE(SceneManager::LoadNow(*world, kFirstArena));
        Find();
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // these four pointers without checking them.
        ASSERT_NE(arena, nullptr);
        ASSERT_NE(zone, nullptr);
        ASSERT_NE(island, nullptr);
        ASSERT_NE(flow, nullptr);
        PlayerInfo& info = *arena->Player->Info;
        // Maximum and current health are raised together, so the fighter starts at full health.
        info.Health = kToughHealth;
        info.CurrentHealth = static_cast<float>(kToughHealth);
    }
    void TearDown() override {
        // The trace is a member of this fixture, so it is uninstalled first; nothing reported
        // while the world is torn down can reach it.
        MatchTrace::Install(nullptr);
        world.reset();
        SceneManager::ResetForTests();
        ArenaController::mode = ArenaController::Mode::DeathMatch;
        SaveFixture::TearDown();
    }

    // Leaves null for whatever is missing instead of failing; callers assert on what they need.
    void Find() {
        arena = world->FindObjectOfType<ArenaController>();
        zone = arena ? arena->Zoning() : nullptr;
        island = arena ? arena->BonusIsland() : nullptr;
        flow = world->FindObjectOfType<GameController>();
    }
    Player& Fighter() const { return *arena->Player; }

    void Run(float seconds) {
        // Rounded to the nearest frame, so that a quotient just under a whole number doesn't lose
        // one: 0.1 s gives 6 frames and 3 s gives 180. Less than half a frame runs nothing.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    }
    // Checks the condition, calls each, then runs one frame, so a condition that already holds
    // costs no time. The limit is in simulated seconds, and the closing check catches a condition
    // met by the very last frame.
    bool RunUntil(const std::function<bool()>& done, float limit, const std::function<void()>& each = {}) {
        for (float t = 0.0f; t < limit; t += kFrame) {
            if (done()) return true;
            if (each) each();
            world->Frame(kFrame);
        }
        return done();
    }
    std::vector<Player*> Bots() const {
        std::vector<Player*> bots;
        for (const Ref<Player>& p : arena->Players) {
            // The player's fighter is in the same list but has no BotController, which is what
            // keeps it out. Empty references and the dead are skipped.
            if (p && !p->IsDead && p->GetComponent<BotController>()) bots.push_back(p.get());
        }
        return bots;
    }
    void KillBots() {
        // Bots() returns a separate vector, so deaths can change the arena's own list without
        // disturbing this loop. The null killer means nobody is credited.
        for (Player* bot : Bots()) bot->Die(nullptr);
    }
    // Every fighter of the arena placed: bots fall as soon as they come, so the pool has room.
    bool PlaceEveryone() {
        // Kills before every frame, so a bot may or may not be alive when this returns. Tests that
        // need one wait for it afterwards.
        return RunUntil([this] { return arena->ActiveZoning; }, 120.0f, [this] { KillBots(); });
    }
    void StepTo(const glm::vec3& p) {
        // The warp skips the walk; the six frames that follow give the triggers time to notice the
        // arrival.
        Fighter().Agent->Warp(p);
        Run(0.1f);
    }
    // Null when neither offer is showing; the perk offer is looked at first.
    BonusAdsOfferController* OpenOffer() const {
        for (const Ref<BonusAdsOfferController>& o : {flow->bonusAdsOfferPerk, flow->bonusAdsOfferHeal}) {
            if (o && o->IsShown()) return o.get();
        }
        return nullptr;
    }
    glm::vec3 VendorPosition(Vendor::VendorType type) const {
        for (const Vendor* v : island->gameObject().GetComponentsInChildren<Vendor>()) {
            if (v->type == type) return v->transform().position();
        }
        // Records a failure without stopping, so the caller carries on with the origin as the
        // position.
        ADD_FAILURE() << "no vendor of that type";
        return glm::vec3(0.0f);
    }

    ZoneRecorder trace;
    std::unique_ptr<World> world;
    ArenaController* arena = nullptr;
    Zoning* zone = nullptr;
    BonusIsland* island = nullptr;
    GameController* flow = nullptr;
};

TEST_F(BonusStageFlowTest, TheZoneStartsOnceEveryFighterIsPlacedAndTheBorderTurnsBotsBack) {
    Run(3.0f);
    EXPECT_FALSE(zone->isActive) << "fighters are still to come";
    EXPECT_FLOAT_EQ(zone->scale, 1.0f);
    ASSERT_TRUE(PlaceEveryone());
    EXPECT_EQ(arena->playersSpawned, arena->arenaSetting.players);
    EXPECT_TRUE(zone->isActive);
    EXPECT_EQ(trace.activations, 1);
    // bodies came back from the pool many times over; each still carries one border sensor
    ASSERT_GT(arena->playersSpawned, arena->playersLimit);
    // Exactly one sensor is demanded, so both a lost sensor and one added again on reuse would
    // fail. The check above makes sure that some bodies really were reused.
    for (const Ref<Player>& body : arena->playersPool) {
        EXPECT_EQ(body->gameObject().GetComponentsInChildren<ZoningBotController>(true).size(), 1u);
    }
    for (Player* bot : Bots()) EXPECT_EQ(bot->gameObject().GetComponentsInChildren<ZoningBotController>(true).size(), 1u);

    // shrink to half size, then stand a bot at the border: its sensor sends it back inwards
    ASSERT_TRUE(RunUntil([this] { return zone->scale <= 0.5f; }, 30.0f));
    ASSERT_TRUE(RunUntil([this] { return !Bots().empty(); }, 5.0f));
    Player* bot = Bots().front();
    auto* behaviour = bot->GetComponent<BotController>();
    // The half width of the safe collider is the zone's radius at this moment. It is read after
    // the shrinking, since it changes with the scale.
    const float radius = zone->SafeCollider()->bounds().extents.x;
    bot->Agent->Warp(glm::vec3(0.0f, 0.0f, -radius));
    bool touched = false;
    // Waits for the flag to rise and then fall. The touch has to be remembered separately, because
    // a lowered flag alone would also match a bot that never met the border.
    ASSERT_TRUE(RunUntil([&] { return touched && !behaviour->isNearVoidZone; }, 1.0f,
                         [&] { touched = touched || behaviour->isNearVoidZone; }))
        << "the sensor reports and the next decision takes the report";
    EXPECT_EQ(behaviour->destination, behaviour->dispersionVector) << "it heads for the middle";
}

TEST_F(BonusStageFlowTest, OutsideTheZoneAFighterWearsDownAndFallsWithoutAKiller) {
    ASSERT_TRUE(PlaceEveryone());
    ASSERT_TRUE(RunUntil([this] { return zone->scale <= 0.5f; }, 30.0f));
    ASSERT_TRUE(RunUntil([this] { return !Bots().empty(); }, 5.0f));
    Player* bot = Bots().front();
    const float radius = zone->SafeCollider()->bounds().extents.x;
    bot->GetComponent<BotController>()->enabled = false;  // it stays where it is put
    bot->Agent->Warp(glm::vec3(0.0f, 0.0f, -(radius + 4.0f)));
    // Little enough for the zone to finish the bot within the limit below.
    bot->Info->CurrentHealth = 3.0f;
    // Many bots have already been killed to get here, so the count is compared with its present
    // value.
    const std::int32_t fallen = arena->killedPlayers;
    // Earlier deaths from KillBots had no killer either and would be mistaken for the zone's.
    trace.killers.clear();
    ASSERT_TRUE(RunUntil([bot] { return bot->IsDead; }, 5.0f)) << "zone damage every half second";
    ASSERT_EQ(trace.killers.size(), 1u);
    EXPECT_EQ(trace.killers.front(), nullptr);
    EXPECT_EQ(arena->killedPlayers, fallen + 1);
    EXPECT_EQ(Fighter().Info->Kills, 0) << "a zone death is nobody's kill";
}

TEST_F(BonusStageFlowTest, AWinnerWhoWasBleedingStopsBleedingAndStillReachesTheBonusStage) {
    ASSERT_TRUE(PlaceEveryone());
    ASSERT_TRUE(RunUntil([this] { return !Bots().empty(); }, 5.0f));
    // the last bot's parting blow leaves the player bleeding more than it has left
    PlayerInfo& info = *Fighter().Info;
    // Undoes the toughening from SetUp; against a million health, a bleed of 6000 would prove
    // nothing.
    info.Health = 1000;
    info.CurrentHealth = 100.0f;
    // Must come before KillBots, while there is still a living bot to name as the source.
    Fighter().Bleed(Bots().front(), 6000);
    Fighter().lastDot = Time::time();
    KillBots();
    ASSERT_TRUE(RunUntil([this] { return Fighter().IsDancig; }, 1.0f));
    EXPECT_EQ(Fighter().dotAmount, 0) << "dancing ends the bleeding";
    Run(ArenaController::kCompletionDelay + 0.2f);
    EXPECT_FALSE(Fighter().IsDead);
    // Still the exact value set above, so the bleeding took nothing during the dance or the move.
    EXPECT_FLOAT_EQ(info.CurrentHealth, 100.0f);
    EXPECT_EQ(trace.teleports, 1);
    EXPECT_TRUE(flow->stageIndicator->IsShown());
}

TEST_F(BonusStageFlowTest, AWonArenaLeadsOverTheBonusStageAndItsOffersThroughThePortal) {
    ASSERT_TRUE(PlaceEveryone());
    // Lets the zone shrink for a while with the bots left alone, so the frozen scale below is
    // measurably under 1.
    Run(4.0f);
    ASSERT_TRUE(RunUntil([this] { return Fighter().IsDancig; }, 30.0f, [this] { KillBots(); }));
    // the round is over: the zone stops where it is and the fighter dances
    EXPECT_FALSE(zone->isActive);
    // Kept to be compared again after the move, which shows that the scale did not change in
    // between.
    const float frozen = zone->scale;
    EXPECT_LT(frozen, 1.0f);
    // The index counts from zero and has moved on at the win, well before the portal is used.
    EXPECT_EQ(LeagueManager::Instance().ActiveArenaIndex(), 1);

    Run(ArenaController::kCompletionDelay - 0.2f);
    EXPECT_EQ(trace.teleports, 0) << "two seconds pass before the move";
    // With the two-second delay, 1.8 s have passed without a move, so the teleport must come
    // between 1.8 and 2.3 s after the win.
    ASSERT_TRUE(RunUntil([this] { return trace.teleports == 1; }, 0.5f));
    EXPECT_FALSE(zone->gameObject().activeSelf()) << "the zone is hidden";
    EXPECT_FLOAT_EQ(zone->scale, frozen);
    EXPECT_TRUE(island->playerLanded);
    EXPECT_LT(glm::distance(Fighter().transform().position(), island->Spawn()), 0.5f);
    ASSERT_NE(flow->stageIndicator, nullptr);
    EXPECT_TRUE(flow->stageIndicator->IsShown());
    ASSERT_TRUE(RunUntil([this] { return !Fighter().IsDancig; }, StageIndicator::kShowTime + 0.5f));
    EXPECT_FALSE(flow->stageIndicator->IsShown());
    EXPECT_TRUE(Fighter().isUnbreakable) << "the bonus stage is safe ground";

    // the perk vendor: a watched advert gives one more perk choice, once
    PlayerInfo& info = *Fighter().Info;
    // Taken before the advert, because the reward is checked as one more than this.
    const std::int32_t upgrades = info.AvailableUpgrades;
    StepTo(VendorPosition(Vendor::VendorType::Perk));
    BonusAdsOfferController* offer = OpenOffer();
    ASSERT_EQ(offer, flow->bonusAdsOfferPerk.get());
    ASSERT_TRUE(flow->Press("watch"));
    // Leaves three seconds beyond the advert's own length for the offer to close.
    ASSERT_TRUE(RunUntil([&] { return !offer->IsShown(); }, LocalAdvertising::kAdvertSeconds + 3.0f));
    EXPECT_EQ(info.AvailableUpgrades, upgrades + 1);
    ASSERT_NE(flow->sessionUpgrades, nullptr);
    EXPECT_TRUE(flow->sessionUpgrades->shown);
    EXPECT_TRUE(flow->sessionUpgrades->abilities.empty()) << "a perk-only choice";
    // Takes the first card to settle the choice before the fighter walks on.
    flow->sessionUpgrades->Submit(0);
    // Leaving and coming back makes a new visit; staying put would bring no offer whether or not
    // it had been used.
    StepTo(island->Spawn());
    StepTo(VendorPosition(Vendor::VendorType::Perk));
    EXPECT_EQ(OpenOffer(), nullptr) << "a used offer does not come back";

    // the heal vendor: declining keeps the offer, a watched advert heals to full
    info.CurrentHealth = static_cast<float>(info.Health) / 2.0f;
    StepTo(island->Spawn());
    StepTo(VendorPosition(Vendor::VendorType::Heal));
    offer = OpenOffer();
    ASSERT_EQ(offer, flow->bonusAdsOfferHeal.get());
    ASSERT_TRUE(flow->Press("decline"));
    EXPECT_FALSE(offer->IsShown());
    EXPECT_FLOAT_EQ(info.CurrentHealth, static_cast<float>(info.Health) / 2.0f);
    StepTo(island->Spawn());
    StepTo(VendorPosition(Vendor::VendorType::Heal));
    ASSERT_EQ(OpenOffer(), offer) << "declined, it is offered again";
    ASSERT_TRUE(flow->Press("watch"));
    ASSERT_TRUE(RunUntil([&] { return !offer->IsShown(); }, LocalAdvertising::kAdvertSeconds + 3.0f));
    EXPECT_FLOAT_EQ(info.CurrentHealth, static_cast<float>(info.Health));
    // The complete list in order, so the second visit to the perk vendor is also shown to have
    // reported nothing.
    EXPECT_EQ(trace.offers, (std::vector<std::string>{"perk watched", "heal declined", "heal watched"}));

    // the portal: the zone's next arena, with the same fighter record
    const std::shared_ptr<PlayerInfo> carried = LeagueManager::Instance().GetPlayerInfo();
    ASSERT_EQ(carried.get(), &info);
    const Portal* portal = island->gameObject().GetComponentInChildren<Portal>();
    ASSERT_NE(portal, nullptr);
    StepTo(island->Spawn());
    StepTo(portal->transform().position());
    EXPECT_EQ(trace.portals, 1);
    ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveSceneName() == kSecondArena; }, 10.0f));
    Run(kFrame);
    // The previous arena's objects went with its scene, so the pointers are looked up afresh
    // before use.
    Find();
    ASSERT_NE(arena, nullptr);
    // Compares the pointers, so an equal copy would fail: it has to be the very same record.
    EXPECT_EQ(arena->Player->Info, carried) << "level, experience and upgrades carry over";
    EXPECT_FALSE(arena->Zoning()->isActive);
    EXPECT_FLOAT_EQ(arena->Zoning()->scale, 1.0f) << "a fresh zone in the new arena";
}

}  // namespace
}  // namespace vd::testing
