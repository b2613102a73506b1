#pragma once
// The tuning of one league arena: how many fighters it holds, how strong its bots are and how
// hard the player is hit. Plain data, loaded from assets/leagues.json by LeagueSettings.

#include <cstdint>
#include <map>
#include <string>

#include "combat/Quality.h"

namespace vd {

struct ArenaSetting {
    // Fighters over the whole fight, the player included; shipped content keeps it >= 7.
    std::int32_t players = 0;
    // Lowest starting fighter level of a bot (a bot starts at max(this, the player's level)).
    std::int32_t startLevel = 0;
    Quality minQuality = Quality::Common;  // lowest quality of bot characters and weapons
    Quality maxQuality = Quality::Common;  // highest quality; >= minQuality
    // Upgrade levels per bot, >= 0: half (rounded down) to the character, the rest to the weapon.
    std::int32_t equipPoints = 0;
    float damageMod = 1.0f;         // multiplies blow damage the player takes; > 0, 1 = unchanged
    float abilityDamageMod = 1.0f;  // multiplies ability damage the player takes; > 0
    float stunMod = 1.0f;           // multiplies the duration of stuns on the player; > 0
    // Upgrade levels added to (or, when negative, taken from) the weapon's share of equipPoints
    // for a bot that carries the named weapon, never below level 0: evens out a weapon that
    // falls short of (or stands out from) the others of its band.
    std::map<std::string, std::int32_t> weaponPoints;
    // The same for the character's share, by character name.
    std::map<std::string, std::int32_t> characterPoints;

    bool operator==(const ArenaSetting&) const = default;
};

}  // namespace vd
