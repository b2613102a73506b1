/*
 * Plays one coin offer through the menu's own code in a short-lived world and measures the effect
 * from outside: coins are the change in the CurrencyManager balance, seconds the change in game
 * time. After the tap, a loop steps the world in fixed frames until the wait is hidden and no
 * result callback is pending, with a time limit behind it.
 */
#include "arena/sim/CareerMenuAdvert.h"

#include "arena/sim/FlowPilot.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frontend/menu/MenuController.h"
#include "progression/CurrencyManager.h"
#include "services/AdPlacement.h"
#include "services/AdsLoader.h"
#include "services/MaxIntegration.h"

namespace vd {
namespace {

constexpr const char* kServicesObject = "GameServices";
constexpr const char* kMenuObject = "MenuController";
constexpr const char* kLoaderObject = "AdsLoader";
// Game seconds after the patience for an advert that did start to play out and pay.
constexpr float kAdvertAllowance = 30.0f;

}  // namespace

CareerMenuAdvert::Outcome CareerMenuAdvert::Watch() {
    Outcome outcome;
    World world;
    // Reuses a running integration and creates one only when there is none. If there is still no
    // instance, the outcome stays "not offered".
    if (!MaxIntegration::Instance()) world.Create(kServicesObject)->AddComponent<MaxIntegration>();
    MaxIntegration* ads = MaxIntegration::Instance();
    if (!ads) return outcome;
    ads->AcceptConsentAutomatically();

    GameObject* menuObject = world.Create(kMenuObject);
    menuObject->SetTag(MenuController::kTag);
    auto* menu = menuObject->AddComponent<MenuController>();
    GameObject* loaderObject = world.Create(kLoaderObject);
    auto* loader = loaderObject->AddComponent<AdsLoader>();
    loaderObject->SetActive(false);
    menu->adsLoader = loader;

    const float frame = 1.0f / static_cast<float>(kFrameRate);
    const double start = Time::timeAsDouble();
    const std::int32_t coinsBefore = CurrencyManager::Instance().Coins();
    world.Frame(frame);  // the menu has started
    menu->GetMoreCoins(AdPlacement::MenuCoins);
    outcome.offered = true;
    const float giveUpAt = Time::time() + FlowPilot::kPatience;
    const float lastFrame = giveUpAt + kAdvertAllowance;
    for (;;) {
        world.Frame(frame);
        const float now = Time::time();
        const bool waiting = loader->IsShown();
        // A hidden wait alone is not the end: while onRewardedResult is set the result is still
        // due, and leaving then would miss its coins.
        if (!waiting && !ads->onRewardedResult) break;  // paid, failed, or given up
        if (waiting && now >= giveUpAt) loader->Close();  // no advert came: the player closes the wait
        if (now >= lastFrame) break;
    }
    outcome.coins = CurrencyManager::Instance().Coins() - coinsBefore;
    outcome.seconds = Time::timeAsDouble() - start;
    return outcome;
}

}  // namespace vd
