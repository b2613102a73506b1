/*
 * Checks how long a reusable effect stays visible after it is activated, given a new time while
 * shown, or hidden by hand. The fixture makes one effect with a one-second lifetime, hides it, and
 * steps the world in fixed frames.
 */
#include <gtest/gtest.h>

#include "combat/ReusableFx.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace vd {
namespace {

class ReusableFxTest : public testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    void SetUp() override {
        // Time is global, so it is reset before and after each test to keep them independent.
        Time::Reset();
        GameObject* object = world_.Create("Flash");
        fx_ = object->AddComponent<ReusableFx>();
        fx_->lifeTime = 1.0f;
        object->SetActive(false);
    }
    void TearDown() override { Time::Reset(); }
    void Run(float seconds) {
        // Rounds to the nearest whole frame, so 0.9 s is 54 frames even if the division lands
        // slightly below.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world_.Frame(kFrame);
    }
    World world_;
    ReusableFx* fx_ = nullptr;
};

TEST_F(ReusableFxTest, ShowsForItsLifetimeOrTheTimeAsked) {
    fx_->Activate();
    EXPECT_TRUE(fx_->IsShown());
    Run(0.9f);
    EXPECT_TRUE(fx_->IsShown());
    Run(0.2f);
    EXPECT_FALSE(fx_->IsShown());

    fx_->Activate(3.0f);
    Run(2.9f);
    EXPECT_TRUE(fx_->IsShown());
    Run(0.2f);
    EXPECT_FALSE(fx_->IsShown());
}

TEST_F(ReusableFxTest, ActivatingAShownEffectMovesItsEndAndDeactivateHidesAtOnce) {
    fx_->Activate();
    Run(0.8f);
    fx_->Activate();
    Run(0.8f);
    EXPECT_TRUE(fx_->IsShown());
    // timeToDie is a moment on the game clock, not a remaining duration.
    EXPECT_NEAR(fx_->timeToDie, Time::time() + 0.2f, 1e-4f);
    fx_->Deactivate();
    EXPECT_FALSE(fx_->IsShown());
}

}  // namespace
}  // namespace vd
