/*
 * Checks the overlay that waits between an advert offer and the advert itself. The tests launch
 * the fixture's menu scene, show the overlay with a recording callback, advance frames and compare
 * the service calls with the results heard. Behind them is the rule that an offer gets one answer:
 * false if it is closed or replaced while waiting, otherwise the outcome of its advert.
 */
#include <gtest/gtest.h>

#include <vector>

#include "services/AdPlacement.h"
#include "services/AdsFixture.h"

namespace vd {
namespace {

using Outcome = LocalAdvertising::Outcome;
using testing_support::AdsFixture;

class AdsLoaderTest : public AdsFixture {};

TEST_F(AdsLoaderTest, BeforeConsentTheOverlayWaitsUntilClosedAndThenReportsFalseOnce) {
    Launch();
    Run(kFrame);
    ASSERT_TRUE(controller->IsConsentPending());
    loader->Show(Recorder(), AdPlacement::MenuCoins);
    EXPECT_TRUE(loader->IsShown());
    Run(30.0f);
    EXPECT_TRUE(loader->IsShown());
    EXPECT_TRUE(results.empty());

    loader->Close();
    EXPECT_FALSE(loader->IsShown());
    EXPECT_EQ(results, std::vector<bool>{false});

    panel->Accept();
    RunUntilReady();
    // An advert is ready by now, and two poll periods would be enough for an overlay that was
    // still waiting to start it.
    Run(AdsLoader::kPollSeconds * 2.0f);
    EXPECT_TRUE(ads->TimesOf("show").empty()) << "a closed overlay starts nothing";
    loader->Close();
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(AdsLoaderTest, AnOfferWaitsThroughNoFillAndStartsTheAdvertOnceOneIsReady) {
    LaunchAccepted(Outcome::NoFill);
    Run(kFrame);
    loader->Show(Recorder(), AdPlacement::BonusPerk);
    Run(10.0f);
    EXPECT_TRUE(loader->IsShown());

    ads->local.SetOutcome(Outcome::Fill);
    // A failed load may have only just ended, so the limit covers a full retry wait and one load,
    // with a second to spare.
    RunUntilReady(MaxIntegration::kLoadRetrySeconds + LocalAdvertising::kLoadSeconds + 1.0f);
    const double ready = Time::timeAsDouble();
    Run(AdsLoader::kPollSeconds + kFrame);
    const auto shows = ads->TimesOf("show");
    ASSERT_EQ(shows.size(), 1u);
    // The overlay looks for an advert once per poll period, so the start may trail by that period
    // and a frame.
    EXPECT_LE(shows[0] - ready, AdsLoader::kPollSeconds + kFrame);
    EXPECT_FALSE(loader->IsShown());
    EXPECT_FALSE(loader->onResult) << "the advert owns the callback now";
    EXPECT_EQ(controller->placement, AdPlacement::BonusPerk);

    Run(LocalAdvertising::kAdvertSeconds + kFrame);
    EXPECT_EQ(results, std::vector<bool>{true});
    loader->Close();  // a stray close after the advert
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdsLoaderTest, WithAnAdvertReadyTheOfferStartsAtOnce) {
    LaunchAccepted(Outcome::Fill);
    RunUntilReady();
    loader->Show(Recorder(), AdPlacement::DoubleReward);
    // No frame has run since Show, so the advert started within the call itself.
    EXPECT_FALSE(loader->IsShown());
    EXPECT_EQ(ads->TimesOf("show").size(), 1u);
    EXPECT_EQ(controller->placement, AdPlacement::DoubleReward);
}

TEST_F(AdsLoaderTest, ANewOfferReplacesOneStillWaiting) {
    LaunchAccepted(Outcome::NoFill);
    Run(kFrame);
    std::vector<bool> first;
    loader->Show([&](bool watched) { first.push_back(watched); }, AdPlacement::BonusPerk);
    Run(1.0f);
    loader->Show(Recorder(), AdPlacement::BonusHeal);
    EXPECT_EQ(first, std::vector<bool>{false});

    ads->local.SetOutcome(Outcome::Fill);
    // Covers the retry wait, the load, a poll and the whole advert, so the outcome must have
    // arrived.
    Run(MaxIntegration::kLoadRetrySeconds + LocalAdvertising::kLoadSeconds + AdsLoader::kPollSeconds +
        LocalAdvertising::kAdvertSeconds + 1.0f);
    EXPECT_EQ(ads->TimesOf("show").size(), 1u) << "one advert, not one per offer";
    EXPECT_EQ(controller->placement, AdPlacement::BonusHeal);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(first, std::vector<bool>{false});
}

}  // namespace
}  // namespace vd
