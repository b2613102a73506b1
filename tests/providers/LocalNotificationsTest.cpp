/*
 * Checks that notification channels and scheduled reminders are kept in the game's store. Sending
 * needs a registered channel and a store that accepts writes; a failure returns false and fills in
 * the error text. Several tests read through a newly built LocalNotifications, which can know only
 * what was stored, and the hand-set clock decides which reminders are already due.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Clock.h"
#include "core/MemoryStore.h"
#include "core/Services.h"
#include "platform/providers/LocalNotifications.h"
#include "support/GameFixture.h"

namespace vd {
namespace {

class LocalNotificationsTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        // The override hides the base version, so the shared fixture has to be set up by hand
        // before the clock and service are used.
        GameFixture::SetUp();
        clock->Set(MakeLocal(2026, 3, 10, 12, 0, 0));
        // Most sends below use this channel, and one to an unregistered channel is refused.
        service_.RegisterChannel({"daily", "Daily", "Daily things", 4});
    }

    static Notification At(LocalDateTime when, std::string title) {
        Notification n;
        n.title = std::move(title);
        // The text is built from n.title, because the title parameter has been moved from by now.
        n.text = "text of " + n.title;
        n.smallIcon = "small";
        n.largeIcon = "large";
        n.autoCancel = true;
        n.fireTime = when;
        return n;
    }

    LocalNotifications service_;
};

TEST_F(LocalNotificationsTest, ChannelsPersistAndReRegisteringReplaces) {
    service_.RegisterChannel({"other", "Other", "", 2});
    service_.RegisterChannel({"daily", "Daily rewards", "Reworded", 3});
    // A fresh service over the same store sees what the last run registered.
    const auto channels = LocalNotifications().Channels();
    ASSERT_EQ(channels.size(), 2u);
    // The replaced channel keeps its first place instead of moving behind the one registered
    // later.
    EXPECT_EQ(channels[0].id, "daily");
    EXPECT_EQ(channels[0].name, "Daily rewards");
    EXPECT_EQ(channels[0].description, "Reworded");
    EXPECT_EQ(channels[0].importance, 3);
    EXPECT_EQ(channels[1].id, "other");
}

TEST_F(LocalNotificationsTest, RemindersAreKeptInOrderWithEveryField) {
    std::string error;
    const auto first = At(MakeLocal(2026, 3, 11, 9), "first");
    const auto second = At(MakeLocal(2026, 3, 12, 9), "second");
    ASSERT_TRUE(service_.Send(first, "daily", error)) << error;
    ASSERT_TRUE(service_.Send(second, "daily", error)) << error;
    // Reading through another instance proves that every field went through the store and back.
    const auto scheduled = LocalNotifications().ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].channelId, "daily");
    const Notification& n = scheduled[0].notification;
    EXPECT_EQ(n.title, "first");
    EXPECT_EQ(n.text, "text of first");
    EXPECT_EQ(n.smallIcon, "small");
    EXPECT_EQ(n.largeIcon, "large");
    EXPECT_TRUE(n.autoCancel);
    EXPECT_EQ(n.fireTime, first.fireTime);
    EXPECT_EQ(scheduled[1].notification.title, "second");
}

TEST_F(LocalNotificationsTest, RemindersAlreadyDueLeaveTheSchedule) {
    std::string error;
    ASSERT_TRUE(service_.Send(At(MakeLocal(2026, 3, 11, 9), "tomorrow"), "daily", error));
    ASSERT_TRUE(service_.Send(At(MakeLocal(2026, 3, 12, 9), "later"), "daily", error));
    // One hour past the first reminder and still a day before the second.
    clock->Set(MakeLocal(2026, 3, 11, 10));
    ASSERT_TRUE(service_.Send(At(MakeLocal(2026, 3, 13, 9), "next"), "daily", error));
    const auto scheduled = service_.ScheduledNotifications();
    // Three were sent, but the one due at nine has left; the others keep their order.
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].notification.title, "later");
    EXPECT_EQ(scheduled[1].notification.title, "next");
}

TEST_F(LocalNotificationsTest, SendFailuresSayWhy) {
    struct Case {
        const char* channel;
        bool failWrites;
        const char* errorMentions;
    };
    for (const Case c : {Case{"unknown", false, "unknown"}, Case{"daily", true, "store"}}) {
        // The second case uses a known channel, so only the refused write can make it fail.
        store->SetFailWrites(c.failWrites);
        std::string error;
        EXPECT_FALSE(service_.Send(At(MakeLocal(2026, 3, 11, 9), "r"), c.channel, error)) << c.channel;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
        // Writes are allowed again before the check, and for the next case. The list must be
        // empty: a reminder that could not be stored is not kept in memory either.
        store->SetFailWrites(false);
        EXPECT_TRUE(service_.ScheduledNotifications().empty());
    }
}

TEST_F(LocalNotificationsTest, DamagedStoredEntriesReadAsAbsent) {
    // In turn: text that is not JSON, JSON that is not an object, an object without a fire time,
    // and a usable reminder whose autoCancel has the wrong type. Only the last survives.
    store->SetStringArray(LocalNotifications::kScheduledKey,
                           {"not json", "[1,2]", R"({"channel":"daily","title":"no date"})",
                            R"({"channel":"daily","title":"ok","fireTime":"2026-03-20T09:00:00","autoCancel":"yes"})"});
    store->SetStringArray(LocalNotifications::kChannelsKey, {"{", R"({"id":"daily","importance":"high"})"});
    const auto scheduled = service_.ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].notification.title, "ok");
    // A flag stored as text falls back to false and does not cost the whole reminder.
    EXPECT_FALSE(scheduled[0].notification.autoCancel);
    const auto channels = service_.Channels();
    ASSERT_EQ(channels.size(), 1u);
    // The same goes for a number stored as text, which reads as 0.
    EXPECT_EQ(channels[0].importance, 0);
    std::string error;
    EXPECT_TRUE(service_.Send(At(MakeLocal(2026, 3, 21, 9), "new"), "daily", error)) << error;
    // The surviving reminder plus the new one: damaged neighbours neither block a send nor count.
    EXPECT_EQ(service_.ScheduledNotifications().size(), 2u);
}

TEST_F(LocalNotificationsTest, OpenedFromNotificationIsWhatTheAppSays) {
    EXPECT_FALSE(service_.OpenedFromNotification());
    service_.SetOpenedFromNotification(true);
    EXPECT_TRUE(service_.OpenedFromNotification());
    // The starting value can also be given when the service is built.
    EXPECT_TRUE(LocalNotifications(true).OpenedFromNotification());
}

}  // namespace
}  // namespace vd
