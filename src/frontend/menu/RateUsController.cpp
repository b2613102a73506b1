/*
 * Decides whether the rate-us prompt is due, takes the star rating and reports the outcome. Rate
 * and CLose both end by reporting and hiding the object, except that Rate without a chosen star
 * only shows the warning and stays open.
 */
#include "frontend/menu/RateUsController.h"

#include <chrono>

#include "core/AppSystem.h"
#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "frontend/menu/BrowserLink.h"
#include "frontend/menu/RatingStar.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {

bool RateUsController::ShouldDisplayRateUs() {
    const Preferences& prefs = Preferences::Instance();
    return prefs.GetRateUs() && RankManager::Instance().Rank() >= kMinRankIndex &&
           Clock::LocalNow() >= prefs.GetRateUsDate();
}

void RateUsController::Show() {
    resultRating = 0;
    SetRating(0);
    gameObject().SetActive(true);
}

void RateUsController::SetRating(std::int32_t rating) {
    resultRating = rating;
    if (GameObject* row = stars.get()) {
        for (Transform* child : row->transform().children()) {
            // Stars fill up to the rating: 3 fills the stars with values 1 to 3, and 0 empties the
            // row.
            if (auto* star = child->gameObject().GetComponent<RatingStar>()) star->Activate(star->value <= rating);
        }
    }
    if (GameObject* w = warning.get()) w->SetActive(false);
}

void RateUsController::Rate() {
    if (resultRating == 0) {
        if (GameObject* w = warning.get()) w->SetActive(true);
        return;
    }
    Preferences::Instance().SetRateUs(false);
    if (resultRating == kTopRating) BrowserLink::Open(BrowserLink::kStorePage, Services::App().PackageId());
    Report(resultRating);
    gameObject().SetActive(false);
}

void RateUsController::CLose() {
    Preferences& prefs = Preferences::Instance();
    if (prefs.GetRateUs()) {
        // The count of earlier dismissals: 0 postpones by 7 minutes, 1 and 2 by 60. At 3 a date is
        // still stored, but the cleared flag keeps the prompt away whatever the date.
        const std::int32_t n = prefs.GetRateUsCount();
        const auto delay = std::chrono::minutes(n <= 0 ? kFirstDelayMinutes : kLaterDelayMinutes);
        prefs.SetRateUsDate(Clock::LocalNow() + delay);
        prefs.SetRateUsCount(n + 1);
        if (n == kLastDismissal) prefs.SetRateUs(false);
    }
    // A result of 0 means dismissed; Rate returns early on 0, so the two outcomes stay distinct.
    Report(0);
    gameObject().SetActive(false);
}

bool RateUsController::IsShown() const { return gameObject().activeSelf(); }

void RateUsController::Report(std::int32_t rating) const {
    AnalyticsEvent event{kEvent, {}};
    // Ranks count from 0 and the reported level from 1, so rank index 2 is sent as level 3.
    event.Add("show_reason", kShowReason)
        .Add("rate_result", std::int64_t{rating})
        .Add("account_level", std::int64_t{RankManager::Instance().Rank()} + 1);
    Services::AnalyticsService().Report(event);
}

}  // namespace vd
