/*
 * Takes one advert offer from opening the panel to its answer. Show stores the callback,
 * ProvideBonus asks the loader for an advert, and a watched advert or Close leads to Answer. A
 * non-empty onResult is what marks the offer as open, so late adverts and repeated presses are
 * checked against it.
 */
#include "combat/BonusAdsOfferController.h"

#include <utility>

#include "arena/MatchTrace.h"
#include "core/EnumHelper.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "services/AdsLoader.h"

namespace vd {

void BonusAdsOfferController::Show(std::function<void(bool success)> action) {
    onResult = std::move(action);
    waiting_ = false;
    notWatched_ = false;
    gameObject().SetActive(true);
}

void BonusAdsOfferController::Close() {
    // Read before Answer, which clears waiting_.
    AdsLoader* loader = waiting_ ? adsLoader.get() : nullptr;
    if (!onResult) {
        waiting_ = false;
        gameObject().SetActive(false);
        return;
    }
    Answer(false, kDeclined);
    // Declined while the advert overlay still waits for an advert: the overlay goes too (its
    // answer then finds no open offer).
    if (loader && loader->IsShown()) loader->Close();
}

void BonusAdsOfferController::ProvideBonus(const std::string& advertPlacement) {
    if (!onResult || waiting_) return;
    if (!adsLoader) {
        Log::Warn("flow", "bonus offer panel has no advert loader; the offer stays open");
        return;
    }
    // Set before the loader is called, so an answer arriving during that call is not overwritten.
    waiting_ = true;
    notWatched_ = false;
    // The advert may answer after this panel is gone, so the callback tests a reference.
    Ref<BonusAdsOfferController> self(this);
    adsLoader->Show(
        [self](bool watched) {
            if (self) self->OnAdvert(watched);
        },
        advertPlacement);
}

bool BonusAdsOfferController::IsShown() const { return gameObject().activeSelf(); }

void BonusAdsOfferController::OnAdvert(bool watched) {
    waiting_ = false;
    // An answer after the offer was already declined changes nothing.
    if (!onResult) return;
    if (watched) {
        Answer(true, kWatched);
    } else {
        notWatched_ = true;
        Report(kNotWatched);
    }
}

void BonusAdsOfferController::Answer(bool success, const char* outcome) {
    // Emptied before the callback runs, so the callback can open a new offer through Show without
    // it being wiped here.
    std::function<void(bool)> action = std::move(onResult);
    onResult = nullptr;
    waiting_ = false;
    gameObject().SetActive(false);
    Report(outcome);
    if (action) action(success);
}

void BonusAdsOfferController::Report(const char* outcome) const {
    if (MatchTrace* trace = MatchTrace::Installed()) {
        trace->VendorOffer(EnumHelper::GetStringValue(type).value_or(""), outcome);
    }
}

}  // namespace vd
