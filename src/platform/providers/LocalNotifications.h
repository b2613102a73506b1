#pragma once
// The local notification service of the desktop and headless apps. There is no system tray to
// post to, so the service keeps what a phone would: the registered channels and the scheduled
// reminders, each as one JSON text in a text array of the save store (Services::Store()).
// Reminders whose fire time has passed are dropped the next time one is scheduled, so the
// list stays short. Whether the app was opened from a reminder is told by the app, which
// starts with `--from-notification` when a reminder launched it.

#include <string>
#include <string_view>
#include <vector>

#include "core/Notifications.h"

namespace vd {

class LocalNotifications final : public NotificationService {
public:
    // Save-store keys of this service (text arrays, one JSON object per entry).
    static constexpr std::string_view kChannelsKey = "notification_channels";
    static constexpr std::string_view kScheduledKey = "notification_schedule";

    // One reminder on the schedule and the channel it goes to.
    struct Scheduled {
        std::string channelId;
        Notification notification;
    };

    explicit LocalNotifications(bool openedFromNotification = false) : openedFromNotification_(openedFromNotification) {}

    // Adds the channel, or replaces the one with the same id.
    void RegisterChannel(const NotificationChannel& channel) override;
    // Schedules a reminder on a registered channel; false with `error` filled when the channel
    // is unknown or the store refuses the write.
    bool Send(const Notification& notification, const std::string& channelId, std::string& error) override;
    bool OpenedFromNotification() const override { return openedFromNotification_; }

    // The app tells whether this launch came from tapping a reminder.
    void SetOpenedFromNotification(bool opened) { openedFromNotification_ = opened; }

    // What the store holds, in registration and scheduling order; damaged entries are skipped.
    std::vector<NotificationChannel> Channels() const;
    std::vector<Scheduled> ScheduledNotifications() const;

private:
    bool openedFromNotification_ = false;
};

}  // namespace vd
