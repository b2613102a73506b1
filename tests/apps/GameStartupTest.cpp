// The shared start-up in one process: the first scene gets the surviving components once,
// later scenes keep them, a controller the scene already has is kept, and the consent panel
// waits for the player unless the app accepts for its player.

#include <gtest/gtest.h>

#include <string>

#include "core/Attribution.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "platform/providers/LocalAttribution.h"
#include "platform/providers/LocalNotifications.h"
#include "progression/DailyRewardManager.h"
#include "progression/GameSettings.h"
#include "progression/Preferences.h"
#include "progression/SaveFixture.h"
#include "services/AfIntegration.h"
#include "services/FbIntegration.h"
#include "services/MaxIntegration.h"
#include "startup/GameStartup.h"

namespace vd {
namespace {

using testing_support::SaveFixture;

// Loads tiny one-object scenes into a World while a GameStartup is alive, then reads the static
// Instance() accessors, Services and Preferences to see what the load added. The startup object
// acts through SceneManager, so each test makes it before LoadNow and keeps it in scope across the
// loads it should affect. Tests that look at consent also step one frame after loading, because
// they read the consent state only once that frame has run.
constexpr float kFrame = 1.0f / 60.0f;

// The world is built with the fixture object, before SetUp runs, and SetUp then registers two
// scenes that differ only in the name of their single object, so Find can tell which one is
// loaded.
class GameStartupTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        SceneManager::ResetForTests();
        SceneManager::Register("First", [](World& w) { w.Create("first scene"); });
        SceneManager::Register("Second", [](World& w) { w.Create("second scene"); });
    }
    void TearDown() override {
        // The world goes first, so its components are destroyed while the scene registry and the
        // save fixture are still in place.
        world.reset();
        SceneManager::ResetForTests();
        SaveFixture::TearDown();
    }
    // Counts by name over the whole world: a second set of survivors would give 2 here, which
    // comparing Instance() pointers alone might not reveal.
    int ServiceObjects() const {
        int n = 0;
        for (const GameObject* o : world->Objects()) {
            if (o->name == GameStartup::kObjectName) ++n;
        }
        return n;
    }
    std::unique_ptr<World> world = std::make_unique<World>();
};

TEST_F(GameStartupTest, TheFirstSceneGetsTheSurvivorsOnceAndLaterScenesKeepThem) {
    // Lives to the end of the test body, so it covers both loads and is destroyed before TearDown
    // drops the world.
    const GameStartup startup({.openedFromNotification = false, .adverts = LocalAdvertising::Outcome::NoFill,
                               .acceptConsent = false});
    ASSERT_TRUE(SceneManager::LoadNow(*world, "First"));
    GameSettings* settings = GameSettings::Instance();
    MaxIntegration* ads = MaxIntegration::Instance();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(AfIntegration::Instance(), nullptr);
    ASSERT_NE(FbIntegration::Instance(), nullptr);
    // The cast is unchecked and holds only while GameStartup installs a LocalAttribution.
    EXPECT_TRUE(static_cast<LocalAttribution*>(Services::Attribution())->IsStarted());
    EXPECT_TRUE(Services::Social()->IsInitialized());

    world->Frame(kFrame);  // the advertising service reports it is initialised
    EXPECT_TRUE(ads->IsConsentPending()) << "a first launch waits for the player";
    // ASSERT rather than EXPECT, since the next line dereferences gdpr.
    ASSERT_TRUE(ads->gdpr);
    EXPECT_TRUE(ads->gdpr->IsShown());
    // Showing the panel must not count as an answer: the flag stays true until consent is given.
    EXPECT_TRUE(Preferences::Instance().GetFirstLaunch());

    // Same pointers with the first scene's object gone means the survivors were carried over, not
    // rebuilt.
    ASSERT_TRUE(SceneManager::LoadNow(*world, "Second"));
    EXPECT_EQ(GameSettings::Instance(), settings);
    EXPECT_EQ(MaxIntegration::Instance(), ads);
    EXPECT_NE(world->Find("second scene"), nullptr);
    EXPECT_EQ(world->Find("first scene"), nullptr);
    EXPECT_EQ(ServiceObjects(), 1);
}

