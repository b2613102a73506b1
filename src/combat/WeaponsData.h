#pragma once
// The weapon catalogue container: the records in catalogue order. The saved weapon document
// has the same shape.

#include <string_view>
#include <vector>

#include "combat/WeaponData.h"

namespace vd {

struct WeaponsData {
    std::vector<WeaponData> data;  // catalogue order

    // The built-in catalogue shared by every bot, built on first use. The match controller
    // writes `lvl` on these records before it builds a bot, so they are not const.
    static WeaponsData& InitialData();
    // A fresh copy of the built-in catalogue as shipped (every `lvl` 0), untouched by bots.
    static WeaponsData Catalogue();

    // The first record with this exact name, or none.
    WeaponData* Find(std::string_view name);
    const WeaponData* Find(std::string_view name) const;

    bool operator==(const WeaponsData&) const = default;
};

}  // namespace vd
