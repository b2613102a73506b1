/*
 * Holds the built-in weapon table and looks up records by name. Catalogue builds a new table on
 * each call, while InitialData keeps one such table for the life of the program, so levels written
 * to it stay there. Find returns a pointer into the container itself, which lets callers change
 * the record in place.
 */
#include "combat/WeaponsData.h"

namespace vd {
namespace {

using M = Perk::Modificator;

constexpr float kRadius = 1.6f;  // every weapon's melee reach, world units

// One row of the built-in table; `isOpened` marks the starting and first-launch items.
WeaponData Row(std::string name, ItemSource source, Quality quality, std::int32_t rank, std::int32_t price,
               std::int32_t damage, float speed, std::vector<Perk> perks, bool isOpened = false, std::int32_t day = 0) {
    WeaponData w;
    w.name = std::move(name);
    w.source = source;
    w.quality = quality;
    w.rank = rank;
    w.price = price;
    w.day = day;
    w.isOpened = isOpened;
    w.lvl = 0;
    w.damage = damage;
    w.speed = speed;
    w.radius = kRadius;
    w.perks = std::move(perks);
    return w;
}

// Short alias that keeps the table rows below readable.
constexpr ItemSource R = ItemSource::Rank;
constexpr std::int32_t kAxe1Day = 5;  // day of the daily-reward cycle that hands it out

}  // namespace

WeaponsData WeaponsData::Catalogue() {
    WeaponsData w;
    // The order here is the catalogue order. Names should stay unique, because Find stops at the
    // first match, and a perk kind should appear once per row, because the stat block reads just
    // the first of each kind. Axe1 spells out the false for isOpened only to reach the day
    // argument after it.
    w.data = {
        Row("Sword1", R, Quality::Common, 0, 800, 45, 1.0f, {}, true),
        Row("Sword2", R, Quality::Common, 0, 1000, 37, 1.6f, {}),
        Row("Club", R, Quality::Common, 0, 1200, 55, 0.75f, {}),
        Row("Axe", R, Quality::Rare, 2, 3000, 55, 1.2f, {{M::Crit, 0.1f}}),
        Row("Sword3", R, Quality::Rare, 4, 3500, 48, 1.0f, {{M::Crit, 0.17f}, {M::Vampirism, 0.05f}}),
        Row("Hammer", R, Quality::Rare, 6, 4000, 78, 0.6f, {}),
        Row("Axe1", ItemSource::DailyReward, Quality::Epic, 0, 6000, 51, 0.65f, {{M::Crit, 0.2f}}, false, kAxe1Day),
        Row("Katana", R, Quality::Epic, 8, 8000, 57, 1.0f, {{M::Crit, 0.2f}, {M::Evasion, 0.1f}}),
        Row("Naginata", R, Quality::Epic, 10, 9000, 66, 0.75f, {{M::Crit, 0.15f}, {M::Bleed, 0.2f}}),
        Row("BoneAxe", R, Quality::Epic, 12, 10000, 58, 0.6f, {{M::Crit, 0.1f}, {M::Vampirism, 0.05f}}),
        Row("Spear1", kOwnedFromStartAlt, Quality::Epic, 0, 15000, 82, 0.8f, {{M::Bleed, 0.1f}}, true),
        Row("CrystalSword", R, Quality::Legend, 14, 20000, 51, 1.5f,
            {{M::Crit, 0.35f}, {M::Bleed, 0.5f}, {M::Evasion, 0.15f}}),
        Row("CrystalHalberd", R, Quality::Legend, 16, 25000, 60, 1.0f,
            {{M::Crit, 0.15f}, {M::Bleed, 0.15f}, {M::Vampirism, 0.1f}}),
        Row("CrystalSwordDouble", R, Quality::Legend, 18, 30000, 87, 0.75f, {{M::Crit, 0.2f}}),
        Row("Spear5", kOwnedFromStart, Quality::Legend, 0, 30000, 90, 0.9f,
            {{M::Crit, 0.15f}, {M::Bleed, 0.15f}, {M::Vampirism, 0.25f}}, true),
    };
    return w;
}

WeaponsData& WeaponsData::InitialData() {
    // Built on the first call and never rebuilt, so code that needs untouched levels has to take a
    // copy from Catalogue instead.
    static WeaponsData initial = Catalogue();
    return initial;
}

// The pointer aims into the vector, so adding or removing records can leave it dangling. Use it
// before the list changes.
WeaponData* WeaponsData::Find(std::string_view name) {
    for (auto& w : data) {
        if (w.name == name) return &w;
    }
    return nullptr;
}

// Shares the search with the other overload. Casting const away does no harm because that search
// modifies nothing, and the result is const again.
const WeaponData* WeaponsData::Find(std::string_view name) const { return const_cast<WeaponsData*>(this)->Find(name); }

}  // namespace vd
