#pragma once
// The rewarded-advert controller: it starts the advertising service, asks for the player's
// consent on the first launch, keeps one rewarded advert loaded, shows it on request, passes
// the outcome back to the caller and reports the advert events. It sits in the first scene and
// survives scene changes; a later copy removes itself.
//
// Offers do not call ShowRewardedAd themselves: they go through their screen's AdsLoader,
// which waits for an advert to be ready. The outcome reaches the caller exactly once per shown
// advert: true when the advert paid its reward (played to the end), false when it failed to
// display or was closed before the end. A service may report the reward just after the advert
// closed, so a close without a reward answers false only after a short grace period
// ("ads.RewardGraceSeconds" in the settings).
//
// The advertising service (Services::Advertising()) is ticked from Update, once per frame.

#include <cstdint>
#include <functional>
#include <string>

#include "core/Advertising.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/SurvivingComponent.h"
#include "services/ConsentPanel.h"

namespace vd {

class AdvertisingService;

class MaxIntegration : public SurvivingComponent<MaxIntegration> {
public:
    using ResultAction = std::function<void(bool watched)>;

    static constexpr float kLoadRetrySeconds = 3.0f;  // game seconds between failed loads
    // Game seconds a reward may come after its advert closed, when the settings name none.
    static constexpr float kDefaultRewardGraceSeconds = 1.0f;
    static constexpr const char* kSdkKeySetting = "ads.SdkKey";
    static constexpr const char* kRewardGraceSetting = "ads.RewardGraceSeconds";
    static constexpr const char* kAdUnitSetting = "ads.RewardedAdUnitId";
    static constexpr const char* kMenuControllerTag = "MenuController";

    // Analytics event names and values.
    static constexpr const char* kEventAvailable = "video_ads_available";
    static constexpr const char* kEventStarted = "video_ads_started";
    static constexpr const char* kEventWatch = "video_ads_watch";
    static constexpr const char* kAdTypeRewarded = "rewarded";
    static constexpr const char* kResultSuccess = "success";
    static constexpr const char* kResultStart = "start";
    static constexpr const char* kResultClicked = "clicked";
    static constexpr const char* kResultWatched = "watched";

    Ref<ConsentPanel> gdpr;        // the consent panel, set in the scene, hidden at start
    std::string SdkKey;            // the app's key at the service, from the settings; never logged
    std::string RewardedAdUnitId;  // the rewarded advert unit, from the settings
    ResultAction onRewardedResult; // the caller of the advert on screen; empty when none is pending
    std::string placement;         // placement of the advert last shown, for analytics
    bool clicked = false;          // the player tapped the advert on screen
    float rewardGraceSeconds = kDefaultRewardGraceSeconds;  // from the settings

    void Awake() override;
    void Update() override;

    // The consent panel's accept: consent given, not age-restricted, panel hidden,
    // "first_launch" stored as 0, adverts set up.
    void AcceptGdpr();
    // Subscribes to the rewarded-advert events and loads the first advert.
    void InitializeRewardedAds();
    void LoadRewardedAd();
    bool IsRewardedAdReady() const;
    // Shows the ready advert with `action` as its outcome callback and `source` as its
    // placement. With no advert ready it does nothing: no callback, no report.
    void ShowRewardedAd(ResultAction action, const std::string& source);

    // The service's rewarded-advert events.
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward);

    // The headless app's stand-in for the player's tap on accept: accepts the consent panel
    // now if it is open, or as soon as it would open. Does nothing once consent is settled.
    void AcceptConsentAutomatically();
    // The consent panel is waiting for the player.
    bool IsConsentPending() const { return consentPending_; }
    // InitializeRewardedAds has run (after consent, or at once on later launches).
    bool AreRewardedAdsInitialized() const { return rewardedAdsInitialized_; }

private:
    void OnServiceInitialized();
    void HideMenuOutline(bool hide);
    Sequence RetryLoad();
    // Answers false for advert `advert` if it still has not paid once the grace period is over.
    Sequence AwaitLateReward(std::uint64_t advert);
    void ReportAdEvent(const char* name, const char* result) const;
    static AdvertisingService* Service();

    bool serviceInitialized_ = false;
    bool consentPending_ = false;
    bool acceptWhenAsked_ = false;
    bool rewardedAdsInitialized_ = false;
    bool retryWaiting_ = false;
    std::uint64_t advertsShown_ = 0;  // counts ShowRewardedAd calls that showed an advert
};

}  // namespace vd