TEST_F(GameStartupTest, AControllerAlreadyInTheWorldIsKeptAndTheHeadlessAppAcceptsForItsPlayer) {
    const GameStartup startup({.openedFromNotification = false, .adverts = LocalAdvertising::Outcome::NoFill,
                               .acceptConsent = true});
    GameObject* own = world->Create("own services");
    // Added before the load, so the startup meets an existing controller and must add only what is
    // absent, such as GameSettings.
    MaxIntegration* ads = own->AddComponent<MaxIntegration>();
    ASSERT_TRUE(SceneManager::LoadNow(*world, "First"));
    EXPECT_EQ(MaxIntegration::Instance(), ads);
    EXPECT_NE(GameSettings::Instance(), nullptr);
    ads->AcceptConsentAutomatically();  // the run that placed the controller answers for it
    world->Frame(kFrame);
    EXPECT_FALSE(ads->IsConsentPending());
    EXPECT_FALSE(Preferences::Instance().GetFirstLaunch());

    // Reset before the new world is made: a plain assignment would build the second world while
    // the first still existed. The ads and own pointers dangle from here on.
    world.reset();
    world = std::make_unique<World>();
    ASSERT_TRUE(SceneManager::LoadNow(*world, "First"));
    // This world had no controller of its own, so the one found came with the load. Nobody accepts
    // for it here; it relies on the first-launch flag cleared above.
    MaxIntegration* placed = MaxIntegration::Instance();
    ASSERT_NE(placed, nullptr);
    world->Frame(kFrame);
    EXPECT_TRUE(placed->AreRewardedAdsInitialized()) << "consent was given on the earlier launch";
}

TEST_F(GameStartupTest, ACollectedDailyRewardSchedulesBothRemindersOnTheInstalledService) {
    const GameStartup startup({.openedFromNotification = false, .adverts = LocalAdvertising::Outcome::NoFill,
                               .acceptConsent = true});
    ASSERT_TRUE(SceneManager::LoadNow(*world, "First"));
    auto* reminders = dynamic_cast<LocalNotifications*>(Services::Notifications());
    ASSERT_NE(reminders, nullptr);
    ASSERT_EQ(reminders->Channels().size(), 1u) << "registered at start";
    EXPECT_TRUE(reminders->ScheduledNotifications().empty()) << "nothing to remind of before a collection";

    DailyRewardManager::Instance().Collect();
    const auto scheduled = reminders->ScheduledNotifications();
    // Stops the test before the indexing below if either reminder is absent. The order matters
    // too: entry 0 fires at 9:00 on 15 March, entry 1 exactly one day later.
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].channelId, "daily_reward_channel");
    EXPECT_EQ(scheduled[0].notification.title, "Get your daily reward!");
    EXPECT_EQ(scheduled[0].notification.fireTime, MakeLocal(2026, 3, 15, 9, 0, 0));
    EXPECT_EQ(scheduled[1].notification.title, "Your daily reward is ready!");
    EXPECT_EQ(scheduled[1].notification.fireTime, MakeLocal(2026, 3, 16, 9, 0, 0));
}

TEST_F(GameStartupTest, WithoutAStartupNoSceneGetsSurvivors) {
    {
        // Destroyed at the closing brace, before any load, so both its scene hook and its
        // installed services must be gone by the checks below.
        const GameStartup startup({});
    }
    ASSERT_TRUE(SceneManager::LoadNow(*world, "First"));
    EXPECT_EQ(GameSettings::Instance(), nullptr);
    EXPECT_EQ(Services::Attribution(), nullptr);
    EXPECT_EQ(Services::Notifications(), nullptr);
}

}  // namespace
}  // namespace vd
