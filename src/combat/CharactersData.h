#pragma once
// The character catalogue container: the records in catalogue order. The saved character
// document has the same shape.

#include <string_view>
#include <vector>

#include "combat/CharacterData.h"

namespace vd {

struct CharactersData {
    std::vector<CharacterData> data;  // catalogue order

    // The built-in catalogue shared by every bot, built on first use. The match controller
    // writes `lvl` on these records before it builds a bot, so they are not const.
    static CharactersData& InitialData();
    // A fresh copy of the built-in catalogue as shipped (every `lvl` 0), untouched by bots.
    static CharactersData Catalogue();

    // The first record with this exact name, or none.
    CharacterData* Find(std::string_view name);
    const CharacterData* Find(std::string_view name) const;

    bool operator==(const CharactersData&) const = default;
};

}  // namespace vd
