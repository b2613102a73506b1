#include <gtest/gtest.h>

#include <vector>

#include "arena/GameController.h"
#include "engine/GameObject.h"
#include "frontend/menu/MatchPromptPilot.h"
#include "support/MatchFlowFixture.h"

namespace vd {
namespace {

using testing_support::MatchFlowFixture;

// A match started from the menu: its prompts are answered for the autopilot, and wait for the
// player's own presses when a person plays.
class MatchPromptPilotTest : public MatchFlowFixture {
protected:
    void TearDown() override {
        MatchPromptPilot::SetAnswersPrompts(true);
        MatchFlowFixture::TearDown();
    }
    std::vector<bool> RevivesAfterTheOffer(bool answers) {
        MatchPromptPilot::SetAnswersPrompts(answers);
        Build(LocalAdvertising::Outcome::Fill);
        WaitForAdvert();
        world->Create(MatchPromptPilot::kObjectName)->AddComponent<MatchPromptPilot>();
        Run(kFrame);
        KillPlayer();
        arena->ReviveAction();
        EXPECT_EQ(flow->PendingPrompt(), GameController::Prompt::Revive);
        // The pilot looks at a new prompt for half a second, then watches the advert; left alone,
        // the offer's own countdown runs out and declines it.
        Run(15.0f);
        return trace.revives;
    }
};

TEST_F(MatchPromptPilotTest, LeavesTheReviveOfferToAPerson) {
    EXPECT_EQ(RevivesAfterTheOffer(false), std::vector<bool>{false});
}

TEST_F(MatchPromptPilotTest, TheAutopilotsMatchMovesOnFromTheReviveOffer) {
    EXPECT_EQ(RevivesAfterTheOffer(true), std::vector<bool>{true});
}

}  // namespace
}  // namespace vd
