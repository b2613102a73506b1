// A real death match as a whole: a seed replays it exactly, a fallen player is offered the
// revive and the result screen pays the match out (or the time cap ends it), runes appear at
// their spots every fifteen seconds, and a bot never walks in where the camera can see.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "DeathMatchFixture.h"
#include "arena/ArenaController.h"
#include "arena/ArenaMatch.h"
#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "arena/layout/ArenaCameraView.h"
#include "arena/layout/ArenaScene.h"
#include "arena/layout/RuneSpot.h"
#include "arena/sim/FlowPilot.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "progression/CurrencyManager.h"
#include "progression/QuestManager.h"
#include "progression/RankManager.h"

namespace vd::testing {
namespace {

using DeathMatchRun = DeathMatchFixture;
constexpr double kFrame = 1.0 / DeathMatchSession::kFrameRate;

TEST_F(DeathMatchRun, TheSameSeedReplaysTheSameMatch) {
    auto play = [this](std::uint64_t seed) {
        Managers::ResetAll();
        Services::Reset();
        World world;
        return Play(world, "Arena_3_2", seed, 30.0, Control::Autopilot, Tough());
    };
    const Run first = play(42);
    const Run again = play(42);
    const Run other = play(43);
    EXPECT_EQ(first.trace, again.trace);
    Json a = first.summary.ToJson();
    Json b = again.summary.ToJson();
    a.erase("wall_seconds");
    b.erase("wall_seconds");
    EXPECT_EQ(a, b);
    EXPECT_NE(first.trace, other.trace);
    EXPECT_GT(first.events.size(), 50u);
}

TEST_F(DeathMatchRun, AFallenPlayerIsOfferedTheReviveAndTheResultScreenPaysTheMatchOut) {
    struct Case {
        LocalAdvertising::Outcome ads;
        bool revived;  // the revive advert paid
        bool doubled;  // the double-reward advert paid
    };
    const Case cases[] = {
        {LocalAdvertising::Outcome::Fail, false, false},
        {LocalAdvertising::Outcome::NoFill, false, false},
        {LocalAdvertising::Outcome::Fill, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LocalAdvertising::OutcomeName(c.ads)));
        Managers::ResetAll();
        Services::Reset();
        SceneManager::ResetForTests();
        const std::int32_t coinsBefore = CurrencyManager::Instance().Coins();
        Options options;
        options.fragilePlayer = true;
        options.ads = c.ads;
        // a record with kills and coins already, so the payout shows (an idle fighter adds none)
        constexpr std::int32_t kKills = 9;
        constexpr std::int32_t kCoins = 175;
        options.player = [](PlayerInfo& info) {
            info.Kills = kKills;
            info.Coins = kCoins;
        };
        World world;
        const Run run = Play(world, "Arena_2_1", 8, 300.0, Control::Idle, options);
        const DeathMatchSummary& s = run.summary;
        ASSERT_EQ(s.result, DeathMatchSummary::kLost) << s.ToText();

        // the first fall brings the revive offer two seconds later; a second fall ends the match
        const std::string player = run.PlayerNick();
        std::vector<double> falls;
        for (const Json& e : run.Of("kill")) {
            if (e.at("victim") == player) falls.push_back(e.at("t"));
        }
        ASSERT_EQ(falls.size(), c.revived ? 2u : 1u);
        const std::vector<Json> revives = run.Of("revive");
        ASSERT_EQ(revives.size(), 1u) << "one revive per arena";
        EXPECT_EQ(revives[0].at("accepted"), c.revived);
        if (c.ads == LocalAdvertising::Outcome::Fail) {
            // the failed advert is declined as soon as the pilot sees it fail
            const double offered = falls[0] + ArenaController::kCompletionDelay + FlowPilot::kLookSeconds;
            EXPECT_GE(revives[0].at("t").get<double>(), offered - kFrame);
            EXPECT_LE(revives[0].at("t").get<double>(), offered + 4 * kFrame);
        }

        // one result screen, a loss, paid into the balance; the run then goes home
        const std::vector<Json> results = run.Of("result");
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].at("win"), false);
        EXPECT_GT(results[0].at("t").get<double>(), falls.back());
        EXPECT_EQ(results[0].at("coins"), s.player.coins);
        EXPECT_EQ(results[0].at("xp"), s.player.kills * RankManager::KillXp);
        EXPECT_EQ(run.Of("extra_reward").size(), c.doubled ? 1u : 0u);
        const int share = c.doubled ? 2 : 1;
        EXPECT_EQ(s.payout.coinsPaid, share * s.player.coins);
        EXPECT_EQ(s.payout.rankPointsPaid, share * s.player.kills * RankManager::KillXp);
        EXPECT_EQ(s.payout.revived, c.revived ? 1 : 0);
        EXPECT_EQ(s.player.coins, kCoins);
        EXPECT_EQ(s.payout.rankBefore, 1);
        EXPECT_EQ(s.payout.rankAfter, c.doubled ? 3 : 2) << "135 rank points a share: 100 reach rank 2, 150 more rank 3";
        EXPECT_EQ(s.payout.rankAfter, RankManager::Instance().Rank() + 1);
        EXPECT_EQ(CurrencyManager::Instance().Coins() - coinsBefore, s.payout.coinsPaid);
        EXPECT_EQ(QuestManager::Instance().GetQuestStats().deathMatchPlayed, 1);
        const std::vector<Json> loads = run.Of("scene_load");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].at("name"), "MenuScreen");
        EXPECT_EQ(s.frames, std::llround(s.simulatedSeconds * DeathMatchSession::kFrameRate));
        EXPECT_EQ(s.deaths, static_cast<int>(run.Of("kill").size()));
        EXPECT_EQ(session->arena(), nullptr) << "the arena scene is gone";
    }
}

