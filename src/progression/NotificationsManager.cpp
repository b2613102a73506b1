/*
 * Turns a collected daily reward into two scheduled reminders and reports a launch that came from
 * one. The constructor registers the channel under the same id that scheduling later sends to, so
 * it has to run first. Each method asks for the notification service again and does without it
 * when there is none. Texts come from the localisation table, with built-in English behind them.
 */
#include "progression/NotificationsManager.h"

#include <chrono>
#include <exception>
#include <string>

#include "core/Analytics.h"
#include "core/Log.h"
#include "core/Notifications.h"
#include "core/Services.h"
#include "progression/Localization.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

constexpr std::string_view kNotificationsManagerLog = "notifications";

// Text keys of the channel and of the two reminders, with the English text used when the
// table lacks a key.
struct Text {
    const char* key;
    const char* english;
};
constexpr Text kChannelName = {"daily_reward_channel_name", "Daily rewards"};
constexpr Text kChannelDescription = {"daily_reward_channel_description", "Daily rewards notifications"};
constexpr Text kRewardTitle = {"daily_reward_reminder_title", "Get your daily reward!"};
constexpr Text kRewardText = {"daily_reward_reminder_text", "New epic battles are waiting for you!"};
constexpr Text kReadyTitle = {"daily_reward_ready_title", "Your daily reward is ready!"};
constexpr Text kReadyText = {"daily_reward_ready_text", "Vorndaggers call you to a new battle!"};

// Translate returns an empty string both for an unknown key and for an empty text, so either case
// takes the English one.
std::string Translated(const Text& t) {
    std::string s = Localization::Instance().Translate(t.key);
    return s.empty() ? std::string(t.english) : s;
}

// The texts are looked up now, so a reminder carries the language active when it is scheduled, not
// when it fires.
Notification Reminder(const Text& title, const Text& text, LocalDateTime fireTime) {
    Notification n;
    n.title = Translated(title);
    n.text = Translated(text);
    n.smallIcon = std::string(NotificationsManager::kSmallIcon);
    n.largeIcon = std::string(NotificationsManager::kLargeIcon);
    n.autoCancel = true;
    n.fireTime = fireTime;
    return n;
}

}  // namespace

NotificationsManager::NotificationsManager() {
    NotificationService* service = Services::Notifications();
    if (!service) {
        Log::Info(kNotificationsManagerLog, "no notification service: reminders are off");
        return;
    }
    NotificationChannel channel;
    channel.id = std::string(DailyRewardChannelId);
    channel.name = Translated(kChannelName);
    channel.description = Translated(kChannelDescription);
    channel.importance = kImportanceHigh;
    service->RegisterChannel(channel);
}

void NotificationsManager::SendRewardNotification(LocalDateTime fireTime) {
    NotificationService* service = Services::Notifications();
    if (!service) {
        Log::Info(kNotificationsManagerLog, "no notification service: the daily-reward reminders are not scheduled");
        return;
    }
    // Both reminders are built before either is sent. With a fire time of 09:00 tomorrow, the
    // second is set for 09:00 the day after.
    const Notification reminders[] = {
        Reminder(kRewardTitle, kRewardText, fireTime),
        Reminder(kReadyTitle, kReadyText, fireTime + std::chrono::days(1)),
    };
    const std::string channel(DailyRewardChannelId);
    for (const Notification& n : reminders) {
        std::string error;
        bool sent = false;
        // An exception from the service is treated like a refusal, so it does not reach the code
        // that completes the collection.
        try {
            sent = service->Send(n, channel, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!sent) {
            // The collection is complete already; a refused reminder only costs the reminders.
            Log::Error(kNotificationsManagerLog, "scheduling \"" + n.title + "\" failed: " + error);
            return;
        }
    }
}

void NotificationsManager::CheckNotificationData() {
    NotificationService* service = Services::Notifications();
    if (openingReported_ || !service || !service->OpenedFromNotification()) return;
    // The flag is set only once an opening is confirmed, and before the report, so a failure
    // further down cannot lead to a second report in this run.
    openingReported_ = true;
    // The cast drops the part of a day: 47 hours count as 1. With no reward date stored, the
    // getter falls back to the current time and the span is 0.
    const auto span = std::chrono::duration_cast<std::chrono::days>(Clock::LocalNow() - Preferences::Instance().GetRewardDate());
    AnalyticsEvent event{std::string(kOpenedEvent), {}};
    // Ranks count from 0 and the reported level from 1, so rank 0 is sent as level 1.
    event.Add("days_span", static_cast<std::int64_t>(span.count()))
        .Add("account_level", static_cast<std::int64_t>(RankManager::Instance().Rank()) + 1);
    Services::AnalyticsService().Report(event);
}

}  // namespace vd
