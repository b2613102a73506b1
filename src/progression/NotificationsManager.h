#pragma once
// The daily-reward reminders: registers the reminder channel when it is created, schedules
// the two reminders after each collection, and reports when the app was opened from one.
// Scheduling failures are logged and swallowed; without a notification service installed
// nothing is scheduled (one log line).

#include <string_view>

#include "core/Clock.h"
#include "core/Managers.h"

namespace vd {

class NotificationsManager {
public:
    static constexpr std::string_view DailyRewardChannelId = "daily_reward_channel";
    static constexpr int kImportanceHigh = 4;  // on the service's 0..4 scale
    static constexpr std::string_view kSmallIcon = "daily_reward_small";
    static constexpr std::string_view kLargeIcon = "daily_reward_large";
    static constexpr std::string_view kOpenedEvent = "reward_notification";

    // Registers the channel "daily_reward_channel".
    NotificationsManager();
    static NotificationsManager& Instance() { return Manager<NotificationsManager>::Instance(); }

    // Schedules "get your reward" at `fireTime` and "your reward is ready" a day later, in
    // that order; a failure on the first drops the second.
    void SendRewardNotification(LocalDateTime fireTime);
    // Each menu start: reports "reward_notification" when this launch came from a reminder
    // (once per launch; later menu starts of the same run report nothing).
    void CheckNotificationData();

private:
    bool openingReported_ = false;
};

}  // namespace vd
