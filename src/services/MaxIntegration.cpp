/*
 * Runs rewarded adverts from service start to the caller's answer. Awake starts the service, and
 * OnServiceInitialized either goes straight to loading or, on a first launch, waits for
 * AcceptGdpr. InitializeRewardedAds registers the events and loads the first advert; after that a
 * failed load, a failed display and a dismissal each lead to another load. The caller's callback
 * waits in onRewardedResult, and whichever comes first, reward, display failure, grace timeout or
 * a newer advert, empties that slot and answers it.
 */
#include "services/MaxIntegration.h"

#include <algorithm>
#include <utility>

#include "core/Analytics.h"
#include "core/AppSystem.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"
#include "services/OutlineSwitch.h"

namespace vd {
namespace {

constexpr std::string_view kMaxIntegrationLog = "ads";

// Says whether a setting is there without ever printing its value.
void LogSettingPresence(const std::string& value, std::string_view what, std::string_view setting) {
    if (value.empty()) {
        Log::Warn(kMaxIntegrationLog, std::string(what) + " missing: set " + std::string(setting) + " in assets/settings.json");
    } else {
        Log::Info(kMaxIntegrationLog, std::string(what) + " set");
    }
}

std::string Describe(const AdError& error) { return "error " + std::to_string(error.code) + ": " + error.message; }

// Takes the callback out before calling it, so it runs once even if it starts another advert.
void Resolve(MaxIntegration::ResultAction& slot, bool watched) {
    MaxIntegration::ResultAction action = std::move(slot);
    slot = nullptr;
    if (action) action(watched);
}

}  // namespace

AdvertisingService* MaxIntegration::Service() { return Services::Advertising(); }

void MaxIntegration::Awake() {
    if (!ClaimInstance()) return;
    SdkKey = Settings::GetString(kSdkKeySetting);
    RewardedAdUnitId = Settings::GetString(kAdUnitSetting);
    // A negative setting is raised to 0, so -3 means the caller is not kept waiting for a late
    // reward.
    rewardGraceSeconds = std::max(0.0f, Settings::GetFloat(kRewardGraceSetting, kDefaultRewardGraceSeconds));
    LogSettingPresence(SdkKey, "advertising key", kSdkKeySetting);
    LogSettingPresence(RewardedAdUnitId, "rewarded advert unit id", kAdUnitSetting);

    AdvertisingService* service = Service();
    if (!service) {
        Log::Warn(kMaxIntegrationLog, "no advertising service installed: rewarded adverts are off");
        return;
    }
    // The service may answer after this component is gone, so the callback holds a Ref and tests
    // it before use.
    Ref<MaxIntegration> self(this);
    service->SetSdkKey(SdkKey);
    service->Initialize([self] {
        if (self) self->OnServiceInitialized();
    });
}

void MaxIntegration::Update() {
    if (AdvertisingService* service = Service()) service->Tick(Time::deltaTime());
}

void MaxIntegration::OnServiceInitialized() {
    serviceInitialized_ = true;
    // The first-launch flag doubles as the record of consent: AcceptGdpr clears it, so later
    // launches skip the panel and load at once.
    if (!Preferences::Instance().GetFirstLaunch()) {
        InitializeRewardedAds();
        return;
    }
    // An automatic accept was requested before the service was ready; it is honoured now, without
    // showing the panel or touching the outline.
    if (acceptWhenAsked_) {
        AcceptGdpr();
        return;
    }
    // Set even when the scene has no panel, so that AcceptConsentAutomatically can still complete
    // the consent.
    consentPending_ = true;
    HideMenuOutline(true);
    if (gdpr) {
        gdpr->Show();
    } else {
        Log::Warn(kMaxIntegrationLog, "no consent panel in the scene: rewarded adverts wait for consent");
    }
}

void MaxIntegration::AcceptGdpr() {
    // The consent flags reach the service before InitializeRewardedAds below requests the first
    // advert.
    if (AdvertisingService* service = Service()) {
        service->SetHasUserConsent(true);
        service->SetIsAgeRestrictedUser(false);
    }
    if (gdpr) gdpr->Hide();
    consentPending_ = false;
    Preferences::Instance().SetFirstLaunch(false);
    // Accepting again must not register the events and request a load a second time.
    if (!rewardedAdsInitialized_) InitializeRewardedAds();
}

void MaxIntegration::AcceptConsentAutomatically() {
    // Three cases: consent is being asked for, so accept now; the service is not ready, so
    // remember the wish for OnServiceInitialized; or it is ready and nothing is pending, so there
    // is nothing to do.
    if (consentPending_) {
        HideMenuOutline(false);  // the player's accept would switch it back on through the menu
        AcceptGdpr();
    } else if (!serviceInitialized_) {
        acceptWhenAsked_ = true;
    }
}

void MaxIntegration::HideMenuOutline(bool hide) {
    // Scenes without a tagged menu object, or with one that has no OutlineSwitch, are left as they
    // are.
    GameObject* menu = world().FindWithTag(kMenuControllerTag);
    if (!menu) return;
    if (auto* outline = menu->GetComponent<OutlineSwitch>()) outline->HideOutline(hide);
}

void MaxIntegration::InitializeRewardedAds() {
    rewardedAdsInitialized_ = true;
    AdvertisingService* service = Service();
    if (!service) return;
    Ref<MaxIntegration> self(this);
    AdvertisingEvents events;
    events.onLoadFailed = [self](const std::string& unit, const AdError& error) {
        if (self) self->OnRewardedAdFailedEvent(unit, error);
    };
    events.onDisplayFailed = [self](const std::string& unit, const AdError& error) {
        if (self) self->OnRewardedAdFailedToDisplayEvent(unit, error);
    };
    events.onClicked = [self](const std::string& unit) {
        if (self) self->OnRewardedAdClickedEvent(unit);
    };
    events.onHidden = [self](const std::string& unit) {
        if (self) self->OnRewardedAdDismissedEvent(unit);
    };
    events.onRewarded = [self](const std::string& unit, const AdReward& reward) {
        if (self) self->OnRewardedAdReceivedRewardEvent(unit, reward);
    };
    // Events are registered before the first load, so a failure of that very load already reaches
    // the retry.
    service->SetEvents(std::move(events));
    LoadRewardedAd();
}

void MaxIntegration::LoadRewardedAd() {
    if (AdvertisingService* service = Service()) service->LoadRewardedAd(RewardedAdUnitId);
}

bool MaxIntegration::IsRewardedAdReady() const {
    const AdvertisingService* service = Service();
    return service && service->IsRewardedAdReady(RewardedAdUnitId);
}

void MaxIntegration::ShowRewardedAd(ResultAction action, const std::string& source) {
    // Callers check IsRewardedAdReady first: when no advert is ready this returns without calling
    // `action`.
    if (!IsRewardedAdReady()) return;
    // One outcome per advert: a caller still waiting is told it got nothing.
    Resolve(onRewardedResult, false);
    // The callback, placement and click flag are set before the service is asked to show, because
    // its events and the reports below read them.
    onRewardedResult = std::move(action);
    placement = source;
    clicked = false;
    ++advertsShown_;
    Service()->ShowRewardedAd(RewardedAdUnitId);
    ReportAdEvent(kEventAvailable, kResultSuccess);
    ReportAdEvent(kEventStarted, kResultStart);
}

void MaxIntegration::OnRewardedAdFailedEvent(const std::string&, const AdError& error) {
    Log::Debug(kMaxIntegrationLog, "rewarded advert failed to load (" + Describe(error) + "); retrying");
    // Several failures during one wait share a single retry instead of each starting its own.
    if (retryWaiting_) return;  // one retry at a time
    retryWaiting_ = true;
    StartSequence(RetryLoad());
}

Sequence MaxIntegration::RetryLoad() {
    co_await Wait(kLoadRetrySeconds);
    // Cleared before the load, so that if this attempt fails as well, the failure can schedule the
    // next retry.
    retryWaiting_ = false;
    LoadRewardedAd();
}

void MaxIntegration::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError& error) {
    Log::Info(kMaxIntegrationLog, "rewarded advert failed to display (" + Describe(error) + ")");
    // The next advert is requested before the caller hears the outcome, as its callback may go on
    // to other work.
    LoadRewardedAd();
    Resolve(onRewardedResult, false);
}

