#pragma once
// The rate-us prompt, shown in the arena as the rank-up window closes: one to five stars and a
// confirm button. A rating ends the prompt for good (five stars open the app's store page); a
// dismissal postpones it, by 7 minutes the first time and an hour after that, and the fourth
// ends it for good. Its schedule lives in "rate_us", "rate_us_count" and "rate_us_date".

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class GameObject;

class RateUsController : public Component {
public:
    static constexpr const char* kEvent = "rate_us";
    static constexpr const char* kShowReason = "new_player";
    static constexpr std::int32_t kMinRankIndex = 2;      // from the third rank on
    static constexpr std::int32_t kTopRating = 5;         // leads to the store page
    static constexpr std::int32_t kLastDismissal = 3;     // the count at the fourth dismissal
    static constexpr int kFirstDelayMinutes = 7;
    static constexpr int kLaterDelayMinutes = 60;

    Ref<GameObject> stars;  // children carry the RatingStars
    Ref<GameObject> warning;
    std::int32_t resultRating = 0;

    static bool ShouldDisplayRateUs();
    void Show();
    void SetRating(std::int32_t rating);
    void Rate();
    void CLose();
    bool IsShown() const;

private:
    void Report(std::int32_t rating) const;
};

}  // namespace vd
