#pragma once
// The system's local notifications: channels, scheduled notifications, and whether the app
// was opened by tapping one.

#include <string>

#include "core/Clock.h"

namespace vd {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 0;  // 0 none .. 4 high; the platform maps it to its own scale
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    bool autoCancel = false;
    LocalDateTime fireTime{};
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules a notification; returns false and fills `error` when the platform refuses.
    virtual bool Send(const Notification& notification, const std::string& channelId, std::string& error) = 0;
    virtual bool OpenedFromNotification() const = 0;
};

}  // namespace vd
