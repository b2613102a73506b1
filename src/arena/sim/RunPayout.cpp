/*
 * Writes the stored payout figures into a caller's JSON object or as two lines of text.
 */
#include "arena/sim/RunPayout.h"

#include <cstdio>

namespace vd {

void RunPayout::AddTo(nlohmann::ordered_json& j) const {
    j["revived"] = revived;
    j["coins_paid"] = coinsPaid;
    j["rank_points_paid"] = rankPointsPaid;
    j["rank_before"] = rankBefore;
    j["rank_after"] = rankAfter;
    j["quests_completed"] = questsCompleted;
}

std::string RunPayout::ToText() const {
    std::string quests;
    for (const std::string& id : questsCompleted) quests += (quests.empty() ? "" : ", ") + id;
    char buf[256];
    std::snprintf(buf, sizeof buf, "revived %d, paid %d coin(s) and %d rank point(s), rank %d -> %d\n", revived,
                  coinsPaid, rankPointsPaid, rankBefore, rankAfter);
    // The quest list is joined on as a string, outside the fixed buffer, so its length has no
    // limit. The explicit std::string is needed because two character arrays cannot be added.
    return buf + std::string("quests completed: ") + (quests.empty() ? "none" : quests) + "\n";
}

}  // namespace vd
