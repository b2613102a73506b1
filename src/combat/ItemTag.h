#pragma once
// Item tags: the quality's member name, "_" and the item's name ("Rare_Axe"), used in analytics
// parameters and coin-change item ids; and the numeric tag ("1_Barbarian") of the daily login.

#include <string>

#include "combat/CharacterData.h"
#include "combat/WeaponData.h"

namespace vd {

class ItemTag {
public:
    static std::string Of(const CharacterData& item);
    static std::string Of(const WeaponData& item);
    static std::string Numeric(const CharacterData& item);
    static std::string Numeric(const WeaponData& item);
};

}  // namespace vd
