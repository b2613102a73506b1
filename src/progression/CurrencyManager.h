#pragma once
// The coin balance. Every change goes through here with a category and an item id that say
// where the coins came from or went; each change stores the balance and reports
// "soft_currency". Neither operation checks anything: callers compare the balance with a
// price before they spend.

#include <cstdint>
#include <string_view>

#include "core/Managers.h"

namespace vd {

class CurrencyManager {
public:
    static constexpr std::int32_t KillCoins = 25;     // per kill in a match
    static constexpr std::int32_t ChestCoins = 40;    // per chest opened in a match
    static constexpr std::int32_t QuestReward = 250;  // per collected quest
    static constexpr std::int32_t RewardedADs = 300;  // per watched coin advert

    static constexpr const char* kEvent = "soft_currency";

    // Reads "coins".
    CurrencyManager();
    static CurrencyManager& Instance() { return Manager<CurrencyManager>::Instance(); }

    // The balance (as stored, even if a damaged save made it negative).
    std::int32_t Coins() const { return coins_; }

    void AddCoins(std::int32_t value, std::string_view category, std::string_view itemId);
    void SpendCoins(std::int32_t value, std::string_view category, std::string_view itemId);

private:
    void Change(std::int64_t delta, std::string_view category, std::string_view itemId);
    std::int32_t coins_ = 0;
};

}  // namespace vd