void MaxIntegration::OnRewardedAdClickedEvent(const std::string&) { clicked = true; }

void MaxIntegration::OnRewardedAdDismissedEvent(const std::string&) {
    LoadRewardedAd();
    // The click flag is read for the report first and reset afterwards, so a click counts for this
    // advert alone.
    ReportAdEvent(kEventWatch, clicked ? kResultClicked : kResultWatched);
    clicked = false;
    // Closed before it paid, as far as we know yet: the reward may still be on its way. After
    // the grace period the caller hears false rather than waiting for ever.
    if (onRewardedResult) StartSequence(AwaitLateReward(advertsShown_));
}

// The advert's number is taken when the wait starts. If advert 4 is dismissed and advert 5 is
// shown during the wait, 4 no longer equals advertsShown_, and the callback of advert 5 is left
// alone.
Sequence MaxIntegration::AwaitLateReward(std::uint64_t advert) {
    co_await Wait(rewardGraceSeconds);
    // a reward that came meanwhile has answered; a newer advert has a caller of its own
    if (advert == advertsShown_) Resolve(onRewardedResult, false);
}

void MaxIntegration::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&) {
    // Works in either order with the dismissal. A reward that comes first empties the slot, so the
    // dismissal starts no wait; one that comes within the grace period answers true, and the
    // timeout then finds the slot empty.
    Resolve(onRewardedResult, true);
}

void MaxIntegration::ReportAdEvent(const char* name, const char* result) const {
    AnalyticsEvent e;
    // Uses the placement stored by ShowRewardedAd, so it describes the advert shown last.
    // Connection is sent as 1 or 0, and the level is the rank plus one: rank 0 is reported as
    // level 1.
    e.name = name;
    e.Add("ad_type", kAdTypeRewarded)
        .Add("placement", placement)
        .Add("result", result)
        .Add("connection", std::int64_t{Services::App().IsNetworkReachable() ? 1 : 0})
        .Add("account_level", std::int64_t{RankManager::Instance().Rank()} + 1);
    Services::AnalyticsService().Report(e);
}

}  // namespace vd
