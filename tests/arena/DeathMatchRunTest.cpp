// A real death match as a whole: a seed replays it exactly, it ends two seconds after the
// player's fall (or at the time cap), runes appear at their spots every fifteen seconds, and a
// bot never walks in where the camera can see.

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
#include "engine/Camera.h"
#include "engine/GameObject.h"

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

TEST_F(DeathMatchRun, TheMatchIsLostTwoSecondsAfterThePlayerFalls) {
    World world;
    const Run run = Play(world, "Arena_2_1", 8, 300.0, Control::Idle);
    ASSERT_EQ(run.summary.result, "lost");
    const std::string player = run.PlayerNick();
    double fell = -1.0;
    for (const Json& e : run.Of("kill")) {
        if (e.at("victim") == player) fell = e.at("t");
    }
    ASSERT_GE(fell, 0.0) << "the idle player never fell";
    EXPECT_GE(run.summary.simulatedSeconds, fell + ArenaController::kCompletionDelay);
    EXPECT_LE(run.summary.simulatedSeconds, fell + ArenaController::kCompletionDelay + 2 * kFrame);
    EXPECT_EQ(run.summary.frames, std::llround(run.summary.simulatedSeconds * DeathMatchSession::kFrameRate));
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
