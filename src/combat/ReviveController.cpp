/*
 * Runs the revive offer as a small state machine: a set onResult means the offer is open, and
 * pause means an advert is pending. Show opens it, Update counts down, and timeout, decline or a
 * watched advert all end in Finish, which reports the outcome once.
 */
#include "combat/ReviveController.h"

#include <algorithm>

#include "arena/HudImage.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Numbers.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UIText.h"
#include "progression/ArmoryManager.h"
#include "services/AdsLoader.h"

namespace vd {

void ReviveController::Show(std::function<void(bool revive)> action) {
    if (characters) characters->sprite = ArmoryManager::Instance().SelectedCharacter().name;
    pause = false;
    time = TotalTime;
    onResult = std::move(action);
    // No clamped count equals -1, so the ShowTime call below writes the text even when the last
    // offer ended on the same number.
    shownSeconds_ = -1;
    gameObject().SetActive(true);
    ShowTime();
}

void ReviveController::Update() {
    if (pause || !onResult) return;
    time -= Time::deltaTime();
    ShowTime();
    if (time <= 0.0f) Finish(false);
}

void ReviveController::Close() {
    // Read before Finish, which clears pause; the loader is closed only if this offer was waiting
    // on it.
    AdsLoader* loader = pause ? adsLoader.get() : nullptr;
    if (!onResult) {
        gameObject().SetActive(false);
        return;
    }
    Finish(false);
    // Declined while the advert overlay still waits for an advert: the overlay goes too, so no
    // advert starts for an offer that has ended (its answer then finds no open offer).
    if (loader && loader->IsShown()) loader->Close();
}

void ReviveController::Revive() {
    if (!onResult || pause) return;
    if (!adsLoader) {
        Log::Warn("flow", "revive offer has no advert loader; the countdown goes on");
        return;
    }
    // Set before the loader is called, so an answer given during the call can still clear it.
    pause = true;
    // The advert may outlast this component, so the callback holds a Ref and checks it.
    Ref<ReviveController> self(this);
    adsLoader->Show(
        [self](bool watched) {
            if (self) self->OnAdvert(watched);
        },
        kPlacement);
}

bool ReviveController::IsShown() const { return gameObject().activeSelf(); }

void ReviveController::OnAdvert(bool watched) {
    // An answer after the offer already ended (declined meanwhile) changes nothing.
    if (!onResult) return;
    if (watched) {
        Finish(true);
    } else {
        pause = false;
    }
}

void ReviveController::Finish(bool revive) {
    // Moved out and the panel hidden before the call, so the callback can open a new offer without
    // this one overwriting it.
    std::function<void(bool)> action = std::move(onResult);
    onResult = nullptr;
    pause = false;
    gameObject().SetActive(false);
    if (action) action(revive);
}

void ReviveController::ShowTime() {
    if (countdownImage) countdownImage->fillAmount = std::clamp(time / TotalTime, 0.0f, 1.0f);
    const std::int32_t seconds = std::max(nearest(time), 0);
    if (countdownText && seconds != shownSeconds_) {
        countdownText->text = Format("{0}", seconds);
        shownSeconds_ = seconds;
    }
}

}  // namespace vd
