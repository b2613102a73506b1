#pragma once
// The player's fighter record at the end of a simulated run, as the summaries print it.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vd {

class PlayerInfo;

struct PlayerFigures {
    std::string nick;
    std::int32_t level = 0;
    double xp = 0.0;          // experience towards the next level
    std::int32_t kills = 0;
    std::int32_t coins = 0;
    std::int32_t chests = 0;
    std::int32_t damageDone = 0;
    std::int32_t healed = 0;
    std::int32_t runes = 0;
    std::vector<std::string> abilities;  // ability keys, in order of gain

    static PlayerFigures Of(const PlayerInfo& info);
    // One JSON object with the keys in snake case, in the order above.
    nlohmann::ordered_json ToJson() const;
    // "player NICK: level 3, xp 1.00, kills 4, ...\nabilities: a, b\n"
    std::string ToText() const;
};

}  // namespace vd