TEST_F(DeathMatchRun, TheTimeCapEndsAMatchTheFighterSurvives) {
    World world;
    const Run run = Play(world, "Arena_1_1", 2, 3.0, Control::Idle);
    EXPECT_EQ(run.summary.result, "timeout");
    EXPECT_EQ(run.summary.frames, 3 * DeathMatchSession::kFrameRate);
    EXPECT_DOUBLE_EQ(run.summary.simulatedSeconds, 3.0);
}

TEST_F(DeathMatchRun, RunesAppearAtTheirSpotsEveryFifteenSeconds) {
    World world;
    const Run run = Play(world, "Arena_1_2", 1, 70.0, Control::Autopilot, Tough());
    const ArenaScene* scene = ArenaScene::Find(world);
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->runeSpots.empty());
    for (const Ref<RuneSpot>& spot : scene->runeSpots) {
        ASSERT_TRUE(spot && spot->runePosition);
        const glm::vec3 at = spot->runePosition->transform().position();
        std::vector<double> times;
        for (const Json& e : run.Of("rune_spawn")) {
            const std::vector<double> p = e.at("position");
            if (std::hypot(p[0] - at.x, p[2] - at.z) < 0.01) times.push_back(e.at("t"));
        }
        SCOPED_TRACE(spot->gameObject().name);
        ASSERT_GE(times.size(), 4u);
        // each wait is counted from the frame the last rune appeared in, so it may run a frame long
        constexpr double kFirstRune = 5.0;
        constexpr double kInterval = 15.0;
        constexpr double kRounding = 1e-3;  // the trace writes times to the millisecond
        EXPECT_GE(times[0], kFirstRune - kRounding);
        EXPECT_LE(times[0], kFirstRune + kFrame + kRounding);
        for (size_t k = 1; k < times.size(); ++k) {
            EXPECT_GE(times[k] - times[k - 1], kInterval - kRounding) << "rune " << k;
            EXPECT_LE(times[k] - times[k - 1], kInterval + kFrame + kRounding) << "rune " << k;
        }
    }
}

// Notes where the main camera stood at every placement.
class CameraAtSpawns final : public MatchTrace {
public:
    struct Placement {
        glm::vec3 camera{0.0f};
        glm::vec3 point{0.0f};
        int index = 0;
        bool initial = false;
    };
    void Spawn(const Player& fighter, int spawnIndex, std::string_view, std::int32_t, std::string_view,
               std::int32_t) override {
        const Camera* camera = Camera::main();
        if (!camera) return;
        placements.push_back({camera->transform().position(), fighter.transform().position(), spawnIndex,
                              Time::frameCount() == 0});
    }
    std::vector<Placement> placements;
};

TEST_F(DeathMatchRun, ABotNeverAppearsWhereTheCameraSees) {
    // The player's fighter stands still and takes no harm, so bots keep falling and coming back
    // for a minute around a camera that sees the same spawn points all along.
    Random::SeedAll(9);
    DeathMatchSession::StartFromMenu();
    ArenaMatch::Options options;
    options.input = [] { return std::shared_ptr<PlayerInput>(); };
    ArenaMatch::RegisterScenes(options);
    CameraAtSpawns seen;
    MatchTrace::Install(&seen);
    World world;
    ASSERT_TRUE(SceneManager::LoadNow(world, "Arena_1_3"));
    ArenaController* arena = world.FindObjectOfType<ArenaController>();
    ASSERT_TRUE(arena && arena->Player);
    arena->Player->isUnbreakable = true;
    constexpr int kMinute = 60 * DeathMatchSession::kFrameRate;
    for (int frame = 0; frame < kMinute; ++frame) {
        arena->Player->isUnbreakable = true;
        world.Frame(static_cast<float>(kFrame));
    }
    MatchTrace::Install(nullptr);

    const ArenaScene* scene = ArenaScene::Find(world);
    ASSERT_NE(scene, nullptr);
    const ArenaCameraView view(scene->layout.camera, Camera::main()->aspect);
    int later = 0;
    int seenPoints = 0;  // spawn points the camera saw when a later bot was placed
    for (const CameraAtSpawns::Placement& p : seen.placements) {
        if (p.initial) continue;
        ++later;
        EXPECT_FALSE(view.Sees(p.camera, p.point)) << "spawn point " << p.index << " was in view";
        for (int i = 0; i < arena->SpawnCount(); ++i) seenPoints += view.Sees(p.camera, arena->SpawnPosition(i)) ? 1 : 0;
    }
    EXPECT_GT(later, 5);
    EXPECT_GT(seenPoints, 0) << "no spawn point was ever in view: the test shows nothing";
}

}  // namespace
}  // namespace vd::testing
