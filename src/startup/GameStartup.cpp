#include "startup/GameStartup.h"

#include <memory>

#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frontend/AudioSetup.h"
#include "startup/AdvertOverlay.h"
#include "platform/providers/LocalAttribution.h"
#include "platform/providers/LocalNotifications.h"
#include "platform/providers/LocalSocial.h"
#include "progression/GameSettings.h"
#include "progression/NotificationsManager.h"
#include "services/AfIntegration.h"
#include "services/ConsentPanel.h"
#include "services/FbIntegration.h"
#include "services/MaxIntegration.h"

namespace vd {
namespace {

struct StartupState {
    GameStartup::Options options;
    bool dutiesDone = false;
};

StartupState& State() {
    static StartupState state;
    return state;
}

// The consent panel under the surviving object, hidden until the advert controller shows it.
ConsentPanel* MakeConsentPanel(World& world, GameObject& parent) {
    GameObject* panel = world.Create(GameStartup::kConsentPanelName, &parent.transform());
    panel->SetActive(false);
    return panel->AddComponent<ConsentPanel>();
}

// Once per process: the reminder channel, and the report of a launch from a reminder.
void StartDuties() {
    if (State().dutiesDone) return;
    State().dutiesDone = true;
    NotificationsManager::Instance().CheckNotificationData();
}

}  // namespace

GameStartup::GameStartup(const Options& options) {
    State() = StartupState{options, false};
    Services::SetNotifications(std::make_shared<LocalNotifications>(options.openedFromNotification));
    Services::SetAttribution(std::make_shared<LocalAttribution>());
    Services::SetSocial(std::make_shared<LocalSocial>());
    Services::SetAdvertising(std::make_shared<LocalAdvertising>(options.adverts));
    SceneManager::SetBeforeSceneBuild([](World& world) { PlaceSurvivors(world); });
}

GameStartup::~GameStartup() {
    SceneManager::SetBeforeSceneBuild({});
    Services::SetAdvertising(nullptr);
    Services::SetSocial(nullptr);
    Services::SetAttribution(nullptr);
    Services::SetNotifications(nullptr);
    State() = StartupState{};
}

void GameStartup::PlaceSurvivors(World& world) {
    // The audio first: the settings hand their saved switches to it.
    AudioSetup::AddManagers(world);
    AdvertOverlay::Place(world);  // the panel the adverts play on
    const bool settings = !GameSettings::Instance();
    const bool ads = !MaxIntegration::Instance();
    const bool attribution = !AfIntegration::Instance();
    const bool social = !FbIntegration::Instance();
    if (!settings && !ads && !attribution && !social) return;

    // Filled while inactive, so every component wakes with its fields set, in this order.
    GameObject* services = world.Create(kObjectName);
    services->SetActive(false);
    if (settings) services->AddComponent<GameSettings>();
    MaxIntegration* controller = nullptr;
    if (ads) {
        controller = services->AddComponent<MaxIntegration>();
        controller->gdpr = Ref<ConsentPanel>(MakeConsentPanel(world, *services));
    }
    if (attribution) services->AddComponent<AfIntegration>();
    if (social) services->AddComponent<FbIntegration>();
    services->SetActive(true);

    if (controller && State().options.acceptConsent) controller->AcceptConsentAutomatically();
    StartDuties();
}

}  // namespace vd
