/*
 * Steps a death match through two falls of the player: the first is undone by a paid revive
 * advert, the second ends on the lost result screen with the coins paid out. The fixture prepares
 * mode, adverts and scenes before loading the arena, because the load builds the match from them,
 * and attaches the flow afterwards. The test then alternates fixed-length frames with button
 * presses and checks of the prompt the flow is waiting on. The arena and flow pointers belong to
 * the world and must not be used once it is gone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "arena/ArenaController.h"
#include "arena/ArenaMatch.h"
#include "arena/GameController.h"
#include "arena/MatchFlowBuilder.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "arena/PlayerInput.h"
#include "arena/BotController.h"
#include "combat/GameResultController.h"
#include "combat/ReviveController.h"
#include "core/Random.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/providers/LocalAdvertising.h"
#include "progression/CurrencyManager.h"
#include "progression/Preferences.h"
#include "progression/QuestManager.h"
#include "progression/SaveFixture.h"
#include "services/MaxIntegration.h"

namespace vd {
namespace {

// A real death match in "Arena_1_1" with the flow attached and the player's fighter left idle
// and too tough for the bots: the test decides when it falls.
class GameControllerMatchTest : public testing_support::SaveFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr std::int32_t kToughHealth = 1'000'000;

    std::uint64_t Seed() const override { return 4242; }
    void SetUp() override {
        SaveFixture::SetUp();
        SceneManager::ResetForTests();
        ArenaController::mode = ArenaController::Mode::DeathMatch;
        Preferences::Instance().SetFirstLaunch(false);
        // Every advert fills, so the revive can be paid for. The service is in place before the
        // advert component is created and starts loading.
        Services::SetAdvertising(std::make_shared<LocalAdvertising>(LocalAdvertising::Outcome::Fill));
        world = std::make_unique<World>();
        world->Create("Ads")->AddComponent<MaxIntegration>();
        ArenaMatch::Options options;
        // A null input leaves the player's fighter without control, so it stays idle.
        options.input = [] { return std::shared_ptr<PlayerInput>(); };
        ArenaMatch::RegisterScenes(options);
        ASSERT_TRUE(SceneManager::LoadNow(*world, "Arena_1_1"));
        arena = world->FindObjectOfType<ArenaController>();
        ASSERT_NE(arena, nullptr);
        GameObject* host = world->FindWithTag(GameController::kTag);
        ASSERT_NE(host, nullptr);
        flow = AttachMatchFlow(*world, *host);
        PlayerInfo& info = *arena->Player->Info;
        // The record exists only once the arena has loaded. Maximum and current health are raised
        // together so that they agree.
        info.Health = kToughHealth;
        info.CurrentHealth = static_cast<float>(kToughHealth);
    }
    void TearDown() override {
        world.reset();
        SceneManager::ResetForTests();
        SaveFixture::TearDown();
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame: 2 seconds give 120 frames, and a single
        // kFrame gives exactly one despite float error.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    }
    // Tests the condition before each frame and once more after the last, so a condition already
    // true costs no frame and one met by the final frame still counts.
    bool RunUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0.0f; t < limit; t += kFrame) {
            if (done()) return true;
            world->Frame(kFrame);
        }
        return done();
    }
    int LivingBots() const {
        int n = 0;
        // Slots may be empty, and the player's fighter carries no BotController, so neither is
        // counted.
        for (const auto& p : arena->Players) n += p && p->GetComponent<BotController>() ? 1 : 0;
        return n;
    }

    std::unique_ptr<World> world;
    ArenaController* arena = nullptr;
    GameController* flow = nullptr;
};

TEST_F(GameControllerMatchTest, ADeathMatchEndsThroughTheReviveOfferAndTheResultScreen) {
    Run(2.0f);  // an advert loads meanwhile
    Player* player = arena->Player.get();
    player->Die(nullptr);
    // Stops a tenth of a second short of the delay to show that the offer does not come early; the
    // next wait allows it 0.3 seconds to appear.
    Run(ArenaController::kCompletionDelay - 0.1f);
    EXPECT_EQ(flow->PendingPrompt(), GameController::Prompt::None);
    ASSERT_TRUE(RunUntil([this] { return flow->PendingPrompt() == GameController::Prompt::Revive; }, 0.3f));

    ASSERT_TRUE(flow->Press("revive"));
    // The same fighter object must come back to life, not a replacement. The limit is the advert's
    // length plus a second's margin.
    ASSERT_TRUE(RunUntil([player] { return !player->IsDead; }, LocalAdvertising::kAdvertSeconds + 1.0f));
    EXPECT_TRUE(arena->Revived);
    EXPECT_EQ(flow->PendingPrompt(), GameController::Prompt::None);
    Run(1.0f);
    EXPECT_GT(LivingBots(), 0);

    // the second fall goes to the lost result without an offer
    player->Info->Coins = 90;
    player->Die(nullptr);
    ASSERT_TRUE(RunUntil([this] { return flow->gameResultController->IsOpened(); },
                         ArenaController::kCompletionDelay + 0.2f));
    EXPECT_FALSE(flow->reviveController->IsShown());
    EXPECT_TRUE(arena->stop);
    // The bots are counted one frame after the match stops, when their removal has taken effect.
    Run(kFrame);
    EXPECT_EQ(LivingBots(), 0);
    // The balance already holds the 90 coins, undoubled, while the result screen still waits for a
    // button, so the payout does not depend on pressing home.
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 90);
    EXPECT_EQ(QuestManager::Instance().GetQuestStats().deathMatchPlayed, 1);
    EXPECT_EQ(flow->PendingPrompt(), GameController::Prompt::Result);
    EXPECT_TRUE(flow->Press("home"));
}

}  // namespace
}  // namespace vd
