#pragma once
// The rewarded-advert service of the desktop and headless apps. There is no advertising
// network behind it: it keeps the state a mediation service would and plays its adverts in
// game time, so the game's side can be exercised end to end.
//
// Everything advances on Tick (MaxIntegration calls it once per frame), and every event is
// delivered from Tick, in the order it happened, never from inside the call that caused it:
//   Initialize  -> the callback on the next Tick;
//   Load        -> onLoaded (or onLoadFailed) kLoadSeconds later;
//   Show        -> the advert plays for kAdvertSeconds, then onRewarded; it closes (onHidden)
//                  by itself or when the panel's Close() is pressed, depending on the outcome.
//
// How adverts turn out is the outcome:
//   Interactive  the desktop app: a full-screen panel plays the advert with a close button.
//                The reward comes only when it plays to the end; closing earlier gives none.
//   Fill         every advert loads and is watched to the end, then closes by itself.
//   NoFill       every load fails (the controller retries).
//   Fail         adverts load, but every show fails to display.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Advertising.h"

namespace vd {

class LocalAdvertising final : public AdvertisingService {
public:
    enum class Outcome { Interactive, Fill, NoFill, Fail };

    static constexpr float kLoadSeconds = 1.0f;    // game seconds from a load request to its result
    static constexpr float kAdvertSeconds = 5.0f;  // game seconds an advert plays before it pays
    static constexpr const char* kRewardLabel = "reward";
    static constexpr int kRewardAmount = 1;

    // Error codes of onLoadFailed and onDisplayFailed.
    static constexpr int kErrorNotInitialized = 1;  // a load before the service was initialised
    static constexpr int kErrorNoAdUnit = 2;        // a load without an advert unit id
    static constexpr int kErrorNoFill = 3;          // no advert to serve
    static constexpr int kErrorNotReady = 4;        // a show with no advert loaded for the unit
    static constexpr int kErrorAlreadyShowing = 5;  // a show while another advert is on screen
    static constexpr int kErrorDisplayFailed = 6;   // the advert could not be displayed

    explicit LocalAdvertising(Outcome outcome = Outcome::Interactive) : outcome_(outcome) {}

    // "fill", "nofill" or "fail" (the headless app's choices); none for anything else.
    static std::optional<Outcome> ParseOutcome(std::string_view text);
    static std::string_view OutcomeName(Outcome outcome);

    // AdvertisingService
    void SetSdkKey(const std::string& key) override;
    void Initialize(std::function<void()> onInitialized) override;
    void SetHasUserConsent(bool consent) override { consent_ = consent; }
    void SetIsAgeRestrictedUser(bool restricted) override { ageRestricted_ = restricted; }
    void SetEvents(AdvertisingEvents events) override { events_ = std::move(events); }
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void Tick(float deltaSeconds) override;

    Outcome outcome() const { return outcome_; }
    // Takes effect at once: a load in progress ends by the new outcome.
    void SetOutcome(Outcome outcome) { outcome_ = outcome; }

    bool IsInitialized() const { return initialized_; }
    bool HasSdkKey() const { return !sdkKey_.empty(); }
    bool HasUserConsent() const { return consent_; }
    bool IsAgeRestrictedUser() const { return ageRestricted_; }

    // What the advert panel shows, and its buttons.
    // True from a successful show until the advert closes.
    bool IsShowing() const { return showing_.active; }
    // Seconds of the advert still to play (0 once it has played to the end or when none shows).
    float SecondsLeft() const;
    // The advert on screen has played to the end and paid its reward.
    bool HasEarnedReward() const { return showing_.active && showing_.rewarded; }
    // The player taps the advert (reported as clicked).
    void Click();
    // The panel's close button: the advert closes, with its reward only if it played to the end.
    void Close();

private:
    enum class SlotState { Empty, Loading, Ready };
    enum class EventKind { Initialized, Loaded, LoadFailed, DisplayFailed, Clicked, Rewarded, Hidden };
    struct PendingEvent {
        EventKind kind;
        std::string adUnitId;
        AdError error;
    };
    struct Showing {
        bool active = false;
        std::string adUnitId;
        float playedSeconds = 0.0f;  // game seconds, 0..kAdvertSeconds
        bool rewarded = false;
    };

    void Queue(EventKind kind, std::string adUnitId = {}, AdError error = {});
    void Deliver(const PendingEvent& event);

    Outcome outcome_;
    std::string sdkKey_;  // never logged
    bool initializeRequested_ = false;
    bool initialized_ = false;
    std::function<void()> onInitialized_;
    bool consent_ = false;
    bool ageRestricted_ = false;
    bool unitShapeWarned_ = false;
    AdvertisingEvents events_;

    SlotState slotState_ = SlotState::Empty;
    std::string slotUnit_;
    float loadSecondsLeft_ = 0.0f;  // game seconds until the load in progress gives its result
    Showing showing_;
    std::vector<PendingEvent> pending_;  // in the order they happened
};

}  // namespace vd
