/*
 * Checks the offer to revive after a death: a five-second countdown that the player can stop by
 * watching an advert, decline, or let run out. Each test opens the offer with a callback that
 * records the outcome, steps the world, and then compares the recorded list, so a second answer
 * shows up as an extra entry. The advertising outcome chosen in Build decides which path is taken:
 * an advert that plays, fails, waits to be closed, or never arrives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/HudImage.h"
#include "engine/ui/UIText.h"
#include "services/AdsLoader.h"
#include "support/MatchFlowFixture.h"

namespace vd {
namespace {

using testing_support::MatchFlowFixture;

class ReviveOfferTest : public MatchFlowFixture {
protected:
    // Opens the offer with a recorder of its outcomes.
    void Offer() {
        // The callback appends instead of overwriting, which is what lets the tests prove that an
        // offer is answered exactly once.
        revive->Show([this](bool revived) { outcomes.push_back(revived); });
    }
    std::vector<bool> outcomes;
};

TEST_F(ReviveOfferTest, CountdownShowsNearestSecondsWithHalvesToEvenThenDeclines) {
    Build(LocalAdvertising::Outcome::NoFill);
    Offer();
    EXPECT_TRUE(revive->IsShown());
    EXPECT_EQ(revive->characters->sprite, "Warrior");
    // Quarter-second frames keep the clock exact: 4.5 and 3.5 are true halves.
    const std::vector<std::string> expected = {"5", "5", "4", "4", "4", "4", "4", "3", "3", "3", "2", "2",
                                               "2", "2", "2", "1", "1", "1", "0", "0", "0"};
    std::vector<std::string> shown = {revive->countdownText->text};
    std::vector<float> fills = {revive->countdownImage->fillAmount};
    // The limit of 40 frames ends the loop if the offer never closes; the expected run has 21
    // entries.
    while (revive->IsShown() && shown.size() < 40) {
        world->Frame(0.25f);
        shown.push_back(revive->countdownText->text);
        fills.push_back(revive->countdownImage->fillAmount);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_FLOAT_EQ(fills.front(), 1.0f);
    EXPECT_FLOAT_EQ(fills[2], 4.5f / 5.0f);
    EXPECT_FALSE(revive->IsShown());
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(ReviveOfferTest, WatchedAdvertRevivesOnceAndHaltsTheCountdown) {
    Build(LocalAdvertising::Outcome::Fill);
    WaitForAdvert();
    Offer();
    Run(1.0f);
    const float left = revive->time;
    revive->Revive();
    EXPECT_TRUE(revive->IsWaitingForAdvert());
    Run(LocalAdvertising::kAdvertSeconds - 1.0f);  // the advert plays longer than the offer has left
    EXPECT_TRUE(revive->IsShown());
    // The time left is the same as before the advert started, so the countdown stood still all
    // along.
    EXPECT_FLOAT_EQ(revive->time, left);
    ASSERT_TRUE(RunUntil([this] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_FALSE(revive->IsShown());
    // Runs for longer than a whole countdown, so a decline that was still pending would be
    // recorded as a second outcome.
    Run(ReviveController::TotalTime + 1.0f);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(ReviveOfferTest, FailedOrClosedAdvertResumesTheCountdownWhereItStopped) {
    struct Case {
        const char* name;
        LocalAdvertising::Outcome outcome;
        bool closeEarly;  // the player closes the advert before its end
    };
    const Case cases[] = {
        {"fails to display", LocalAdvertising::Outcome::Fail, false},
        {"closed before its end", LocalAdvertising::Outcome::Interactive, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture object, so the outcome of the first has to be removed
        // before the second is counted.
        outcomes.clear();
        Build(c.outcome);
        WaitForAdvert();
        Offer();
        Run(2.0f);
        const float left = revive->time;
        revive->Revive();
        if (c.closeEarly) {
            Run(1.0f);
            EXPECT_FLOAT_EQ(revive->time, left);
            ASSERT_TRUE(advertising->IsShowing());
            advertising->Close();
        }
        ASSERT_TRUE(RunUntil([this] { return !revive->IsWaitingForAdvert(); }, 3.0f));
        EXPECT_TRUE(outcomes.empty());
        EXPECT_TRUE(revive->IsShown());
        // The countdown may already have resumed for a frame or so when the wait ends, hence the
        // tolerance of two frames.
        EXPECT_NEAR(revive->time, left, 2 * kFrame);
        // Stops half a second before the resumed countdown ends. The offer must still be open here
        // and be declined within the next second, which shows that the time was neither restarted
        // nor cut short.
        Run(left - 0.5f);
        EXPECT_TRUE(revive->IsShown());
        ASSERT_TRUE(RunUntil([this] { return !outcomes.empty(); }, 1.0f));
        EXPECT_EQ(outcomes, std::vector<bool>{false});
    }
}

TEST_F(ReviveOfferTest, DeclineEndsTheOfferOnceAndALateAdvertChangesNothing) {
    Build(LocalAdvertising::Outcome::Fill);
    WaitForAdvert();
    Offer();
    revive->Revive();
    Run(1.0f);
    revive->Close();
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_FALSE(revive->IsShown());
    // A second Close on an ended offer must not call the callback again.
    revive->Close();
    Run(LocalAdvertising::kAdvertSeconds + 1.0f);  // the advert still pays its reward at the end
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(ReviveOfferTest, WithNoFillTheOverlayWaitsAndClosingItResumes) {
    Build(LocalAdvertising::Outcome::NoFill);
    Offer();
    Run(1.0f);
    revive->Revive();
    Run(4.0f);  // two of the overlay's looks, nothing ready
    EXPECT_NEAR(revive->time, ReviveController::TotalTime - 1.0f, kFrame);
    ASSERT_TRUE(revive->adsLoader->IsShown());
    revive->adsLoader->Close();
    // Closing the overlay ends the wait at once, without a frame in between.
    EXPECT_FALSE(revive->IsWaitingForAdvert());
    ASSERT_TRUE(RunUntil([this] { return !outcomes.empty(); }, ReviveController::TotalTime));
    EXPECT_EQ(outcomes, std::vector<bool>{false});

    // declining while the overlay still waits takes the overlay away with the offer
    outcomes.clear();
    Offer();
    revive->Revive();
    ASSERT_TRUE(revive->adsLoader->IsShown());
    revive->Close();
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_FALSE(revive->adsLoader->IsShown());
    // An advert becomes available only after the decline. None may start, since the overlay that
    // was looking for one went away with the offer.
    advertising->SetOutcome(LocalAdvertising::Outcome::Fill);
    Run(LocalAdvertising::kAdvertSeconds);
    EXPECT_FALSE(advertising->IsShowing());
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

}  // namespace
}  // namespace vd
