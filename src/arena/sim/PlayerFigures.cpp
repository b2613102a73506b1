/*
 * Copies a fighter's end-of-run figures out of its live record, then prints that copy as JSON or
 * as two lines of text.
 */
#include "arena/sim/PlayerFigures.h"

#include <cstdio>

#include "arena/PlayerInfo.h"
#include "arena/sim/SummaryRounding.h"

namespace vd {

PlayerFigures PlayerFigures::Of(const PlayerInfo& info) {
    PlayerFigures p;
    p.nick = info.nick;
    p.level = info.Level;
    p.xp = info.Xp;
    p.kills = info.Kills;
    p.coins = info.Coins;
    p.chests = info.Chests;
    p.damageDone = info.DamageDone;
    p.healed = info.Healed;
    p.runes = info.Runes;
    p.abilities = info.AbilitiesKeys();
    return p;
}

nlohmann::ordered_json PlayerFigures::ToJson() const {
    nlohmann::ordered_json p;
    p["nick"] = nick;
    p["level"] = level;
    // A resolution of 100 keeps two decimals, as the text form does: 12.3456 becomes 12.35.
    p["xp"] = SummaryRounding::Rounded(xp, SummaryRounding::kXp);
    p["kills"] = kills;
    p["coins"] = coins;
    p["chests"] = chests;
    p["damage_done"] = damageDone;
    p["healed"] = healed;
    p["runes"] = runes;
    p["abilities"] = abilities;
    return p;
}

std::string PlayerFigures::ToText() const {
    std::string keys;
    // An empty `keys` marks the first ability, the one that takes no comma before it.
    for (const std::string& key : abilities) keys += (keys.empty() ? "" : ", ") + key;
    char buf[512];
    // At most 511 characters fit; a longer ability list is cut short, the closing newline with it.
    std::snprintf(buf, sizeof buf,
                  "player %s: level %d, xp %.2f, kills %d, coins %d, chests %d, damage %d, healed %d, runes %d\n"
                  "abilities: %s\n",
                  nick.c_str(), level, xp, kills, coins, chests, damageDone, healed, runes,
                  keys.empty() ? "none" : keys.c_str());
    return buf;
}

}  // namespace vd
