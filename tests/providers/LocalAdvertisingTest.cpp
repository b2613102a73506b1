/*
 * Checks the stand-alone advert provider through the events it reports. Make builds a provider
 * with a fixed outcome and handlers that append to a log; a test then asks for a load or a show,
 * lets time pass with Tick, and compares the log. Calls only queue work and Tick delivers the
 * events, so a test must tick after a call before it can expect anything.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Log.h"
#include "platform/providers/LocalAdvertising.h"

namespace vd {
namespace {

using Outcome = LocalAdvertising::Outcome;

constexpr float kFrame = 1.0f / 60.0f;  // seconds per tick
constexpr const char* kUnit = "0123456789abcdef";

// A provider with handlers that write every event into `log`.
class LocalAdvertisingTest : public ::testing::Test {
protected:
    // Replaces any earlier provider, so one test can run several outcomes. It does not clear the
    // log, and the init entry appears only with the first tick.
    void Make(Outcome outcome) {
        ads = std::make_unique<LocalAdvertising>(outcome);
        AdvertisingEvents e;
        e.onLoaded = [this](const std::string&) { log.push_back("loaded"); };
        e.onLoadFailed = [this](const std::string&, const AdError& err) {
            log.push_back("load failed " + std::to_string(err.code));
        };
        e.onDisplayFailed = [this](const std::string&, const AdError& err) {
            log.push_back("display failed " + std::to_string(err.code));
        };
        e.onClicked = [this](const std::string&) { log.push_back("clicked"); };
        e.onHidden = [this](const std::string&) { log.push_back("hidden"); };
        e.onRewarded = [this](const std::string&, const AdReward& r) {
            log.push_back("rewarded " + r.label + " " + std::to_string(r.amount));
        };
        ads->SetEvents(std::move(e));
        ads->Initialize([this] { log.push_back("init"); });
    }
    void Tick(float seconds) {
        // Ending half a frame early keeps float rounding from adding a tick: 2 seconds give 120
        // ticks, the last one starting near 1.983.
        for (float t = 0.0f; t < seconds - kFrame / 2.0f; t += kFrame) ads->Tick(kFrame);
    }

    std::unique_ptr<LocalAdvertising> ads;
    std::vector<std::string> log;
};

// NoFill never has an advert ready, so its show fails as well, with code 4. Fail loads normally
// and breaks only when shown. Interactive pays but reports no hidden event, because nobody calls
// Close here.
TEST_F(LocalAdvertisingTest, EachOutcomeGivesItsEventsInOrder) {
    struct Case {
        Outcome outcome;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {Outcome::Fill, {"init", "loaded", "rewarded reward 1", "hidden"}},
        {Outcome::NoFill, {"init", "load failed 3", "display failed 4"}},
        {Outcome::Fail, {"init", "loaded", "display failed 6"}},
        {Outcome::Interactive, {"init", "loaded", "rewarded reward 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LocalAdvertising::OutcomeName(c.outcome)));
        log.clear();
        Make(c.outcome);
        ads->Tick(kFrame);
        ads->LoadRewardedAd(kUnit);
        // The extra frame makes sure the load time is passed and not just missed through rounding.
        Tick(LocalAdvertising::kLoadSeconds + kFrame);
        ads->ShowRewardedAd(kUnit);
        Tick(LocalAdvertising::kAdvertSeconds + kFrame);
        EXPECT_EQ(log, c.events);
        EXPECT_FALSE(ads->IsRewardedAdReady(kUnit)) << "a shown or failed advert is used up";
    }
}

TEST_F(LocalAdvertisingTest, EventsArriveFromTickNeverFromTheCall) {
    Make(Outcome::Fill);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ads->IsInitialized());
    // A load before initialisation is answered with code 1, but only after the init event,
    // although one tick delivers both.
    ads->LoadRewardedAd(kUnit);  // too early
    EXPECT_TRUE(log.empty());
    // Zero seconds are enough: waiting events need a tick, not elapsed time.
    ads->Tick(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "load failed 1"}));

    log.clear();
    // Nothing was loaded, hence code 4.
    ads->ShowRewardedAd(kUnit);
    EXPECT_TRUE(log.empty());
    ads->Tick(0.0f);
    EXPECT_EQ(log, std::vector<std::string>{"display failed 4"});

    log.clear();
    // An empty unit has its own code, 2, apart from the 1 for a load made too early.
    ads->LoadRewardedAd("");
    ads->Tick(0.0f);
    EXPECT_EQ(log, std::vector<std::string>{"load failed 2"});
}

TEST_F(LocalAdvertisingTest, ThePanelPlaysForItsTimeAndPaysOnlyWhenPlayedToTheEnd) {
    Make(Outcome::Interactive);
    ads->Tick(kFrame);
    ads->LoadRewardedAd(kUnit);
    Tick(LocalAdvertising::kLoadSeconds + kFrame);
    ASSERT_TRUE(ads->IsRewardedAdReady(kUnit));
    ads->ShowRewardedAd(kUnit);
    EXPECT_TRUE(ads->IsShowing());
    EXPECT_FLOAT_EQ(ads->SecondsLeft(), LocalAdvertising::kAdvertSeconds);
    Tick(2.0f);
    // SecondsLeft is compared with a tolerance because 120 frame steps are subtracted one by one.
    EXPECT_NEAR(ads->SecondsLeft(), LocalAdvertising::kAdvertSeconds - 2.0f, 1e-3f);
    ads->Click();
    // Closing acts on IsShowing and SecondsLeft at once, while the clicked and hidden events still
    // wait for the next tick.
    ads->Close();
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_EQ(ads->SecondsLeft(), 0.0f);
    // The full advert time passes after the close, to show that no late reward comes from an
    // advert that was shut early.
    Tick(LocalAdvertising::kAdvertSeconds);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "loaded", "clicked", "hidden"})) << "closed early: no reward";

    log.clear();
    ads->LoadRewardedAd(kUnit);
    Tick(LocalAdvertising::kLoadSeconds + kFrame);
    ads->ShowRewardedAd(kUnit);
    Tick(LocalAdvertising::kAdvertSeconds + kFrame);
    EXPECT_TRUE(ads->HasEarnedReward());
    EXPECT_TRUE(ads->IsShowing()) << "the end card waits for the close button";
    // Time spent on the end card must not pay a second reward.
    Tick(10.0f);
    ads->Close();
    // The second Close finds nothing showing and must not report hidden twice.
    ads->Close();
    ads->Tick(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "rewarded reward 1", "hidden"}));
}

TEST_F(LocalAdvertisingTest, HandlersMayLoadAgainAndReplaceTheHandlers) {
    Make(Outcome::Fill);
    AdvertisingEvents events;
    events.onLoaded = [this](const std::string&) { log.push_back("loaded"); };
    // This handler starts a load and swaps out the very set of handlers it belongs to while it is
    // running. The new load must then answer to the replacement.
    events.onHidden = [this](const std::string& unit) {
        log.push_back("hidden");
        ads->LoadRewardedAd(unit);
        AdvertisingEvents replacement;
        replacement.onLoaded = [this](const std::string&) { log.push_back("loaded again"); };
        ads->SetEvents(std::move(replacement));
    };
    // These handlers leave out the reward on purpose: an event without a handler is dropped, so
    // the log goes straight from loaded to hidden.
    ads->SetEvents(std::move(events));
    ads->Tick(kFrame);
    ads->LoadRewardedAd(kUnit);
    Tick(LocalAdvertising::kLoadSeconds + kFrame);
    ads->ShowRewardedAd(kUnit);
    // One stretch covers the rest of the advert and the load started by the hidden handler, with a
    // spare frame for each.
    Tick(LocalAdvertising::kAdvertSeconds + LocalAdvertising::kLoadSeconds + 2.0f * kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "loaded", "hidden", "loaded again"}));
    EXPECT_TRUE(ads->IsRewardedAdReady(kUnit));
}

TEST_F(LocalAdvertisingTest, ALoadWhileOneIsInHandIsIgnored) {
    Make(Outcome::Fill);
    ads->Tick(kFrame);
    ads->LoadRewardedAd(kUnit);
    Tick(LocalAdvertising::kLoadSeconds / 2.0f);
    // Comes halfway through the first load; it must neither restart the wait nor queue a second
    // one.
    ads->LoadRewardedAd(kUnit);
    Tick(LocalAdvertising::kLoadSeconds / 2.0f + kFrame);
    // By now the advert is ready, and a further load must not report loaded again even after a
    // full load time.
    ads->LoadRewardedAd(kUnit);
    Tick(LocalAdvertising::kLoadSeconds + kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "loaded"}));
    EXPECT_FALSE(ads->IsRewardedAdReady("fedcba9876543210")) << "ready only for the unit it was loaded for";
}

TEST_F(LocalAdvertisingTest, HeadlessOutcomesParseByName) {
    // Interactive is a real outcome but cannot be picked by name here, and names must match in
    // lower case.
    const std::vector<std::pair<std::string_view, std::optional<Outcome>>> cases = {
        {"fill", Outcome::Fill}, {"nofill", Outcome::NoFill}, {"fail", Outcome::Fail},
        {"interactive", std::nullopt}, {"Fill", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(LocalAdvertising::ParseOutcome(text), want) << text;
}

TEST_F(LocalAdvertisingTest, AMalformedKeyIsReportedWithoutItsValue) {
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](LogLevel, std::string_view, std::string_view message) {
        lines.emplace_back(message);
    });
    // A local provider hides the fixture's member, which is still null as this test never calls
    // Make.
    LocalAdvertising ads;
    ads.SetSdkKey("secret-but-too-short");
    ads.SetSdkKey("");
    Log::SetSink(previous);
    // The two calls give one message in all. It names the setting at fault but must not repeat the
    // key, since logs get passed around.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("secret-but-too-short"), std::string::npos);
    EXPECT_NE(lines[0].find("ads.SdkKey"), std::string::npos);
}

}  // namespace
}  // namespace vd
