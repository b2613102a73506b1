#pragma once
// The in-match perk catalogue as shipped in assets/perks.json: {"perks": [{"modificator":
// "Damage", "value": 0.1, "icon": "...", "descriptionKey": "..."}, ...]}, kinds by member name.
//
// Every problem is one line naming the file and the entry: a missing or unknown kind, a value
// that is not a number, an entry without a descriptionKey, fewer than kMinPerks entries.
// Faulty entries are dropped; Load logs each line once.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "combat/SessionPerk.h"

namespace vd {

class PerkContent {
public:
    static constexpr std::string_view kResource = "perks.json";
    static constexpr int kMinPerks = 3;  // one perk offer shows three different perks

    std::vector<SessionPerk> perks;
    std::vector<std::string> errors;

    static PerkContent Load();
    static PerkContent Parse(const nlohmann::json& document, std::string_view file);
};

}  // namespace vd
