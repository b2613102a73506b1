/*
 * Follows rewarded adverts from the consent on a first launch through loading, showing, paying and
 * closing, with the ways these can fail. The fixture advances the scene frame by frame in game
 * time, while the recorded service calls, the analytics events and the result callback show what
 * the controller did. A test that shows an advert launches first, runs until one is ready, and
 * then runs past its length to see the outcome. A second service here delays the reward, to test
 * the grace period after a close.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Analytics.h"
#include "core/KeyValueStore.h"
#include "core/Settings.h"
#include "services/AdPlacement.h"
#include "services/AdsFixture.h"

namespace vd {
namespace {

using Outcome = LocalAdvertising::Outcome;
using testing_support::AdsFixture;

// Builds a complete expected event. Tests compare whole events with it, so a wrong placement,
// result or connection fails as surely as a wrong name.
AnalyticsEvent AdEvent(const char* name, const std::string& placement, const char* result, std::int64_t connection,
                       std::int64_t accountLevel) {
    AnalyticsEvent e;
    e.name = name;
    e.Add("ad_type", "rewarded")
        .Add("placement", placement)
        .Add("result", result)
        .Add("connection", connection)
        .Add("account_level", accountLevel);
    return e;
}

class MaxIntegrationTest : public AdsFixture {};

// A service that hands on the reward only `delay` game seconds after its advert closed, as a
// real service may: the local service with its reward held back past the close.
class LateRewardAdvertising final : public AdvertisingService {
public:
    explicit LateRewardAdvertising(float delay) : delay_(delay) {}

    void SetSdkKey(const std::string& key) override { local_.SetSdkKey(key); }
    void Initialize(std::function<void()> onInitialized) override { local_.Initialize(std::move(onInitialized)); }
    void SetHasUserConsent(bool consent) override { local_.SetHasUserConsent(consent); }
    void SetIsAgeRestrictedUser(bool restricted) override { local_.SetIsAgeRestrictedUser(restricted); }
    // Keeps the game's handlers and gives the local service a copy with two of them replaced. The
    // reward is held back, while the close goes through at once and then starts the countdown if a
    // reward is held. An advert closed early has none, so no countdown starts.
    void SetEvents(AdvertisingEvents events) override {
        // This copy has to be taken before the handlers are replaced; otherwise game_.onHidden
        // would be the wrapper below and call itself without end.
        game_ = events;
        events.onRewarded = [this](const std::string& unit, const AdReward& reward) { held_ = {unit, reward}; };
        events.onHidden = [this](const std::string& unit) {
            if (game_.onHidden) game_.onHidden(unit);
            if (held_) secondsToReward_ = delay_;
        };
        local_.SetEvents(std::move(events));
    }
    void LoadRewardedAd(const std::string& adUnitId) override { local_.LoadRewardedAd(adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override { return local_.IsRewardedAdReady(adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId) override { local_.ShowRewardedAd(adUnitId); }
    void Tick(float deltaSeconds) override {
        local_.Tick(deltaSeconds);
        // Waits while nothing is held, or while a reward is held but its advert is still open. The
        // local service ticked first, so a close in this very tick is already counted: with a
        // delay of 0 the countdown drops below zero at once and the reward follows in the same
        // tick.
        if (!held_ || secondsToReward_ < 0.0f) return;
        secondsToReward_ -= deltaSeconds;
        if (secondsToReward_ > 0.0f) return;
        // The reward is copied and the state cleared before the handler runs, so the handler finds
        // no old reward if it calls back into this service.
        const std::pair<std::string, AdReward> reward = *held_;
        held_.reset();
        secondsToReward_ = -1.0f;
        if (game_.onRewarded) game_.onRewarded(reward.first, reward.second);
    }

private:
    LocalAdvertising local_{LocalAdvertising::Outcome::Fill};
    float delay_;
    AdvertisingEvents game_;
    // The unit and reward noted while the advert ran; empty again once they are handed on.
    std::optional<std::pair<std::string, AdReward>> held_;
    float secondsToReward_ = -1.0f;  // < 0: no reward on its way
};

TEST_F(MaxIntegrationTest, FirstLaunchAsksForConsentOnceInitialisedAndLoadsNothingUntilAccepted) {
    Launch();
    EXPECT_FALSE(panel->IsShown()) << "the panel waits for the service";
    Run(kFrame);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(controller->IsConsentPending());
    EXPECT_EQ(menu->switches, std::vector<bool>{true}) << "the menu's outline goes off under the panel";
    EXPECT_EQ(panel->title, "Your privacy");
    EXPECT_EQ(panel->acceptText, "Accept");
    EXPECT_FALSE(panel->text.empty());

    Run(10.0f);
    EXPECT_TRUE(ads->TimesOf("load").empty());
    EXPECT_FALSE(controller->IsRewardedAdReady());

    panel->Accept();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(controller->IsConsentPending());
    // The flag is stored as a number, and 0 means that the consent was given and the panel need
    // not be shown again.
    EXPECT_EQ(store->GetInt(Preferences::kFirstLaunch), std::optional<std::int32_t>(0));
    EXPECT_TRUE(ads->local.HasUserConsent());
    EXPECT_FALSE(ads->local.IsAgeRestrictedUser());
    EXPECT_EQ(ads->TimesOf("load").size(), 1u);
    RunUntilReady();

    panel->Accept();  // a second tap on a hidden panel
    EXPECT_EQ(ads->TimesOf("consent").size(), 1u);
    EXPECT_EQ(ads->TimesOf("load").size(), 1u);
}

TEST_F(MaxIntegrationTest, AfterAcceptingOnceLaterLaunchesNeverShowThePanel) {
    Launch();
    Run(kFrame);
    panel->Accept();

    // A second launch builds a new scene and service but does not touch the flag, so the choice
    // has to come from what Accept saved.
    Launch();
    Run(kFrame);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(controller->IsConsentPending());
    // The pointer now leads to the new scene's stub, so an empty list speaks for this launch
    // alone.
    EXPECT_TRUE(menu->switches.empty());
    EXPECT_TRUE(controller->AreRewardedAdsInitialized());
    RunUntilReady();
}

TEST_F(MaxIntegrationTest, TheHeadlessAcceptWorksBeforeAndWhileThePanelIsOpen) {
    Launch();
    // The panel has not been shown yet, so the acceptance has to be remembered until the service
    // answers in the first frame.
    controller->AcceptConsentAutomatically();  // before the service has answered
    Run(kFrame);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(menu->switches.empty());
    EXPECT_EQ(store->GetInt(Preferences::kFirstLaunch), std::optional<std::int32_t>(0));
    RunUntilReady();

    // Takes the saved consent back, so that the next launch asks again and the panel is open when
    // the automatic accept comes.
    store->SetInt(Preferences::kFirstLaunch, 1);
    Launch();
    Run(kFrame);
    ASSERT_TRUE(panel->IsShown());
    controller->AcceptConsentAutomatically();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ((menu->switches), (std::vector<bool>{true, false})) << "the outline comes back with the panel gone";
    RunUntilReady();
}

TEST_F(MaxIntegrationTest, TheMenuCanBindTheAcceptButton) {
    Launch();
    Run(kFrame);
    int menuAccepts = 0;
    // The menu's own handler passes the tap on to the controller. The count shows that it ran
    // once, and the saved 0 below that the consent still went through.
    panel->onAccept = [&] {
        ++menuAccepts;
        controller->AcceptGdpr();
    };
    panel->Accept();
    EXPECT_EQ(menuAccepts, 1);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(store->GetInt(Preferences::kFirstLaunch), std::optional<std::int32_t>(0));
}

TEST_F(MaxIntegrationTest, AWatchedAdvertPaysOnceThenReportsWatchedOnClose) {
    Preferences::Instance().SetRank(2);
    LaunchAccepted(Outcome::Fill);
    RunUntilReady();
    const double loaded = Time::timeAsDouble();

    size_t eventsAtResult = 0;
    controller->ShowRewardedAd(
        [&](bool watched) {
            results.push_back(watched);
            // Notes how many events existed when the caller was told. The close adds the third
            // event, so a count of 2 proves that the reward was paid before it.
            eventsAtResult = analytics->events.size();
        },
        AdPlacement::Revive);
    // The account level expected here is one above the saved rank: rank 2 gives 3, while the tests
    // that leave the rank alone expect 1.
    const std::vector<AnalyticsEvent> atStart = {
        AdEvent("video_ads_available", "revive", "success", 1, 3),
        AdEvent("video_ads_started", "revive", "start", 1, 3),
    };
    EXPECT_EQ(analytics->events, atStart);
    EXPECT_FALSE(controller->IsRewardedAdReady()) << "the advert on screen is used up";

    Run(LocalAdvertising::kAdvertSeconds + 1.0f);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(eventsAtResult, 2u) << "the reward comes before the close";
    ASSERT_EQ(analytics->events.size(), 3u);
    EXPECT_EQ(analytics->events[2], AdEvent("video_ads_watch", "revive", "watched", 1, 3));
    EXPECT_EQ(analytics->sends, 0);

    const auto loads = ads->TimesOf("load");
    // One load at launch and one for the advert after this one; a third would mean that the close
    // was handled twice.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_GT(loads[1], loaded) << "a new advert is loaded after the close";
    RunUntilReady();
}

TEST_F(MaxIntegrationTest, ConnectionIsZeroWithoutNetwork) {
    // Only the connection value in the event changes to 0. The local service still fills its
    // adverts, so the rest of the flow runs as usual.
    reachableApp->reachable = false;
    LaunchAccepted(Outcome::Fill);
    RunUntilReady();
    controller->ShowRewardedAd(Recorder(), AdPlacement::DoubleReward);
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events[0], AdEvent("video_ads_available", "double_reward", "success", 0, 1));
}

TEST_F(MaxIntegrationTest, TappingTheAdvertReportsClickedOnlyForThatAdvert) {
    LaunchAccepted(Outcome::Interactive);
    RunUntilReady();
    controller->ShowRewardedAd(Recorder(), "menu_coins");
    Run(1.0f);
    ads->local.Click();
    // Together with the second before the tap this passes the end of the advert, so the reward is
    // paid although the advert is still on screen.
    Run(LocalAdvertising::kAdvertSeconds);
    EXPECT_EQ(results, std::vector<bool>{true}) << "played to the end";
    EXPECT_TRUE(ads->local.IsShowing()) << "the panel waits for its close button";
    ads->local.Close();
    Run(kFrame);
    ASSERT_EQ(analytics->events.size(), 3u);
    EXPECT_EQ(analytics->events[2], AdEvent("video_ads_watch", "menu_coins", "clicked", 1, 1));

    // The second advert gets no tap and must report "watched", so the click on the first one may
    // not carry over. Its three events take indexes 3 to 5.
    RunUntilReady();
    controller->ShowRewardedAd(Recorder(), "menu_coins");
    Run(LocalAdvertising::kAdvertSeconds + kFrame);
    ads->local.Close();
    Run(kFrame);
    ASSERT_EQ(analytics->events.size(), 6u);
    EXPECT_EQ(analytics->events[5], AdEvent("video_ads_watch", "menu_coins", "watched", 1, 1));
}

TEST_F(MaxIntegrationTest, AnAdvertClosedBeforeTheEndPaysNothingAndTellsTheCaller) {
    LaunchAccepted(Outcome::Interactive);
    RunUntilReady();
    controller->ShowRewardedAd(Recorder(), AdPlacement::Revive);
    Run(LocalAdvertising::kAdvertSeconds / 2.0f);
    ads->local.Close();
    // Half the grace period has passed after this run, so the caller has heard nothing yet. The
    // next run brings it to one and a half periods, past the point where false is reported.
    Run(controller->rewardGraceSeconds / 2.0f);
    EXPECT_TRUE(results.empty()) << "a reward may still come just after the close";
    Run(controller->rewardGraceSeconds);
    EXPECT_EQ(results, std::vector<bool>{false});
    Run(LocalAdvertising::kAdvertSeconds);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(controller->onRewardedResult);
    // The close is reported as a watch event even though nothing was paid.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"video_ads_available", "video_ads_started", "video_ads_watch"}));
    RunUntilReady();
}

TEST_F(MaxIntegrationTest, AFailedShowReportsFalseAndLoadsAgain) {
    // In this mode the advert loads and becomes ready, and only showing it fails.
    LaunchAccepted(Outcome::Fail);
    RunUntilReady();
    controller->ShowRewardedAd(Recorder(), AdPlacement::DoubleReward);
    Run(kFrame);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"video_ads_available", "video_ads_started"}))
        << "a failed advert is never closed, so no watch event";
    // One frame after the failed show the next load has already been asked for, without the wait
    // that follows a failed load.
    EXPECT_EQ(ads->Names().back(), "load");
    RunUntilReady();
    Run(LocalAdvertising::kAdvertSeconds);
    EXPECT_EQ(results, std::vector<bool>{false}) << "no late outcome";
}

TEST_F(MaxIntegrationTest, FailedLoadsAreRetriedEveryThreeSeconds) {
    LaunchAccepted(Outcome::NoFill);
    Run(15.0f);
    const auto loads = ads->TimesOf("load");
    // Three loads give at least two gaps to measure.
    ASSERT_GE(loads.size(), 3u);
    // A load first takes its own time to fail and then the retry wait runs, so requests are
    // further apart than the wait alone.
    const double cycle = LocalAdvertising::kLoadSeconds + MaxIntegration::kLoadRetrySeconds;
    for (size_t i = 1; i < loads.size(); ++i) {
        // Both timers can end only on a frame, so each may run over by up to one frame.
        EXPECT_NEAR(loads[i] - loads[i - 1], cycle, 2.0 * kFrame) << "load " << i;
    }
    EXPECT_FALSE(controller->IsRewardedAdReady());

    ads->local.SetOutcome(Outcome::Fill);  // the network comes back
    RunUntilReady(static_cast<float>(cycle) + 1.0f);
}

TEST_F(MaxIntegrationTest, ShowingWithNothingReadyDoesNothing) {
    LaunchAccepted(Outcome::NoFill);
    Run(2.0f);
    controller->ShowRewardedAd(Recorder(), AdPlacement::Revive);
    Run(LocalAdvertising::kAdvertSeconds);
    // A show with nothing ready is dropped without an answer, not even false. A caller that needs
    // one has to check first or go through the overlay, which waits.
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(ads->TimesOf("show").empty());
    EXPECT_TRUE(controller->placement.empty());
}

TEST_F(MaxIntegrationTest, KeysComeFromTheSettingsAndAreNeverLogged) {
    LaunchAccepted();
    const std::string key = Settings::GetString(MaxIntegration::kSdkKeySetting);
    // find() with an empty key would match at the start of any line, so the log check below needs
    // a real value.
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(controller->SdkKey, key);
    EXPECT_EQ(controller->RewardedAdUnitId, Settings::GetString(MaxIntegration::kAdUnitSetting));
    ASSERT_FALSE(ads->calls.empty());
    // The key has to reach the service before any other call, including the one that initialises
    // it.
    EXPECT_EQ(ads->calls[0].what, "key");
    EXPECT_EQ(ads->calls[0].value, key);
    RunUntilReady();
    EXPECT_EQ(ads->TimesOf("load").size(), 1u);
    // The last call is the load, and its value is the advert unit from the settings.
    EXPECT_EQ(ads->calls.back().value, controller->RewardedAdUnitId);

    bool saidSet = false;
    for (const auto& line : logLines) {
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        saidSet = saidSet || line == "ads: advertising key set";
    }
    EXPECT_TRUE(saidSet);
    EXPECT_EQ(warnings, 0);
}

TEST_F(MaxIntegrationTest, ASecondCopyRemovesItselfAndStartsNothing) {
    LaunchAccepted();
    GameObject* second = world->Create("Ads");
    // The copy destroys its own object while it is being added, so the raw pointer must not be
    // used after that. The Ref reads as false once its object is gone.
    Ref<GameObject> secondRef(second);
    second->AddComponent<MaxIntegration>();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(MaxIntegration::Instance(), controller);
    EXPECT_EQ(ads->TimesOf("init").size(), 1u);
}

TEST_F(MaxIntegrationTest, WithoutAServiceOffersJustWait) {
    Services::SetAdvertising(nullptr);
    // The scene is built by hand because Launch would install a service again.
    world = std::make_unique<World>();
    auto* lonely = world->Create("Ads")->AddComponent<MaxIntegration>();
    Run(1.0f);
    EXPECT_FALSE(lonely->IsRewardedAdReady());
    lonely->ShowRewardedAd(Recorder(), AdPlacement::Revive);
    EXPECT_TRUE(results.empty());
    // The count is taken after the show request, so asking for an advert without a service adds no
    // further warning.
    EXPECT_EQ(warnings, 1) << "one line says adverts are off";
}

TEST_F(MaxIntegrationTest, ARewardThatComesShortlyAfterTheCloseStillPays) {
    // The fallback of -1 makes a missing setting fail the check below instead of passing as a
    // grace period.
    const float grace = Settings::GetFloat(MaxIntegration::kRewardGraceSetting, -1.0f);
    ASSERT_GT(grace, 0.0f) << "the grace period is a setting";
    struct Case {
        float delay;  // game seconds from the close to the reward
        std::vector<bool> results;
    };
    const Case cases[] = {
        {0.0f, {true}},
        {grace / 2.0f, {true}},
        {grace * 2.0f, {false}},  // too late: the caller already heard false, and hears nothing more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Preferences::Instance().SetFirstLaunch(false);
        // Repeats the steps of Launch that this test needs, since Launch itself would install the
        // recording service in place of the delayed one. The old scene goes before its service is
        // replaced.
        world.reset();
        Time::Reset();
        results.clear();
        Services::SetAdvertising(std::make_shared<LateRewardAdvertising>(c.delay));
        world = std::make_unique<World>();
        controller = world->Create("Ads")->AddComponent<MaxIntegration>();
        EXPECT_FLOAT_EQ(controller->rewardGraceSeconds, grace);
        RunUntilReady();
        controller->ShowRewardedAd(Recorder(), AdPlacement::DoubleReward);
        // Runs about three grace periods past the close, beyond the latest reward at two, so a
        // late second answer would show up in the results.
        Run(LocalAdvertising::kAdvertSeconds + grace * 3.0f);
        EXPECT_EQ(results, c.results);
        EXPECT_FALSE(controller->onRewardedResult);
        EXPECT_EQ(EventNames().back(), "video_ads_watch") << "the close is reported when it happens";
        // Each case must see its own events, or back() could find the close reported by the case
        // before.
        analytics->events.clear();
    }
}

}  // namespace
}  // namespace vd
