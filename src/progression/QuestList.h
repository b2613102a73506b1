#pragma once
// The stored form of a list of quests: {"quests": [...]}.

#include <vector>

#include "progression/Quest.h"

namespace vd {

struct QuestList {
    std::vector<Quest> quests;

    bool operator==(const QuestList&) const = default;
};

}  // namespace vd
