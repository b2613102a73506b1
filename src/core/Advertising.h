#pragma once
// The advertising mediation service for rewarded video. Local providers implement it; the
// rewarded-advert controller is its only caller. Callbacks arrive on the main thread.

#include <functional>
#include <string>

namespace vd {

struct AdInfo {
    std::string adUnitId;
    std::string networkName;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdvertisingEvents {
    std::function<void(const std::string& adUnitId, const AdInfo&)> onLoaded;
    std::function<void(const std::string& adUnitId, const std::string& error)> onLoadFailed;
    std::function<void(const std::string& adUnitId, const AdInfo&)> onDisplayed;
    std::function<void(const std::string& adUnitId, const std::string& error, const AdInfo&)> onDisplayFailed;
    std::function<void(const std::string& adUnitId, const AdInfo&)> onClicked;
    std::function<void(const std::string& adUnitId, const AdInfo&)> onHidden;
    std::function<void(const std::string& adUnitId, const AdReward&, const AdInfo&)> onRewarded;
};

class AdvertisingService {
public:
    virtual ~AdvertisingService() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
    virtual void SetEvents(AdvertisingEvents events) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    // Advances the provider's own timers (a local provider plays its advert over a few frames).
    virtual void Tick(float deltaSeconds) { (void)deltaSeconds; }
};

}  // namespace vd
