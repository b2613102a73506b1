#pragma once
// What the result screens of a simulated run paid out and what it changed in the save, as the
// summaries print it: revives taken, coins and rank points paid (a doubled reward included),
// the account rank before and after, and the quests the run completed.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vd {

struct RunPayout {
    std::int32_t revived = 0;          // revives taken
    std::int32_t coinsPaid = 0;        // coins the result screen paid (a doubled reward included)
    std::int32_t rankPointsPaid = 0;   // rank points the same
    std::int32_t rankBefore = 0;       // account rank, 1-based as shown
    std::int32_t rankAfter = 0;
    std::vector<std::string> questsCompleted;  // ids of the quests completed by the run

    // Adds "revived", "coins_paid", "rank_points_paid", "rank_before", "rank_after" and
    // "quests_completed" to `j`, in that order.
    void AddTo(nlohmann::ordered_json& j) const;
    // "revived 1, paid 50 coin(s) and 30 rank point(s), rank 1 -> 2\nquests completed: q_1\n"
    std::string ToText() const;
};

}  // namespace vd
