#include "progression/CurrencyManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/Analytics.h"
#include "core/Services.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {

// Spends are checked against the balance, so it never goes below 0; a damaged save's negative
// balance reads as 0.
CurrencyManager::CurrencyManager() : coins_(std::max<std::int32_t>(0, Preferences::Instance().GetCoins())) {}

void CurrencyManager::AddCoins(std::int32_t value, std::string_view category, std::string_view itemId) {
    Change(value, category, itemId);
}

void CurrencyManager::SpendCoins(std::int32_t value, std::string_view category, std::string_view itemId) {
    Change(-static_cast<std::int64_t>(value), category, itemId);
}

void CurrencyManager::Change(std::int64_t delta, std::string_view category, std::string_view itemId) {
    // The balance saturates at the 32-bit limits rather than wrapping round.
    const std::int64_t sum = static_cast<std::int64_t>(coins_) + delta;
    coins_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max()));
    Preferences::Instance().SetCoins(coins_);

    AnalyticsEvent event{kEvent, {}};
    event.Add("category", std::string(category))
        .Add("item_id", std::string(itemId))
        .Add("value", delta)
        .Add("account_level", static_cast<std::int64_t>(RankManager::Instance().Rank()) + 1);
    Services::AnalyticsService().Report(event);
}

}  // namespace vd
