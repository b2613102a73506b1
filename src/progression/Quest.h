#pragma once
// One quest, as it sits in the catalogue and among the active quests. Plain data; its stored
// form is a JSON object with the fields below as keys, in this order.

#include <cstdint>
#include <string>

namespace vd {

struct Quest {
    std::string id;                   // quest kind "q_1".."q_20"; also the localisation key of its text
    std::int32_t group = 0;           // 0 for none; two active quests never share another group
    std::int32_t progress = 0;        // active quest: current value of its counter
    std::int32_t completeCount = 0;   // catalogue: times completed; active: the value when drawn
    bool collected = false;           // active quest: its reward has been collected

    // A copy of all five fields.
    Quest Clone() const { return *this; }

    bool operator==(const Quest&) const = default;
};

}  // namespace vd
