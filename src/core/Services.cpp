/*
 * Holds the one registry of services that the static getters and setters work on. The six required
 * ones start as defaults, and a null given to their setters puts a fresh default back, so their
 * getters dereference without a check. The four optional ones start null and can be set to null
 * again, so callers must test the pointer. A setter drops the registry's share of the old service,
 * so a reference or raw pointer fetched earlier may dangle afterwards.
 */
#include "core/Services.h"

#include "core/Advertising.h"
#include "core/Analytics.h"
#include "core/AppSystem.h"
#include "core/Attribution.h"
#include "core/Audio.h"
#include "core/Graphics.h"
#include "core/Haptics.h"
#include "core/MemoryStore.h"
#include "core/Notifications.h"

namespace vd {
namespace {

struct Registry {
    std::shared_ptr<KeyValueStore> store = std::make_shared<MemoryStore>();
    std::shared_ptr<Analytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<AudioService> audio = std::make_shared<SilentAudio>();
    std::shared_ptr<HapticsService> haptics = std::make_shared<NoHaptics>();
    // SetApp(nullptr) builds the same headless "en" default; change both together or it and Reset
    // will disagree.
    std::shared_ptr<AppSystem> app = std::make_shared<BasicAppSystem>(PlatformKind::Headless, "en");
    std::shared_ptr<GraphicsService> graphics = std::make_shared<KeptGraphics>();
    std::shared_ptr<NotificationService> notifications;
    std::shared_ptr<AdvertisingService> advertising;
    std::shared_ptr<AttributionService> attribution;
    std::shared_ptr<SocialService> social;
};

// Built on the first call, so code running during static initialisation still finds the defaults
// in place.
Registry& R() {
    static Registry r;
    return r;
}

}  // namespace

KeyValueStore& Services::Store() { return *R().store; }
Analytics& Services::AnalyticsService() { return *R().analytics; }
std::shared_ptr<Analytics> Services::SharedAnalytics() { return R().analytics; }
AudioService& Services::Audio() { return *R().audio; }
std::shared_ptr<AudioService> Services::SharedAudio() { return R().audio; }
HapticsService& Services::Haptics() { return *R().haptics; }
AppSystem& Services::App() { return *R().app; }
GraphicsService& Services::Graphics() { return *R().graphics; }
std::shared_ptr<GraphicsService> Services::SharedGraphics() { return R().graphics; }
NotificationService* Services::Notifications() { return R().notifications.get(); }
AdvertisingService* Services::Advertising() { return R().advertising.get(); }
AttributionService* Services::Attribution() { return R().attribution.get(); }
SocialService* Services::Social() { return R().social.get(); }

// The null test comes before the move and only the chosen branch runs, so no default is built when
// a service is given.
void Services::SetStore(std::shared_ptr<KeyValueStore> s) { R().store = s ? std::move(s) : std::make_shared<MemoryStore>(); }
void Services::SetAnalytics(std::shared_ptr<Analytics> s) {
    R().analytics = s ? std::move(s) : std::make_shared<RecordingAnalytics>();
}
void Services::SetAudio(std::shared_ptr<AudioService> s) { R().audio = s ? std::move(s) : std::make_shared<SilentAudio>(); }
void Services::SetHaptics(std::shared_ptr<HapticsService> s) {
    R().haptics = s ? std::move(s) : std::make_shared<NoHaptics>();
}
void Services::SetApp(std::shared_ptr<AppSystem> s) {
    R().app = s ? std::move(s) : std::make_shared<BasicAppSystem>(PlatformKind::Headless, "en");
}
void Services::SetGraphics(std::shared_ptr<GraphicsService> s) {
    R().graphics = s ? std::move(s) : std::make_shared<KeptGraphics>();
}
void Services::SetNotifications(std::shared_ptr<NotificationService> s) { R().notifications = std::move(s); }
void Services::SetAdvertising(std::shared_ptr<AdvertisingService> s) { R().advertising = std::move(s); }
void Services::SetAttribution(std::shared_ptr<AttributionService> s) { R().attribution = std::move(s); }
void Services::SetSocial(std::shared_ptr<SocialService> s) { R().social = std::move(s); }

// The new registry is complete before it replaces the old one; the optional services end up null
// again.
void Services::Reset() { R() = Registry{}; }

}  // namespace vd
