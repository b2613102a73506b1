#pragma once
// The platform services the game runs on, installed by the app at start-up (or by a test).
// Each has a harmless default so code that does not care still runs: an in-memory store,
// recording analytics, silent audio, no haptics.

#include <memory>

namespace vd {

class KeyValueStore;
class Analytics;
class AudioService;
class HapticsService;
class AppSystem;
class NotificationService;
class AdvertisingService;
class AttributionService;
class SocialService;
class GraphicsService;

class Services {
public:
    static KeyValueStore& Store();
    static Analytics& AnalyticsService();
    static AudioService& Audio();
    static HapticsService& Haptics();
    static AppSystem& App();
    // The graphics quality setting (kept in memory until an app installs its provider).
    static GraphicsService& Graphics();
    // The optional outside services; null until a provider is installed.
    static NotificationService* Notifications();
    static AdvertisingService* Advertising();
    static AttributionService* Attribution();
    static SocialService* Social();

    static void SetStore(std::shared_ptr<KeyValueStore> s);
    static void SetAnalytics(std::shared_ptr<Analytics> s);
    // The installed analytics service itself, so a wrapper can forward to it and put it back.
    static std::shared_ptr<Analytics> SharedAnalytics();
    static void SetAudio(std::shared_ptr<AudioService> s);
    // The installed audio service itself, so a wrapper can forward to it and put it back.
    static std::shared_ptr<AudioService> SharedAudio();
    static void SetHaptics(std::shared_ptr<HapticsService> s);
    static void SetApp(std::shared_ptr<AppSystem> s);
    static void SetGraphics(std::shared_ptr<GraphicsService> s);
    // The installed graphics provider itself, so a wrapper can forward to it and put it back.
    static std::shared_ptr<GraphicsService> SharedGraphics();
    static void SetNotifications(std::shared_ptr<NotificationService> s);
    static void SetAdvertising(std::shared_ptr<AdvertisingService> s);
    static void SetAttribution(std::shared_ptr<AttributionService> s);
    static void SetSocial(std::shared_ptr<SocialService> s);

    // Back to the defaults (tests call this between cases).
    static void Reset();
};

}  // namespace vd
