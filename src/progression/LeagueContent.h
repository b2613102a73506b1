#pragma once
// The league tuning as shipped in assets/leagues.json, read and checked. The file holds
// {"leagues": [{"name": "bronze", "zone1": [arena, arena, arena], ..., "zone5": [...]}, ...]}
// with one object per arena carrying every ArenaSetting field; qualities are member names
// ("Rare") or their integer values. "weaponPoints" and "characterPoints" ({"Axe1": 4}: levels
// added to the share of a bot carrying that item, or taken when negative) are optional.
//
// Every problem is one line naming the league, zone and arena (counted from 1, as in the scene
// names): an arena with fewer than kMinPlayers fighters, a quality band that admits no built-in
// character or no built-in weapon, a missing or malformed field, a wrong count of leagues,
// zones or arenas. Load logs each line once; what could be read is kept.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "progression/LeagueSettings.h"

namespace vd {

class LeagueContent {
public:
    static constexpr std::string_view kResource = "leagues";
    static constexpr int kMinPlayers = 7;  // fighters an arena needs for a fight worth a safe zone

    std::vector<LeagueSettings::Setting> leagues;
    std::vector<std::string> errors;

    // Reads the "leagues" resource and logs every problem.
    static LeagueContent Load();
    // Reads a parsed document without logging.
    static LeagueContent Parse(const nlohmann::json& document);
};

}  // namespace vd
