// The bonus stage's advert offer panel with the local advertising service behind it: how each
// advert outcome and the decline button answer the offer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/BonusStageSetup.h"
#include "arena/MatchTrace.h"
#include "combat/BonusAdsOfferController.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/providers/LocalAdvertising.h"
#include "progression/Preferences.h"
#include "progression/SaveFixture.h"
#include "services/AdsLoader.h"
#include "services/MaxIntegration.h"

namespace vd::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// seconds: time for an advert to load and play to its end, with room to spare
constexpr float kAdvertTime = LocalAdvertising::kLoadSeconds + LocalAdvertising::kAdvertSeconds + 3.0f;

class OfferRecorder final : public MatchTrace {
public:
    std::vector<std::string> offers;  // "<type> <outcome>"
    void VendorOffer(std::string_view type, std::string_view outcome) override {
        offers.push_back(std::string(type) + " " + std::string(outcome));
    }
};

class VendorOfferTest : public testing_support::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        Preferences::Instance().SetFirstLaunch(false);  // consent given on an earlier launch
        MatchTrace::Install(&trace);
    }
    void TearDown() override {
        MatchTrace::Install(nullptr);
        world.reset();
        SaveFixture::TearDown();
    }
    void Build(LocalAdvertising::Outcome outcome) {
        world.reset();
        Time::Reset();
        answers.clear();
        trace.offers.clear();
        world = std::make_unique<World>();
        advertising = std::make_shared<LocalAdvertising>(outcome);
        Services::SetAdvertising(advertising);
        world->Create("Ads")->AddComponent<MaxIntegration>();
        const BonusStageSetup::OfferPanels panels = BonusStageSetup::BuildOfferPanels(*world, *world->Create("Hud"));
        perk = panels.perk.get();
        heal = panels.heal.get();
        Run(LocalAdvertising::kLoadSeconds + 0.5f);  // the first advert has loaded (or failed to)
    }
    void Offer(BonusAdsOfferController& panel) {
        panel.Show([this](bool success) { answers.push_back(success); });
    }
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    }

    OfferRecorder trace;
    std::shared_ptr<LocalAdvertising> advertising;
    std::unique_ptr<World> world;
    BonusAdsOfferController* perk = nullptr;
    BonusAdsOfferController* heal = nullptr;
    std::vector<bool> answers;
};

TEST_F(VendorOfferTest, TheWatchButtonAnswersOnlyWhenTheAdvertPays) {
    struct Case {
        LocalAdvertising::Outcome outcome;
        std::vector<bool> answers;  // what the offer heard
        bool stillOpen;             // the panel after the advert
        std::vector<std::string> trace;
    };
    const std::vector<Case> cases = {
        {LocalAdvertising::Outcome::Fill, {true}, false, {"perk watched"}},
        {LocalAdvertising::Outcome::Fail, {}, true, {"perk not_watched"}},
        {LocalAdvertising::Outcome::NoFill, {}, true, {}},  // the overlay still waits for an advert
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LocalAdvertising::OutcomeName(c.outcome)));
        Build(c.outcome);
        Offer(*perk);
        EXPECT_TRUE(perk->IsShown());
        perk->ProvideBonus();
        perk->ProvideBonus();  // a second tap while the advert is asked for changes nothing
        Run(kAdvertTime);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(perk->IsShown(), c.stillOpen);
        EXPECT_EQ(trace.offers, c.trace);
        EXPECT_FALSE(heal->IsShown()) << "the other vendor's panel stays shut";
    }
}

TEST_F(VendorOfferTest, AnUnpaidAdvertLeavesTheOfferOpenToTryAgainAndADeclineAnswersOnce) {
    Build(LocalAdvertising::Outcome::Fail);
    Offer(*heal);
    heal->ProvideBonus();
    Run(kAdvertTime);
    ASSERT_TRUE(heal->IsShown());
    EXPECT_FALSE(heal->IsWaitingForAdvert());
    EXPECT_TRUE(answers.empty());

    // trying again once adverts play to the end pays
    advertising->SetOutcome(LocalAdvertising::Outcome::Fill);
    Run(kAdvertTime);  // a fresh advert loads
    heal->ProvideBonus();
    Run(kAdvertTime);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(heal->IsShown());

    // a new offer that is declined answers false, once
    Offer(*heal);
    heal->Close();
    heal->Close();  // a second press of a closed panel answers nothing more
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(trace.offers, (std::vector<std::string>{"heal not_watched", "heal watched", "heal declined"}));
}

TEST_F(VendorOfferTest, DecliningWhileTheOverlayWaitsTakesTheOverlayAwayAndAnswersOnce) {
    Build(LocalAdvertising::Outcome::NoFill);
    Offer(*perk);
    perk->ProvideBonus();
    Run(1.0f);
    ASSERT_TRUE(perk->IsWaitingForAdvert());
    ASSERT_NE(perk->adsLoader, nullptr);
    EXPECT_TRUE(perk->adsLoader->IsShown());
    perk->Close();
    EXPECT_FALSE(perk->adsLoader->IsShown());
    EXPECT_FALSE(perk->IsShown());
    Run(5.0f);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(trace.offers, std::vector<std::string>{"perk declined"});
}

TEST_F(VendorOfferTest, ThePanelsCarryTheirPlacementsAndTexts) {
    Build(LocalAdvertising::Outcome::Fill);
    EXPECT_EQ(perk->type, Vendor::VendorType::Perk);
    EXPECT_EQ(perk->placement, "bonus_perk");
    EXPECT_EQ(heal->type, Vendor::VendorType::Heal);
    EXPECT_EQ(heal->placement, "bonus_heal");
    EXPECT_FALSE(perk->IsShown());
    EXPECT_FALSE(heal->IsShown());
    for (const char* child : {"Title", "Text", "WatchBtn", "DeclineBtn", "AdsLoader"}) {
        bool found = false;
        for (const Transform* t : perk->transform().children()) found = found || t->gameObject().name == child;
        EXPECT_TRUE(found) << child;
    }
}

}  // namespace
}  // namespace vd::testing
