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
constexpr auto R = ItemSource::Rank;
constexpr auto D = ItemSource::DailyReward;

struct CharacterRow {
    const char* name;
    ItemSource source;
    Quality quality;
    int rank, price, day;
    bool owned;
    int health;
    float speed;
    std::vector<Perk> perks;
};

struct WeaponRow {
    const char* name;
    ItemSource source;
    Quality quality;
    int rank, price, day;
    bool owned;
    int damage;
    float speed;
    std::vector<Perk> perks;
};

const std::vector<CharacterRow>& ExpectedCharacters() {
    static const std::vector<CharacterRow> rows = {
        {"Warrior", R, Quality::Common, 0, 800, 0, true, 100, 5.0f, {}},
        {"Sheriff", R, Quality::Common, 0, 1000, 0, false, 94, 5.5f, {}},
        {"Cowboy", R, Quality::Common, 0, 1200, 0, false, 110, 4.4f, {}},
        {"VikingChief", R, Quality::Common, 1, 1400, 0, false, 98, 5.0f, {{M::Evasion, 0.02f}}},
        {"Musketeer", R, Quality::Common, 2, 1800, 0, false, 115, 4.0f, {{M::Regen, 0.01f}}},
        {"Barbarian", D, Quality::Rare, 0, 2500, 2, false, 123, 5.0f, {{M::Regen, 0.02f}}},
        {"Knight", R, Quality::Rare, 3, 3000, 0, false, 141, 4.5f, {}},
        {"Ninja", R, Quality::Rare, 4, 3500, 0, false, 100, 6.0f, {{M::Evasion, 0.12f}}},
        {"Golem", R, Quality::Rare, 5, 4000, 0, false, 141, 4.0f, {{M::Regen, 0.03f}}},
        {"DeathKnight", R, Quality::Rare, 6, 4500, 0, false, 108, 5.0f, {{M::Evasion, 0.05f}, {M::Regen, 0.05f}}},
        {"KungfuMaster", R, Quality::Rare, 7, 5000, 0, false, 111, 5.0f, {{M::Evasion, 0.15f}}},
        {"DarkKnight", R, Quality::Epic, 9, 8000, 0, false, 186, 4.0f, {{M::Evasion, 0.02f}, {M::Regen, 0.02f}}},
        {"Viking", R, Quality::Epic, 11, 9000, 0, false, 133, 5.0f, {{M::Evasion, 0.03f}, {M::Regen, 0.08f}}},
        {"Pirate", R, Quality::Epic, 13, 10000, 0, false, 152, 4.5f, {{M::Evasion, 0.05f}, {M::Regen, 0.05f}}},
        {"King", R, Quality::Epic, 15, 11000, 0, false, 110, 5.5f, {{M::Evasion, 0.1f}, {M::Regen, 0.1f}}},
        {"Samurai", R, Quality::Epic, 17, 12000, 0, false, 126, 6.0f, {{M::Evasion, 0.1f}, {M::Regen, 0.02f}}},
        {"Skeleton", ItemSource{3}, Quality::Epic, 0, 20000, 0, true, 135, 5.0f, {{M::Regen, 0.15f}}},
        {"Goblin", R, Quality::Legend, 20, 25000, 0, false, 170, 5.5f, {{M::Evasion, 0.1f}, {M::Regen, 0.03f}}},
        {"GoblinChief", R, Quality::Legend, 23, 30000, 0, false, 200, 4.0f, {{M::Evasion, 0.01f}, {M::Regen, 0.1f}}},
        {"Admiral", ItemSource{2}, Quality::Legend, 0, 30000, 0, true, 250, 5.0f, {{M::Evasion, 0.1f}, {M::Regen, 0.05f}}},
    };
    return rows;
}

