/*
 * Holds one advert offer at a time and polls until it can be handed to MaxIntegration. Show and
 * Close both stop the running loop before they answer the waiting caller.
 */
#include "services/AdsLoader.h"

#include <utility>

#include "engine/GameObject.h"
#include "services/MaxIntegration.h"

namespace vd {
namespace {

// The slot is emptied before the call, so a callback may start a new offer without its action
// being overwritten or run twice.
void Resolve(AdsLoader::ResultAction& slot, bool watched) {
    AdsLoader::ResultAction action = std::move(slot);
    slot = nullptr;
    if (action) action(watched);
}

}  // namespace

void AdsLoader::Show(ResultAction action, const std::string& placement) {
    StopWaiting();
    Resolve(onResult, false);  // an offer still waiting is replaced
    onResult = std::move(action);
    gameObject().SetActive(true);
    waitLoop_ = StartSequence(WaitForAdvert(placement));
}

void AdsLoader::Close() {
    StopWaiting();
    gameObject().SetActive(false);
    Resolve(onResult, false);
}

bool AdsLoader::IsShown() const { return gameObject().activeSelf(); }

void AdsLoader::StopWaiting() {
    if (waitLoop_ != 0) StopSequence(waitLoop_);
    waitLoop_ = 0;
}

Sequence AdsLoader::WaitForAdvert(std::string placement) {
    while (IsShown()) {
        MaxIntegration* ads = MaxIntegration::Instance();
        if (ads && ads->IsRewardedAdReady()) {
            // The loop is ending by itself, so its id is cleared before the action is handed on
            // and nothing later tries to stop it.
            waitLoop_ = 0;
            ResultAction action = std::move(onResult);
            onResult = nullptr;
            gameObject().SetActive(false);
            ads->ShowRewardedAd(std::move(action), placement);
            co_return;
        }
        co_await Wait(kPollSeconds);
    }
    waitLoop_ = 0;
}

}  // namespace vd
