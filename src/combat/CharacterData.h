#pragma once
// One character record. The field names, in this order, are also the keys of the saved
// character document. Plain data: the armory changes `isOpened` and `lvl`, nothing else.

#include <cstdint>
#include <string>
#include <vector>

#include "combat/ItemSource.h"
#include "combat/Perk.h"
#include "combat/Quality.h"

namespace vd {

struct CharacterData {
    std::string name;                     // unique key in saves, the registry, selection and analytics
    ItemSource source = ItemSource::Rank;
    Quality quality = Quality::Common;
    std::int32_t rank = 0;                // account rank (from 0) from which it can be bought
    std::int32_t price = 0;               // coins; also the base of the upgrade price
    std::int32_t day = 0;                 // daily-reward day; set only on the daily-reward character
    bool isOpened = false;                // the player owns it
    std::int32_t lvl = 0;                 // upgrade level, 0..29 (shown as lvl + 1)
    std::int32_t health = 0;              // maximum health at level 0
    std::int32_t armor = 0;               // carried into the stat block; no damage rule reads it
    float speed = 0.0f;                   // movement speed, world units per second
    std::vector<Perk> perks;              // at most one perk of each kind; may be empty

    bool operator==(const CharacterData&) const = default;
};

}  // namespace vd