const std::vector<WeaponRow>& ExpectedWeapons() {
    static const std::vector<WeaponRow> rows = {
        {"Sword1", R, Quality::Common, 0, 800, 0, true, 45, 1.0f, {}},
        {"Sword2", R, Quality::Common, 0, 1000, 0, false, 37, 1.6f, {}},
        {"Club", R, Quality::Common, 0, 1200, 0, false, 55, 0.75f, {}},
        {"Axe", R, Quality::Rare, 2, 3000, 0, false, 55, 1.2f, {{M::Crit, 0.1f}}},
        {"Sword3", R, Quality::Rare, 4, 3500, 0, false, 48, 1.0f, {{M::Crit, 0.17f}, {M::Vampirism, 0.05f}}},
        {"Hammer", R, Quality::Rare, 6, 4000, 0, false, 78, 0.6f, {}},
        {"Axe1", D, Quality::Epic, 0, 6000, 5, false, 51, 0.65f, {{M::Crit, 0.2f}}},
        {"Katana", R, Quality::Epic, 8, 8000, 0, false, 57, 1.0f, {{M::Crit, 0.2f}, {M::Evasion, 0.1f}}},
        {"Naginata", R, Quality::Epic, 10, 9000, 0, false, 66, 0.75f, {{M::Crit, 0.15f}, {M::Bleed, 0.2f}}},
        {"BoneAxe", R, Quality::Epic, 12, 10000, 0, false, 58, 0.6f, {{M::Crit, 0.1f}, {M::Vampirism, 0.05f}}},
        {"Spear1", ItemSource{3}, Quality::Epic, 0, 15000, 0, true, 82, 0.8f, {{M::Bleed, 0.1f}}},
        {"CrystalSword", R, Quality::Legend, 14, 20000, 0, false, 51, 1.5f,
         {{M::Crit, 0.35f}, {M::Bleed, 0.5f}, {M::Evasion, 0.15f}}},
        {"CrystalHalberd", R, Quality::Legend, 16, 25000, 0, false, 60, 1.0f,
         {{M::Crit, 0.15f}, {M::Bleed, 0.15f}, {M::Vampirism, 0.1f}}},
        {"CrystalSwordDouble", R, Quality::Legend, 18, 30000, 0, false, 87, 0.75f, {{M::Crit, 0.2f}}},
        {"Spear5", ItemSource{2}, Quality::Legend, 0, 30000, 0, true, 90, 0.9f,
         {{M::Crit, 0.15f}, {M::Bleed, 0.15f}, {M::Vampirism, 0.25f}}},
    };
    return rows;
}

TEST(Catalogue, CharactersAsTabled) {
    const auto& data = CharactersData::Catalogue().data;
    const auto& want = ExpectedCharacters();
    ASSERT_EQ(data.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const auto& c = data[i];
        const auto& w = want[i];
        SCOPED_TRACE(w.name);
        EXPECT_EQ(c.name, w.name);
        EXPECT_EQ(c.source, w.source);
        EXPECT_EQ(c.quality, w.quality);
        EXPECT_EQ(c.rank, w.rank);
        EXPECT_EQ(c.price, w.price);
        EXPECT_EQ(c.day, w.day);
        EXPECT_EQ(c.isOpened, w.owned);
        EXPECT_EQ(c.lvl, 0);
        EXPECT_EQ(c.health, w.health);
        EXPECT_EQ(c.armor, 100);
        EXPECT_EQ(c.speed, w.speed);
        EXPECT_EQ(c.perks, w.perks);
    }
}

TEST(Catalogue, WeaponsAsTabled) {
    const auto& data = WeaponsData::Catalogue().data;
    const auto& want = ExpectedWeapons();
    ASSERT_EQ(data.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const auto& x = data[i];
        const auto& w = want[i];
        SCOPED_TRACE(w.name);
        EXPECT_EQ(x.name, w.name);
        EXPECT_EQ(x.source, w.source);
        EXPECT_EQ(x.quality, w.quality);
        EXPECT_EQ(x.rank, w.rank);
        EXPECT_EQ(x.price, w.price);
        EXPECT_EQ(x.day, w.day);
        EXPECT_EQ(x.isOpened, w.owned);
        EXPECT_EQ(x.lvl, 0);
        EXPECT_EQ(x.damage, w.damage);
        EXPECT_EQ(x.speed, w.speed);
        EXPECT_EQ(x.radius, 1.6f);
        EXPECT_EQ(x.perks, w.perks);
    }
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
    seen.clear();
    for (const auto& w : WeaponsData::Catalogue().data) EXPECT_TRUE(seen.insert(w.name).second) << w.name;

    const auto characters = CharactersData::Catalogue();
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
    const int before = shared.Find("Axe")->lvl;
    shared.Find("Axe")->lvl = 12;  // a bot's level written on the shared record
    EXPECT_EQ(WeaponsData::Catalogue().Find("Axe")->lvl, 0);
    shared.Find("Axe")->lvl = before;
}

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
