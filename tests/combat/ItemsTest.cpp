/*
 * Checks the built-in character and weapon catalogues record by record, then as ordered lists, and
 * finally through name lookup and item tags. Two templates hold the rules both kinds of record
 * share, so each catalogue test loops over its records with ExpectSoundRecord, adds the checks for
 * its own fields, and passes the whole list to ExpectCatalogueOrder. Most tests read a catalogue
 * without changing it. One writes to the shared initial data and puts the old value back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/CharactersData.h"
#include "combat/ItemTag.h"
#include "combat/WeaponsData.h"

namespace vd {
namespace {

using M = Perk::Modificator;

// What every built-in record holds, whatever its numbers.
template <typename Record>
void ExpectSoundRecord(const Record& r) {
    // Adds the record's name to each failure below, which would otherwise not say which of the
    // many records broke the rule.
    SCOPED_TRACE(r.name);
    EXPECT_FALSE(r.name.empty());
    EXPECT_EQ(r.lvl, 0) << "every record ships at level 0";
    EXPECT_GE(static_cast<int>(r.quality), static_cast<int>(Quality::Common));
    EXPECT_LE(static_cast<int>(r.quality), static_cast<int>(Quality::Legend));
    EXPECT_GE(static_cast<int>(r.source), static_cast<int>(ItemSource::Rank));
    EXPECT_LE(static_cast<int>(r.source), static_cast<int>(kOwnedFromStartAlt));
    EXPECT_GT(r.price, 0) << "the price is also the base of the upgrade price";
    EXPECT_GE(r.rank, 0);
    if (r.source != ItemSource::Rank) {
        EXPECT_EQ(r.rank, 0) << "only items sold by rank have one";
    }
    // Owned at the first launch: the starting items and the items of the first-launch sources.
    const bool firstLaunchSource = r.source == kOwnedFromStart || r.source == kOwnedFromStartAlt;
    // The check runs both ways: a record from a first-launch source must be open, and an open
    // record from elsewhere must be one sold by rank. An open daily reward item, for example,
    // fails.
    if (firstLaunchSource) {
        EXPECT_TRUE(r.isOpened);
    } else if (r.isOpened) {
        EXPECT_EQ(r.source, ItemSource::Rank) << "a starting item";
    }
    // Item perks: the stat block's kinds only, a fraction each, at most one of each kind.
    std::set<M> kinds;
    for (const Perk& p : r.perks) {
        EXPECT_GE(static_cast<int>(p.modificator), static_cast<int>(M::Crit));
        EXPECT_LE(static_cast<int>(p.modificator), static_cast<int>(M::Vampirism));
        EXPECT_GT(p.value, 0.0f);
        EXPECT_LE(p.value, 1.0f);
        // insert() returns false in second when the kind is already in the set, so a repeated kind
        // fails here even if its value differs.
        EXPECT_TRUE(kinds.insert(p.modificator).second) << "a second perk of a kind would do nothing";
    }
}

// Along the catalogue the quality never falls, and the items sold by rank get no cheaper and
// unlock no earlier than the ones before them: the screens list them in this order.
template <typename Container>
void ExpectCatalogueOrder(const Container& catalogue) {
    // Starting from zero lets the first record pass on quality and rank, while the first item sold
    // by rank must still cost more than 0.
    int quality = 0;
    int rank = 0;
    int price = 0;
    for (const auto& r : catalogue.data) {
        SCOPED_TRACE(r.name);
        EXPECT_GE(static_cast<int>(r.quality), quality);
        quality = static_cast<int>(r.quality);
        // Items from other sources take part in the quality order only. Skipping them here also
        // keeps their price and rank from becoming the mark that the next rank item is measured
        // against.
        if (r.source != ItemSource::Rank) continue;
        EXPECT_GE(r.rank, rank);
        // Prices must strictly rise, while the rank check above accepts equals: two items may
        // unlock at the same rank but may not cost the same.
        EXPECT_GT(r.price, price);
        rank = r.rank;
        price = r.price;
    }
}

TEST(Catalogue, EveryCharacterIsASoundRecord) {
    const CharactersData catalogue = CharactersData::Catalogue();
    ASSERT_EQ(catalogue.data.size(), 20u);
    for (const CharacterData& c : catalogue.data) {
        ExpectSoundRecord(c);
        EXPECT_GT(c.health, 0) << c.name;
        EXPECT_EQ(c.armor, 100) << c.name << ": armor takes no part in damage and is the same on every body";
        EXPECT_GT(c.speed, 0.0f) << c.name;
    }
    ExpectCatalogueOrder(catalogue);
}

TEST(Catalogue, EveryWeaponIsASoundRecord) {
    const WeaponsData catalogue = WeaponsData::Catalogue();
    // A wrong count stops the test here, which also guarantees that front() in the loop has a
    // record to return.
    ASSERT_EQ(catalogue.data.size(), 15u);
    for (const WeaponData& w : catalogue.data) {
        ExpectSoundRecord(w);
        EXPECT_GT(w.damage, 0) << w.name;
        EXPECT_GT(w.speed, 0.0f) << w.name;
        EXPECT_EQ(w.radius, catalogue.data.front().radius) << w.name << ": every weapon reaches as far";
        EXPECT_GT(w.radius, 0.0f) << w.name;
    }
    ExpectCatalogueOrder(catalogue);
}

TEST(Catalogue, TheDailyRewardItemsAreTheCyclesAndNothingElse) {
    std::set<std::string> daily;
    // Binding the loop to a data member of a temporary keeps the whole temporary alive until the
    // loop ends, so no named catalogue is needed.
    for (const CharacterData& c : CharactersData::Catalogue().data) {
        if (c.source == ItemSource::DailyReward) daily.insert(c.name);
        // The day is checked on every character, not just the reward ones: 2 for a daily reward
        // and 0 for the rest. The weapon loop does the same with day 5.
        EXPECT_EQ(c.day, c.source == ItemSource::DailyReward ? 2 : 0) << c.name;
    }
    for (const WeaponData& w : WeaponsData::Catalogue().data) {
        if (w.source == ItemSource::DailyReward) daily.insert(w.name);
        EXPECT_EQ(w.day, w.source == ItemSource::DailyReward ? 5 : 0) << w.name;
    }
    EXPECT_EQ(daily, (std::set<std::string>{"Barbarian", "Axe1"}));
}

TEST(Catalogue, SixOwnedAtFirstLaunch) {
    std::set<std::string> owned;
    for (const auto& c : CharactersData::Catalogue().data)
        if (c.isOpened) owned.insert(c.name);
    for (const auto& w : WeaponsData::Catalogue().data)
        if (w.isOpened) owned.insert(w.name);
    EXPECT_EQ(owned, (std::set<std::string>{"Warrior", "Sword1", "Skeleton", "Admiral", "Spear1", "Spear5"}));
}

TEST(Catalogue, NamesAreUniqueAndLookedUpExactly) {
    std::set<std::string> seen;
    for (const auto& c : CharactersData::Catalogue().data) EXPECT_TRUE(seen.insert(c.name).second) << c.name;
    // Clearing the set between the loops makes names unique within each catalogue; a character and
    // a weapon could still share one.
    seen.clear();
    for (const auto& w : WeaponsData::Catalogue().data) EXPECT_TRUE(seen.insert(w.name).second) << w.name;

    const auto characters = CharactersData::Catalogue();
    // Fatal on null, because the next line dereferences the result. The lookups after it show that
    // case matters and that an unknown name gives null.
    ASSERT_NE(characters.Find("Knight"), nullptr);
    EXPECT_EQ(characters.Find("Knight")->price, 3000);
    EXPECT_EQ(characters.Find("knight"), nullptr);
    EXPECT_EQ(characters.Find("Dragon"), nullptr);
    EXPECT_EQ(WeaponsData::Catalogue().Find(""), nullptr);
}

TEST(Catalogue, SharedInitialDataIsBuiltOnceAndCatalogueStaysPristine) {
    auto& shared = WeaponsData::InitialData();
    EXPECT_EQ(&shared, &WeaponsData::InitialData());
    ASSERT_NE(shared.Find("Axe"), nullptr);
    // The shared data outlives this test, so the level is saved here and restored at the end. The
    // check in between is a non-fatal EXPECT, so the restore runs even when it fails.
    const int before = shared.Find("Axe")->lvl;
    shared.Find("Axe")->lvl = 12;  // a bot's level written on the shared record
    EXPECT_EQ(WeaponsData::Catalogue().Find("Axe")->lvl, 0);
    shared.Find("Axe")->lvl = before;
}

// Of() joins the quality's name and the item's name with an underscore, while Numeric() puts the
// quality's number in front instead, as in "2_Axe1".
TEST(ItemTag, QualityNameAndNumber) {
    const auto characters = CharactersData::Catalogue();
    const auto weapons = WeaponsData::Catalogue();
    EXPECT_EQ(ItemTag::Of(*weapons.Find("Axe")), "Rare_Axe");
    EXPECT_EQ(ItemTag::Of(*weapons.Find("CrystalSwordDouble")), "Legend_CrystalSwordDouble");
    EXPECT_EQ(ItemTag::Of(*characters.Find("Warrior")), "Common_Warrior");
    EXPECT_EQ(ItemTag::Numeric(*characters.Find("Barbarian")), "1_Barbarian");
    EXPECT_EQ(ItemTag::Numeric(*weapons.Find("Axe1")), "2_Axe1");
}

}  // namespace
}  // namespace vd
