/*
 * Builds the built-in character table and looks records up by exact name. Catalogue assembles a
 * new table on each call, while InitialData keeps a single one for the whole run, so a change made
 * through its reference is seen by later callers. Find scans the records in order and hands out a
 * pointer into the container itself, not a copy.
 */
#include "combat/CharactersData.h"

namespace vd {
namespace {

using M = Perk::Modificator;

constexpr std::int32_t kArmor = 100;  // every character's armor at level 0

// One row of the built-in table; `isOpened` marks the starting and first-launch items.
CharacterData Row(std::string name, ItemSource source, Quality quality, std::int32_t rank, std::int32_t price,
                  std::int32_t health, float speed, std::vector<Perk> perks, bool isOpened = false,
                  std::int32_t day = 0) {
    // The arguments are positional, so two neighbouring numbers swapped in a table row still
    // compile: rank comes before price, and price before health.
    CharacterData c;
    c.name = std::move(name);
    c.source = source;
    c.quality = quality;
    c.rank = rank;
    c.price = price;
    c.day = day;
    c.isOpened = isOpened;
    c.lvl = 0;
    c.health = health;
    c.armor = kArmor;
    c.speed = speed;
    c.perks = std::move(perks);
    return c;
}

constexpr ItemSource R = ItemSource::Rank;
constexpr std::int32_t kBarbarianDay = 2;  // day of the daily-reward cycle that hands it out

}  // namespace

// Row order is catalogue order. Names must stay unique, because Find stops at the first match and
// a second record of the same name could not be reached through it.
CharactersData CharactersData::Catalogue() {
    CharactersData c;
    c.data = {
        Row("Warrior", R, Quality::Common, 0, 800, 100, 5.0f, {}, true),
        Row("Sheriff", R, Quality::Common, 0, 1000, 94, 5.5f, {}),
        Row("Cowboy", R, Quality::Common, 0, 1200, 110, 4.4f, {}),
        Row("VikingChief", R, Quality::Common, 1, 1400, 98, 5.0f, {{M::Evasion, 0.02f}}),
        Row("Musketeer", R, Quality::Common, 2, 1800, 115, 4.0f, {{M::Regen, 0.01f}}),
        Row("Barbarian", ItemSource::DailyReward, Quality::Rare, 0, 2500, 123, 5.0f, {{M::Regen, 0.02f}}, false,
            kBarbarianDay),
        Row("Knight", R, Quality::Rare, 3, 3000, 141, 4.5f, {}),
        Row("Ninja", R, Quality::Rare, 4, 3500, 100, 6.0f, {{M::Evasion, 0.12f}}),
        Row("Golem", R, Quality::Rare, 5, 4000, 141, 4.0f, {{M::Regen, 0.03f}}),
        Row("DeathKnight", R, Quality::Rare, 6, 4500, 108, 5.0f, {{M::Evasion, 0.05f}, {M::Regen, 0.05f}}),
        Row("KungfuMaster", R, Quality::Rare, 7, 5000, 111, 5.0f, {{M::Evasion, 0.15f}}),
        Row("DarkKnight", R, Quality::Epic, 9, 8000, 186, 4.0f, {{M::Evasion, 0.02f}, {M::Regen, 0.02f}}),
        Row("Viking", R, Quality::Epic, 11, 9000, 133, 5.0f, {{M::Evasion, 0.03f}, {M::Regen, 0.08f}}),
        Row("Pirate", R, Quality::Epic, 13, 10000, 152, 4.5f, {{M::Evasion, 0.05f}, {M::Regen, 0.05f}}),
        Row("King", R, Quality::Epic, 15, 11000, 110, 5.5f, {{M::Evasion, 0.1f}, {M::Regen, 0.1f}}),
        Row("Samurai", R, Quality::Epic, 17, 12000, 126, 6.0f, {{M::Evasion, 0.1f}, {M::Regen, 0.02f}}),
        Row("Skeleton", kOwnedFromStartAlt, Quality::Epic, 0, 20000, 135, 5.0f, {{M::Regen, 0.15f}}, true),
        Row("Goblin", R, Quality::Legend, 20, 25000, 170, 5.5f, {{M::Evasion, 0.1f}, {M::Regen, 0.03f}}),
        Row("GoblinChief", R, Quality::Legend, 23, 30000, 200, 4.0f, {{M::Evasion, 0.01f}, {M::Regen, 0.1f}}),
        Row("Admiral", kOwnedFromStart, Quality::Legend, 0, 30000, 250, 5.0f, {{M::Evasion, 0.1f}, {M::Regen, 0.05f}},
            true),
    };
    return c;
}

CharactersData& CharactersData::InitialData() {
    // A function-local static is built once, even when several threads make the first call
    // together; later writes to the records get no such protection.
    static CharactersData initial = Catalogue();
    return initial;
}

// The pointer refers to an element of `data`, so adding or removing records can leave it dangling.
// The comparison is case-sensitive: "knight" does not find "Knight".
CharacterData* CharactersData::Find(std::string_view name) {
    for (auto& c : data) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

const CharacterData* CharactersData::Find(std::string_view name) const {
    // Casting const away is sound here because the other overload only reads, and the result
    // becomes const again on return.
    return const_cast<CharactersData*>(this)->Find(name);
}

}  // namespace vd
