/*
 * Stores channels and reminders as JSON texts and holds no copy of them in memory, so each call
 * decodes the stored array afresh. Writers build on the same readers: they decode the current
 * list, change it, encode it with ToText and store the whole array again, which also drops entries
 * that no longer parse. A channel has to be registered before Send accepts a reminder for it.
 */
#include "platform/providers/LocalNotifications.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/KeyValueStore.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "core/Services.h"

namespace vd {
namespace {

constexpr std::string_view kLocalNotificationsLog = "notifications";

std::vector<std::string> ReadArray(std::string_view key) {
    // A key that was never written reads as an empty list, so the first registration or reminder
    // needs no setup.
    return Services::Store().GetStringArray(key).value_or(std::vector<std::string>{});
}

std::string ToText(const NotificationChannel& c) {
    return nlohmann::json{{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}}
        .dump();
}

// The keys must match those ScheduledOf reads, and fireTime must come out as text ParseIsoText
// accepts; otherwise the reminder is dropped at the next read.
std::string ToText(const LocalNotifications::Scheduled& s) {
    const Notification& n = s.notification;
    return nlohmann::json{{"channel", s.channelId},       {"title", n.title},          {"text", n.text},
                          {"smallIcon", n.smallIcon},     {"largeIcon", n.largeIcon},  {"autoCancel", n.autoCancel},
                          {"fireTime", ToIsoText(n.fireTime)}}
        .dump();
}

// A stored entry is outside input: anything that is not the expected object reads as absent.
std::optional<nlohmann::json> ParseObject(const std::string& text) {
    auto j = ParseJson(text);
    if (!j || !j->is_object()) return std::nullopt;
    return j;
}

// Checks the JSON type before converting, so a damaged field gives the fallback instead of
// throwing: an importance stored as the text "3" or as 3.5 reads as 0.
template <typename T>
T Field(const nlohmann::json& j, const char* key, T fallback) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : fallback;
    } else if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : fallback;
    } else {
        return it->is_number_integer() ? it->template get<T>() : fallback;
    }
}

std::optional<NotificationChannel> ChannelOf(const std::string& text) {
    const auto j = ParseObject(text);
    if (!j) return std::nullopt;
    NotificationChannel c;
    c.id = Field<std::string>(*j, "id", "");
    // Channels are matched by id, so an entry without one is useless and is skipped; the other
    // fields may be missing.
    if (c.id.empty()) return std::nullopt;
    c.name = Field<std::string>(*j, "name", "");
    c.description = Field<std::string>(*j, "description", "");
    c.importance = Field<int>(*j, "importance", 0);
    return c;
}

std::optional<LocalNotifications::Scheduled> ScheduledOf(const std::string& text) {
    const auto j = ParseObject(text);
    if (!j) return std::nullopt;
    const auto fireTime = ParseIsoText(Field<std::string>(*j, "fireTime", ""));
    LocalNotifications::Scheduled s;
    s.channelId = Field<std::string>(*j, "channel", "");
    // A reminder needs a readable time and a channel; the remaining fields fall back to empty or
    // false.
    if (!fireTime || s.channelId.empty()) return std::nullopt;
    Notification& n = s.notification;
    n.title = Field<std::string>(*j, "title", "");
    n.text = Field<std::string>(*j, "text", "");
    n.smallIcon = Field<std::string>(*j, "smallIcon", "");
    n.largeIcon = Field<std::string>(*j, "largeIcon", "");
    n.autoCancel = Field<bool>(*j, "autoCancel", false);
    n.fireTime = *fireTime;
    return s;
}

}  // namespace

// Rebuilds the list in its order: with A, B, C stored, registering B again gives A, new B, C,
// while an unseen D goes to the end.
void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    std::vector<std::string> entries;
    bool replaced = false;
    for (const NotificationChannel& c : Channels()) {
        if (c.id == channel.id) {
            entries.push_back(ToText(channel));
            replaced = true;
        } else {
            entries.push_back(ToText(c));
        }
    }
    if (!replaced) entries.push_back(ToText(channel));
    if (!Services::Store().SetStringArray(kChannelsKey, entries)) {
        Log::Warn(kLocalNotificationsLog, "channel \"" + channel.id + "\" could not be saved");
    }
}

bool LocalNotifications::Send(const Notification& notification, const std::string& channelId, std::string& error) {
    // Checked before anything is written, so a refused reminder leaves the stored schedule
    // untouched.
    const auto channels = Channels();
    const bool known = std::any_of(channels.begin(), channels.end(), [&](const auto& c) { return c.id == channelId; });
    if (!known) {
        error = "notification channel \"" + channelId + "\" is not registered";
        return false;
    }
    // Reminders already due were shown by now; only the ones still ahead stay on the schedule.
    const LocalDateTime now = Clock::LocalNow();
    std::vector<std::string> entries;
    for (const Scheduled& s : ScheduledNotifications()) {
        // A reminder due exactly now is kept. The new one is added below without this test, so one
        // already past stays until the next Send.
        if (s.notification.fireTime >= now) entries.push_back(ToText(s));
    }
    entries.push_back(ToText(Scheduled{channelId, notification}));
    // One write carries both the pruned list and the new reminder.
    if (!Services::Store().SetStringArray(kScheduledKey, entries)) {
        error = "the save store refused the reminder \"" + notification.title + "\"";
        return false;
    }
    return true;
}

std::vector<NotificationChannel> LocalNotifications::Channels() const {
    std::vector<NotificationChannel> out;
    for (const std::string& text : ReadArray(kChannelsKey)) {
        if (auto c = ChannelOf(text)) out.push_back(std::move(*c));
    }
    return out;
}

std::vector<LocalNotifications::Scheduled> LocalNotifications::ScheduledNotifications() const {
    std::vector<Scheduled> out;
    for (const std::string& text : ReadArray(kScheduledKey)) {
        if (auto s = ScheduledOf(text)) out.push_back(std::move(*s));
    }
    return out;
}

}  // namespace vd
