/*
 * Exercises the daily-reward reminders from scheduling to the report made when the player opens
 * the game through one. A fake service is handed to Services, the manager is reached through
 * Instance(), and the assertions read what the fake, the captured log, the store and the analytics
 * recorded. The fake has to be in place before the manager is first created, because creation
 * registers the channel. Failures are injected by attempt number, which shows that a refusal or an
 * exception ends in a log entry and not in a broken reward collection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Managers.h"
#include "core/MemoryStore.h"
#include "core/Notifications.h"
#include "core/Services.h"
#include "progression/DailyRewardManager.h"
#include "progression/Language.h"
#include "progression/NotificationsManager.h"
#include "support/GameFixture.h"

namespace vd {
namespace {

// A notification service that records what it is asked and fails where told.
class FakeNotifications final : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    bool Send(const Notification& notification, const std::string& channelId, std::string& error) override {
        ++attempts;
        // The counter has already been raised here, so it is at least 1 and a failOn of 0 matches
        // nothing. A failing attempt leaves before the two push_back calls, so sent and
        // channelsUsed stay the same length and hold accepted reminders only.
        if (attempts == failOn) {
            if (throws) throw std::runtime_error("service crashed");
            error = "refused by the system";
            return false;
        }
        sent.push_back(notification);
        channelsUsed.push_back(channelId);
        return true;
    }
    bool OpenedFromNotification() const override { return opened; }

    std::vector<NotificationChannel> channels;
    std::vector<Notification> sent;
    std::vector<std::string> channelsUsed;
    int attempts = 0;
    int failOn = 0;  // 1-based attempt that fails; 0 for none
    bool throws = false;
    bool opened = false;
};

class NotificationsManagerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        // The base setup runs first, since the clock used below comes from the fixture. The clock
        // is then fixed at 10 July 2026, 18:00, and the day counts expected further down are
        // measured from that moment.
        GameFixture::SetUp();
        service_ = std::make_shared<FakeNotifications>();
        Services::SetNotifications(service_);
        clock->Set(MakeLocal(2026, 7, 10, 18, 0, 0));
        // SetSink hands back the sink it replaces, which is kept for TearDown. The lambda captures
        // this, so it must be uninstalled before the fixture object goes away.
        fixtureSink_ = Log::SetSink([this](LogLevel level, std::string_view category, std::string_view message) {
            if (level >= LogLevel::Warning) logged_.push_back(std::string(category) + ": " + std::string(message));
        });
    }
    void TearDown() override {
        Log::SetSink(fixtureSink_);
        GameFixture::TearDown();
    }

    std::shared_ptr<FakeNotifications> service_;
    std::vector<std::string> logged_;
    Log::Sink fixtureSink_;
};

TEST_F(NotificationsManagerTest, CreatingItRegistersTheRewardChannel) {
    // Called for its side effect alone: creating the manager is what registers the channel.
    NotificationsManager::Instance();
    ASSERT_EQ(service_->channels.size(), 1u);
    const NotificationChannel& c = service_->channels[0];
    EXPECT_EQ(c.id, "daily_reward_channel");
    EXPECT_EQ(c.name, "Daily rewards");
    EXPECT_EQ(c.description, "Daily rewards notifications");
    EXPECT_EQ(c.importance, 4);
}

TEST_F(NotificationsManagerTest, TwoRemindersGoOutInOrder) {
    const LocalDateTime due = MakeLocal(2026, 7, 11, 9, 0, 0);
    // One call schedules both reminders: with a due time of 11 July 09:00 the first fires then and
    // the second on 12 July at 09:00.
    NotificationsManager::Instance().SendRewardNotification(due);
    ASSERT_EQ(service_->sent.size(), 2u);
    struct Want {
        const char* title;
        const char* text;
        LocalDateTime fireTime;
    };
    const Want want[] = {
        {"Get your daily reward!", "New epic battles are waiting for you!", due},
        {"Your daily reward is ready!", "Vorndaggers call you to a new battle!", due + std::chrono::days(1)},
    };
    for (size_t i = 0; i < 2; ++i) {
        const Notification& n = service_->sent[i];
        EXPECT_EQ(n.title, want[i].title);
        EXPECT_EQ(n.text, want[i].text);
        EXPECT_EQ(n.fireTime, want[i].fireTime);
        EXPECT_EQ(n.smallIcon, "daily_reward_small");
        EXPECT_EQ(n.largeIcon, "daily_reward_large");
        EXPECT_TRUE(n.autoCancel);
        EXPECT_EQ(service_->channelsUsed[i], "daily_reward_channel");
    }
    EXPECT_TRUE(logged_.empty());
}

// The reminders go out in sequence and the first failure ends the sequence. With failOn 2 there
// are two attempts and one accepted reminder; with failOn 1 there is one attempt and none
// accepted. An exception from the service is caught and logged in the same way as a refusal.
TEST_F(NotificationsManagerTest, AFailureIsLoggedAndDropsTheRest) {
    struct Case {
        const char* what;
        int failOn;
        bool throws;
        size_t sent;
        const char* logMentions;
    };
    const Case cases[] = {
        {"the first is refused", 1, false, 0, "refused by the system"},
        {"the second is refused", 2, false, 1, "Your daily reward is ready!"},
        {"the service throws", 1, true, 0, "service crashed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *service_ = FakeNotifications{};
        // The fake was reset by assigning to the object itself, so the pointer that Services was
        // given still refers to the one the test inspects. Replacing service_ would leave the two
        // apart.
        service_->failOn = c.failOn;
        service_->throws = c.throws;
        logged_.clear();
        NotificationsManager::Instance().SendRewardNotification(MakeLocal(2026, 7, 11, 9, 0, 0));
        EXPECT_EQ(service_->attempts, c.failOn) << "nothing is tried after a failure";
        EXPECT_EQ(service_->sent.size(), c.sent);
        ASSERT_EQ(logged_.size(), 1u);
        EXPECT_NE(logged_[0].find(c.logMentions), std::string::npos) << logged_[0];
    }
}

TEST_F(NotificationsManagerTest, ARefusedReminderLeavesTheCollectionComplete) {
    service_->failOn = 1;
    // Collecting on 10 July at 18:00 advances the reward day to 1 and sets the next due time to
    // 09:00 the next morning. Both must be stored even though the reminder for that time is
    // refused.
    DailyRewardManager::Instance().Collect();
    EXPECT_EQ(Services::Store().GetInt("reward_day"), 1);
    EXPECT_EQ(Services::Store().GetString("reward_date"), std::optional<std::string>("2026-07-11T09:00:00"));
    EXPECT_TRUE(service_->sent.empty());
}

TEST_F(NotificationsManagerTest, WithoutAServiceNothingIsScheduledAndNothingBreaks) {
    Services::SetNotifications(nullptr);
    NotificationsManager::Instance().SendRewardNotification(MakeLocal(2026, 7, 11, 9, 0, 0));
    NotificationsManager::Instance().CheckNotificationData();
    DailyRewardManager::Instance().Collect();
    EXPECT_EQ(Services::Store().GetInt("reward_day"), 1);
    // An assertion that stops the test, because the next line reads index 1.
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_EQ(analytics->events[1].name, "daily_login");
}

// The span is the clock's 10 July 18:00 minus the stored due time, cut to whole days. A due time
// of 12 July 09:00 lies 39 hours ahead, which gives -1 and not the -2 that rounding down would
// give. Unparsable text reads as the earliest date, and 739806 is the number of days from 1
// January of year 1.
TEST_F(NotificationsManagerTest, OpeningFromAReminderReportsTheDaysSinceTheDueTime) {
    struct Case {
        const char* what;
        bool opened;
        const char* rewardDate;
        std::int32_t rank;
        std::optional<std::int64_t> daysSpan;  // none: nothing reported
    };
    const Case cases[] = {
        {"opened normally", false, "2026-07-01T09:00:00", 0, std::nullopt},
        {"three days and nine hours late", true, "2026-07-07T09:00:00", 0, 3},
        {"just under a day", true, "2026-07-09T18:00:01", 4, 0},
        {"before the due time, truncated toward zero", true, "2026-07-12T09:00:00", 2, -1},
        {"a date that does not parse", true, "later", 0, 739806},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Services::Store().SetString("reward_date", c.rewardDate);
        Services::Store().SetInt("rank", c.rank);
        service_->opened = c.opened;
        analytics->events.clear();
        // The opening is reported once per manager lifetime, so without this reset the cases after
        // the first reported one would record nothing.
        Managers::ResetAll();
        NotificationsManager::Instance().CheckNotificationData();
        if (!c.daysSpan) {
            EXPECT_TRUE(analytics->events.empty());
            continue;
        }
        ASSERT_EQ(analytics->events.size(), 1u);
        // The level is reported counting from 1 while the stored rank counts from 0, so rank 4 is
        // sent as 5.
        EXPECT_EQ(analytics->events[0], AnalyticsEvent("reward_notification", {})
                                             .Add("days_span", *c.daysSpan)
                                             .Add("account_level", static_cast<std::int64_t>(c.rank) + 1));
        EXPECT_EQ(analytics->sends, 0);
    }
}

TEST_F(NotificationsManagerTest, OneLaunchReportsTheOpeningOnce) {
    service_->opened = true;
    NotificationsManager::Instance().CheckNotificationData();
    NotificationsManager::Instance().CheckNotificationData();  // back in the menu after a match
    EXPECT_EQ(analytics->events.size(), 1u);
}

}  // namespace
}  // namespace vd
