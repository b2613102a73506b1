/*
 * Sorts reported coin changes into running sums and passes every event on to the wrapped service,
 * if there is one. Report looks up the parameters by name and type, then picks the sum by the sign
 * of the value. Books::ToJson adds totals worked out from those sums.
 */
#include "arena/sim/CoinLedger.h"

#include <string>
#include <string_view>

#include "progression/CurrencyManager.h"

namespace vd {
namespace {

// Returns null when the key is absent or holds another type. The pointer leads into the event and
// must not outlive it.
template <typename T>
const T* Parameter(const AnalyticsEvent& event, std::string_view key) {
    for (const auto& [name, value] : event.parameters) {
        if (name == key) return std::get_if<T>(&value);
    }
    return nullptr;
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

nlohmann::ordered_json CoinLedger::Books::ToJson() const {
    nlohmann::ordered_json j;
    j["earned"] = {{"matches", matches}, {"quests", quests}, {"daily", daily},
                   {"adverts", adverts}, {"other", other},   {"total", Earned()}};
    j["spent"] = {{"buy", bought}, {"upgrade", upgraded}, {"other", otherSpent}, {"total", Spent()}};
    return j;
}

void CoinLedger::Report(const AnalyticsEvent& event) {
    if (event.name == CurrencyManager::kEvent) {
        const std::int64_t* value = Parameter<std::int64_t>(event, "value");
        const std::string* category = Parameter<std::string>(event, "category");
        const std::string* itemId = Parameter<std::string>(event, "item_id");
        const std::string item = itemId ? *itemId : std::string();
        const std::string kind = category ? *category : std::string();
        // Gains are sorted by item id, losses by category. An absent id or category reads as empty
        // and lands in the other sum; without a value nothing is booked.
        if (value && *value >= 0) {
            if (item == "battle_finish") {
                books_.matches += *value;
            } else if (item == "quest") {
                books_.quests += *value;
            } else if (StartsWith(item, "daily_login/")) {
                books_.daily += *value;
            } else if (item == "ads_watch") {
                books_.adverts += *value;
            } else {
                books_.other += *value;
            }
        } else if (value) {
            if (kind == "buy") {
                // The value is negative here, so subtracting raises the sum: -300 adds 300.
                books_.bought -= *value;
            } else if (kind == "upgrade") {
                books_.upgraded -= *value;
            } else {
                books_.otherSpent -= *value;
            }
        }
    }
    if (inner_) inner_->Report(event);
}

void CoinLedger::Send() {
    if (inner_) inner_->Send();
}

}  // namespace vd
