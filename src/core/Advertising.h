#pragma once
// The advertising mediation service for rewarded video. Local providers implement it; the
// rewarded-advert controller (MaxIntegration) is its only caller. Every callback arrives on the
// main thread, from inside Tick, never from inside the call that caused it.
//
// The life of one advert: LoadRewardedAd -> onLoaded (ready) or onLoadFailed; ShowRewardedAd
// -> onDisplayFailed, or the advert plays: onClicked (any number of taps), onRewarded (only when
// it played to the end), then onHidden when it closes.

#include <functional>
#include <string>

namespace vd {

struct AdError {
    int code = 0;         // the provider's error code
    std::string message;  // one line for the log
};

struct AdReward {
    std::string label;  // what the advert unit pays, as the service names it
    int amount = 0;     // how much of it, >= 0
};

struct AdvertisingEvents {
    std::function<void(const std::string& adUnitId)> onLoaded;
    std::function<void(const std::string& adUnitId, const AdError& error)> onLoadFailed;
    std::function<void(const std::string& adUnitId, const AdError& error)> onDisplayFailed;
    std::function<void(const std::string& adUnitId)> onClicked;
    std::function<void(const std::string& adUnitId)> onHidden;
    std::function<void(const std::string& adUnitId, const AdReward& reward)> onRewarded;
};

class AdvertisingService {
public:
    virtual ~AdvertisingService() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts the service; `onInitialized` runs once it is ready to load adverts.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
    // Replaces the rewarded-advert event handlers (an unset handler is skipped).
    virtual void SetEvents(AdvertisingEvents events) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    // Advances the provider's own timers by `deltaSeconds` of game time and delivers the
    // events that fall due. The controller calls it once per frame.
    virtual void Tick(float deltaSeconds) { (void)deltaSeconds; }
};

}  // namespace vd
