/*
 * Simulates a rewarded-advert service as a small state machine driven by Tick. One slot holds the
 * advert being loaded or ready, and showing_ holds the one on screen; they are separate, so the
 * next advert can load while one plays. Calls change this state or queue an event, and Tick
 * advances the timers and then delivers the queue. A normal run is Initialize, a Tick, a load,
 * enough Ticks to finish it, then a show.
 */
#include "platform/providers/LocalAdvertising.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "platform/providers/KeyShape.h"

namespace vd {
namespace {

constexpr std::string_view kLocalAdvertisingLog = "ads";
constexpr KeyShape kSdkKeyShape{86, KeyShape::Characters::LettersDigitsDashUnderscore};
constexpr KeyShape kAdUnitShape{16, KeyShape::Characters::LowerHexDigits};

struct OutcomeText {
    LocalAdvertising::Outcome outcome;
    std::string_view name;
};
constexpr OutcomeText kOutcomeNames[] = {
    {LocalAdvertising::Outcome::Interactive, "interactive"},
    {LocalAdvertising::Outcome::Fill, "fill"},
    {LocalAdvertising::Outcome::NoFill, "nofill"},
    {LocalAdvertising::Outcome::Fail, "fail"},
};
// The outcomes the headless app may ask for by name.
constexpr LocalAdvertising::Outcome kHeadlessOutcomes[] = {
    LocalAdvertising::Outcome::Fill, LocalAdvertising::Outcome::NoFill, LocalAdvertising::Outcome::Fail};

// An empty handler is skipped, so the game may leave out events it does not need.
template <typename F, typename... Args>
void Call(const F& handler, Args&&... args) {
    // A copy: the handler may replace the service's handlers while it runs.
    if (F copy = handler) copy(std::forward<Args>(args)...);
}

}  // namespace

// Interactive has a name but is not in the searched list, so "interactive" gives none here.
std::optional<LocalAdvertising::Outcome> LocalAdvertising::ParseOutcome(std::string_view text) {
    for (const Outcome o : kHeadlessOutcomes) {
        if (OutcomeName(o) == text) return o;
    }
    return std::nullopt;
}

std::string_view LocalAdvertising::OutcomeName(Outcome outcome) {
    for (const auto& e : kOutcomeNames) {
        if (e.outcome == outcome) return e.name;
    }
    return "";
}

void LocalAdvertising::SetSdkKey(const std::string& key) {
    // The key is stored even when its shape is wrong; the check only warns.
    sdkKey_ = key;
    if (!key.empty() && !kSdkKeyShape.Matches(key)) {
        Log::Warn(kLocalAdvertisingLog, "the advertising key is not " + std::to_string(kSdkKeyShape.length()) + " " +
                                    std::string(kSdkKeyShape.Description()) + "; check ads.SdkKey in assets/settings.json");
    }
}

void LocalAdvertising::Initialize(std::function<void()> onInitialized) {
    // A second call before the first is answered replaces the callback, so only the latest one
    // runs.
    onInitialized_ = std::move(onInitialized);
    if (initializeRequested_ && !initialized_) return;  // the pending initialisation answers this one too
    initializeRequested_ = true;
    Queue(EventKind::Initialized);
}

void LocalAdvertising::LoadRewardedAd(const std::string& adUnitId) {
    // Until the Initialized event has been delivered, a load is refused, even if Initialize was
    // already called.
    if (!initialized_) {
        Queue(EventKind::LoadFailed, adUnitId, {kErrorNotInitialized, "the advertising service is not initialised"});
        return;
    }
    if (adUnitId.empty()) {
        Queue(EventKind::LoadFailed, adUnitId,
              {kErrorNoAdUnit, "no advert unit id; set ads.RewardedAdUnitId in assets/settings.json"});
        return;
    }
    // A wrong shape is reported once per service object and does not stop the load.
    if (!unitShapeWarned_ && !kAdUnitShape.Matches(adUnitId)) {
        unitShapeWarned_ = true;
        Log::Warn(kLocalAdvertisingLog, "the advert unit id is not " + std::to_string(kAdUnitShape.length()) + " " +
                                    std::string(kAdUnitShape.Description()));
    }
    // There is a single slot: asking for a different unit replaces the advert that was loading or
    // ready and starts the wait again.
    if (slotState_ != SlotState::Empty && slotUnit_ == adUnitId) return;  // already loading or loaded
    slotState_ = SlotState::Loading;
    slotUnit_ = adUnitId;
    loadSecondsLeft_ = kLoadSeconds;
}

bool LocalAdvertising::IsRewardedAdReady(const std::string& adUnitId) const {
    // Reads the slot, not the delivered events, so it is already true when onLoaded runs.
    return initialized_ && slotState_ == SlotState::Ready && slotUnit_ == adUnitId;
}

void LocalAdvertising::ShowRewardedAd(const std::string& adUnitId) {
    if (showing_.active) {
        Queue(EventKind::DisplayFailed, adUnitId, {kErrorAlreadyShowing, "another advert is on screen"});
        return;
    }
    if (!IsRewardedAdReady(adUnitId)) {
        Queue(EventKind::DisplayFailed, adUnitId, {kErrorNotReady, "no advert is loaded for this unit"});
        return;
    }
    // Another show therefore needs a new load first, also after a failed display.
    slotState_ = SlotState::Empty;  // the loaded advert is used up either way
    if (outcome_ == Outcome::Fail) {
        Queue(EventKind::DisplayFailed, adUnitId, {kErrorDisplayFailed, "the advert could not be displayed"});
        return;
    }
    showing_ = Showing{true, adUnitId, 0.0f, false};
}

float LocalAdvertising::SecondsLeft() const {
    if (!showing_.active) return 0.0f;
    return std::max(0.0f, kAdvertSeconds - showing_.playedSeconds);
}

void LocalAdvertising::Click() {
    if (showing_.active) Queue(EventKind::Clicked, showing_.adUnitId);
}

void LocalAdvertising::Close() {
    if (!showing_.active) return;
    // Copied first because the reset on the next line clears the id.
    const std::string unit = showing_.adUnitId;
    showing_ = Showing{};
    Queue(EventKind::Hidden, unit);
}

void LocalAdvertising::Tick(float deltaSeconds) {
    // A negative step counts as zero, so the timers never run backwards.
    const float dt = std::max(0.0f, deltaSeconds);

    if (slotState_ == SlotState::Loading) {
        loadSecondsLeft_ -= dt;
        // A load requested between Ticks of 0.25 s goes 1.0, 0.75, 0.5, 0.25, 0 and gives its
        // result on the fourth Tick. The outcome is looked at only then.
        if (loadSecondsLeft_ <= 0.0f) {
            if (outcome_ == Outcome::NoFill) {
                slotState_ = SlotState::Empty;
                Queue(EventKind::LoadFailed, slotUnit_, {kErrorNoFill, "no advert to serve"});
            } else {
                slotState_ = SlotState::Ready;
                Queue(EventKind::Loaded, slotUnit_);
            }
        }
    }

    // The rewarded flag keeps an advert that stays open after its end from paying again on later
    // Ticks.
    if (showing_.active && !showing_.rewarded) {
        // Capped at the full length: at 4.5 s played, a step of 1 s gives 5, not 5.5.
        showing_.playedSeconds = std::min(kAdvertSeconds, showing_.playedSeconds + dt);
        if (showing_.playedSeconds >= kAdvertSeconds) {
            showing_.rewarded = true;
            // Queued before Close adds Hidden, so the game hears of the reward before the advert
            // goes away.
            Queue(EventKind::Rewarded, showing_.adUnitId);
            // Outside the desktop panel nobody presses close: a watched advert closes itself.
            if (outcome_ != Outcome::Interactive) Close();
        }
    }

    // Events raised by the handlers below wait for the next Tick.
    std::vector<PendingEvent> due;
    // Taking the whole queue first also keeps this loop valid when a handler calls back into the
    // service and Queue grows pending_.
    due.swap(pending_);
    for (const PendingEvent& e : due) Deliver(e);
}

void LocalAdvertising::Queue(EventKind kind, std::string adUnitId, AdError error) {
    pending_.push_back(PendingEvent{kind, std::move(adUnitId), std::move(error)});
}

void LocalAdvertising::Deliver(const PendingEvent& e) {
    switch (e.kind) {
        case EventKind::Initialized: {
            // Set before the callback runs, so the callback can already request a load.
            initialized_ = true;
            // Moved out and cleared first, so a callback that calls Initialize again can store a
            // new one without it being wiped afterwards.
            std::function<void()> callback = std::move(onInitialized_);
            onInitialized_ = nullptr;
            if (callback) callback();
            break;
        }
        case EventKind::Loaded: Call(events_.onLoaded, e.adUnitId); break;
        case EventKind::LoadFailed: Call(events_.onLoadFailed, e.adUnitId, e.error); break;
        case EventKind::DisplayFailed: Call(events_.onDisplayFailed, e.adUnitId, e.error); break;
        case EventKind::Clicked: Call(events_.onClicked, e.adUnitId); break;
        case EventKind::Rewarded: Call(events_.onRewarded, e.adUnitId, AdReward{kRewardLabel, kRewardAmount}); break;
        case EventKind::Hidden: Call(events_.onHidden, e.adUnitId); break;
    }
}

}  // namespace vd
