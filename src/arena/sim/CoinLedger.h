#pragma once
// An analytics service that keeps the books of a simulated career: every coin change the game
// reports ("soft_currency", with its category, item id and value) is summed by where the coins
// came from or went, then the event goes on to the service it wraps.

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/Analytics.h"

namespace vd {

class CoinLedger final : public Analytics {
public:
    // Coins in and out by source, as the career table lists them.
    struct Books {
        std::int64_t matches = 0;   // result screens ("battle_finish", a doubled reward included)
        std::int64_t quests = 0;    // collected quests
        std::int64_t daily = 0;     // daily rewards of coins
        std::int64_t adverts = 0;   // coin adverts watched
        std::int64_t other = 0;     // anything else added
        std::int64_t bought = 0;    // spent buying items
        std::int64_t upgraded = 0;  // spent upgrading items
        std::int64_t otherSpent = 0;

        std::int64_t Earned() const { return matches + quests + daily + adverts + other; }
        std::int64_t Spent() const { return bought + upgraded + otherSpent; }
        // {"earned": {...}, "spent": {...}} with the fields above.
        nlohmann::ordered_json ToJson() const;
    };

    explicit CoinLedger(std::shared_ptr<Analytics> inner) : inner_(std::move(inner)) {}

    void Report(const AnalyticsEvent& event) override;
    void Send() override;

    const Books& books() const { return books_; }
    const std::shared_ptr<Analytics>& inner() const { return inner_; }

private:
    std::shared_ptr<Analytics> inner_;
    Books books_;
};

}  // namespace vd
