/*
 * Checks when the rating prompt appears, how dismissing it postpones or ends it, and what a given
 * rating does. The fixture attaches the prompt to a RankUpController, whose two hooks ask whether
 * to show it and then show it. The outcome is read from Preferences, from the last rating event
 * and from the addresses a recording app was asked to open. Time moves only when a test advances
 * the fixture's clock. The last test checks the address filter on its own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/menu/BrowserLink.h"
#include "frontend/menu/RateUsController.h"
#include "frontend/menu/RateUsPrompt.h"
#include "combat/RankUpController.h"
#include "progression/Preferences.h"
#include "support/GameFixture.h"

namespace vd {
namespace {

// The app of these tests keeps the addresses it was asked to open.
class BrowsingApp final : public BasicAppSystem {
public:
    // A headless app in English, so no real browser is involved.
    BrowsingApp() : BasicAppSystem(PlatformKind::Headless, "en") {}
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

class RateUsTest : public testing_support::GameFixture {
protected:
    // The recording app is set after the base set-up so that it is the one in place. Attach needs
    // the RankUpController to exist already, because it fills in that object's hooks.
    void SetUp() override {
        GameFixture::SetUp();
        Services::SetApp(browser);
        GameObject* host = world.Create("RankUp");
        rankUp = host->AddComponent<RankUpController>();
        prompt = RateUsPrompt::Attach(world, *rankUp);
    }
    // Searches from the newest event back and returns the rating, held in the second parameter, as
    // text. "none" means no rating event was sent, which differs from "0", the value a dismissal
    // reports.
    std::string LastRating() const {
        for (auto it = analytics->events.rbegin(); it != analytics->events.rend(); ++it) {
            if (it->name == RateUsController::kEvent) return std::to_string(std::get<std::int64_t>(it->parameters[1].second));
        }
        return "none";
    }
    // Shared with Services, so that the tests can still read the opened addresses.
    std::shared_ptr<BrowsingApp> browser = std::make_shared<BrowsingApp>();
    World world;
    // Both pointers refer to components that belong to the world above.
    RankUpController* rankUp = nullptr;
    RateUsController* prompt = nullptr;
};

TEST_F(RateUsTest, ItShowsFromTheThirdRankOnAndOnlyOnceItsDateHasCome) {
    // Ranks are stored from zero: 1 is the second rank and 2 the third.
    Preferences::Instance().SetRank(1);
    Relaunch();
    EXPECT_FALSE(rankUp->shouldDisplayRateUs());
    Preferences::Instance().SetRank(2);
    Relaunch();
    EXPECT_TRUE(rankUp->shouldDisplayRateUs());
    Preferences& prefs = Preferences::Instance();
    prefs.SetRateUsDate(clock->LocalNow() + std::chrono::minutes(1));
    EXPECT_FALSE(rankUp->shouldDisplayRateUs());
    // The clock now stands exactly on the date, which already counts as due.
    clock->Advance(std::chrono::minutes(1));
    EXPECT_TRUE(rankUp->shouldDisplayRateUs());
    rankUp->showRateUs();
    EXPECT_TRUE(prompt->IsShown());
}

TEST_F(RateUsTest, DismissalsPostponeBySevenMinutesThenAnHourAndTheFourthEndsIt) {
    Preferences& prefs = Preferences::Instance();
    prefs.SetRank(2);
    const std::chrono::minutes expected[] = {std::chrono::minutes(7), std::chrono::minutes(60),
                                             std::chrono::minutes(60)};
    // The clock stands still in this loop, so each delay is counted from the present time and not
    // added to the previous date. Show opens the prompt without asking for the date.
    for (const auto delay : expected) {
        prompt->Show();
        prompt->CLose();
        EXPECT_FALSE(prompt->IsShown());
        EXPECT_EQ(prefs.GetRateUsDate(), clock->LocalNow() + delay);
        EXPECT_TRUE(prefs.GetRateUs());
        EXPECT_EQ(LastRating(), "0");
    }
    prompt->Show();
    prompt->CLose();
    EXPECT_FALSE(prefs.GetRateUs());
    EXPECT_EQ(prefs.GetRateUsCount(), 4);
    // Two hours go past the last postponement of one hour, so the date no longer holds the prompt
    // back.
    clock->Advance(std::chrono::hours(2));
    EXPECT_FALSE(RateUsController::ShouldDisplayRateUs());
}

TEST_F(RateUsTest, ConfirmingWithoutAStarWarnsAndChangesNothing) {
    prompt->Show();
    prompt->Rate();
    EXPECT_TRUE(prompt->IsShown());
    EXPECT_TRUE(prompt->warning->activeSelf());
    EXPECT_TRUE(Preferences::Instance().GetRateUs());
    EXPECT_EQ(Preferences::Instance().GetRateUsCount(), 0);
    EXPECT_EQ(LastRating(), "none");
    // Choosing a star takes the warning away at once, before the rating is confirmed.
    prompt->SetRating(2);
    EXPECT_FALSE(prompt->warning->activeSelf());
}

TEST_F(RateUsTest, ARatingEndsThePromptAndOnlyFiveStarsOpenTheStorePage) {
    struct Case {
        int rating;
        bool opensStore;
    };
    for (const Case c : {Case{3, false}, Case{5, true}}) {
        // The previous case ended the prompt for good and may have opened an address, so both are
        // set back before the next one.
        Preferences::Instance().SetRateUs(true);
        browser->opened.clear();
        prompt->Show();
        prompt->SetRating(c.rating);
        prompt->Rate();
        EXPECT_FALSE(prompt->IsShown());
        EXPECT_FALSE(Preferences::Instance().GetRateUs()) << c.rating;
        EXPECT_EQ(LastRating(), std::to_string(c.rating));
        ASSERT_EQ(browser->opened.size(), c.opensStore ? 1u : 0u) << c.rating;
        if (c.opensStore) {
            // The store address must name this app's own package. The size assertion above guards
            // the index.
            EXPECT_NE(browser->opened[0].find(browser->PackageId()), std::string::npos);
        }
    }
}

TEST(BrowserLinkTest, OnlyWebAddressesAreOpened) {
    for (const char* ok : {"https://example.com/privacy", "HTTP://example.com"}) EXPECT_TRUE(BrowserLink::IsWebAddress(ok)) << ok;
    // Covers other schemes, a missing host, a space, a missing scheme, empty text and a trailing
    // line break. The accepted list shows that upper-case schemes pass.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https:///x", "http://a b",
                            "ftp://example.com", "", "example.com", "https://example.com/\n"}) {
        EXPECT_FALSE(BrowserLink::IsWebAddress(bad)) << bad;
    }
}

}  // namespace
}  // namespace vd
