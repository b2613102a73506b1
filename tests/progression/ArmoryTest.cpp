/*
 * Exercises ArmoryManager on the player's weapon and character records: buying, upgrading, the
 * selected items, and the equipment drawn for bots. Tests write a starting state through
 * Preferences and relaunch, so that the managers read it from the store again; then they check the
 * returned Result together with the balance, the reported events and, in several cases, the state
 * after another relaunch. TryBuy and TryUpgrade take a record but act on the player's own one, and
 * tie in CurrencyManager, analytics and QuestManager. Bot draws come from built-in records
 * instead, with quality limits taken from the rank.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "combat/Stats.h"
#include "core/Analytics.h"
#include "core/EnumHelper.h"
#include "core/Random.h"
#include "progression/ArmoryManager.h"
#include "progression/CurrencyManager.h"
#include "progression/Preferences.h"
#include "progression/QuestManager.h"
#include "progression/RankManager.h"
#include "progression/SaveDocuments.h"
#include "progression/SaveFixture.h"

namespace vd {
namespace {

using testing_support::SaveFixture;

class ArmoryTest : public SaveFixture {
protected:
    ArmoryManager& armory() { return ArmoryManager::Instance(); }
    // Stores the rank and relaunches, so the managers used next start from it. The tests fetch
    // records again afterwards instead of keeping pointers across it.
    void SetRank(int rank) {
        Preferences::Instance().SetRank(rank);
        Relaunch();
    }

    using Result = ArmoryManager::Result;
    // Two tests rely on the relaunch in here to load other changes they made through Preferences
    // first.
    void SetCoins(int coins) {
        Preferences::Instance().SetCoins(coins);
        Relaunch();
    }
};

TEST_F(ArmoryTest, LoadsThePlayersRecords) {
    EXPECT_EQ(armory().weaponsData().data.size(), 15u);
    EXPECT_EQ(armory().charactersData().data.size(), 20u);
    EXPECT_TRUE(store->HasKey("weapons_version"));
    EXPECT_TRUE(store->HasKey("characters_version"));
    ASSERT_NE(armory().GetWeaponData("Spear5"), nullptr);
    EXPECT_TRUE(armory().GetWeaponData("Spear5")->isOpened);
    EXPECT_EQ(armory().GetWeaponData("Excalibur"), nullptr);
    EXPECT_EQ(armory().GetCharacterData("warrior"), nullptr);
    EXPECT_NE(armory().GetCharacterData("Warrior"), &CharactersData::InitialData().data[0])
        << "the player's copies are not the built-in records";
}

TEST_F(ArmoryTest, BuyingNeedsRankAndCoins) {
    SetCoins(3000);
    EXPECT_EQ(armory().TryBuy(*armory().GetCharacterData("Knight")), Result::Locked) << "locked at rank 0";

    // Written without a relaunch of its own; the one inside SetRank on the next line loads both
    // the balance and the rank.
    Preferences::Instance().SetCoins(2999);
    SetRank(3);
    EXPECT_EQ(armory().TryBuy(*armory().GetCharacterData("Knight")), Result::NotEnoughCoins) << "one coin short";
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 2999);
    EXPECT_FALSE(armory().GetCharacterData("Knight")->isOpened);
    EXPECT_TRUE(analytics->events.empty());

    SetCoins(3000);
    EXPECT_EQ(armory().TryBuy(*armory().GetCharacterData("Knight")), Result::Done);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 0) << "an exact balance is enough";
    ASSERT_EQ(analytics->events.size(), 1u);
    // The event carries the spend as a negative value, and account_level is the rank plus one: 3 +
    // 1 = 4.
    EXPECT_EQ(analytics->events[0], AnalyticsEvent("soft_currency", {})
                                        .Add("category", "buy")
                                        .Add("item_id", "skin/Rare_Knight")
                                        .Add("value", std::int64_t{-3000})
                                        .Add("account_level", std::int64_t{4}));
    EXPECT_EQ(armory().TryBuy(*armory().GetCharacterData("Knight")), Result::AlreadyOwned);

    Relaunch();  // the purchase was saved
    EXPECT_TRUE(armory().GetCharacterData("Knight")->isOpened);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 0);
}

TEST_F(ArmoryTest, BuyingRefusesWhatIsNotForSaleAndLeavesEverythingAsItWas) {
    SetRank(30);
    SetCoins(1'000'000);
    struct Case {
        const char* name;
        bool weapon;
        Result want;
    };
    const Case cases[] = {
        {"Barbarian", false, Result::NotForSale},  // daily reward only
        {"Axe1", true, Result::NotForSale},
        {"Admiral", false, Result::AlreadyOwned},  // owned from the first launch
        {"Spear5", true, Result::AlreadyOwned},
        {"Excalibur", true, Result::UnknownItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result got{};
        if (c.weapon) {
            // TryBuy needs a record even for a name the player has none of, so a blank one with
            // just the name is passed for Excalibur.
            WeaponData probe;
            probe.name = c.name;
            const WeaponData* record = armory().GetWeaponData(c.name);
            got = armory().TryBuy(record ? *record : probe);
        } else {
            got = armory().TryBuy(*armory().GetCharacterData(c.name));
        }
        EXPECT_EQ(got, c.want) << EnumHelper::GetName(got);
    }
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 1'000'000);
    EXPECT_TRUE(analytics->events.empty());

    // A copy of a record (as a screen may hold) buys the player's own record of that name.
    WeaponData copy = *armory().GetWeaponData("Axe");
    EXPECT_EQ(armory().TryBuy(copy), Result::Done);
    // Looks the record up again, because the purchase acts by name on the player's record and not
    // on the copy passed in.
    EXPECT_TRUE(armory().GetWeaponData("Axe")->isOpened);
    // Parameters keep the order in which they were added: index 0 is category, index 1 is item_id.
    EXPECT_EQ(std::get<std::string>(analytics->events.back().parameters[1].second), "weapon/Rare_Axe");
}

TEST_F(ArmoryTest, UpgradingSpendsTheShownLevelPriceSavesAndCompletesTheUpgradeQuests) {
    // Both upgrade quests on offer.
    Preferences::Instance().SetActiveQuests({{"q_6", 3, 0, 0, false}, {"q_7", 0, 0, 0, false}});
    // The relaunch inside SetCoins comes after the quests are stored and before QuestManager is
    // fetched, so the manager starts with q_6 and q_7 active.
    SetCoins(10'000);
    QuestManager& quests = QuestManager::Instance();
    ASSERT_EQ(quests.CompleteQuestsCount(), 0);

    const CharacterData& warrior = *armory().GetCharacterData("Warrior");
    // Taken before the upgrade, because warrior refers to the live record and its lvl changes from
    // 0 to 1 below.
    const std::int32_t price = ArmoryManager::UpgradePrice(warrior);
    EXPECT_EQ(price, Stats::CharacterUpgradePrice(warrior));
    EXPECT_EQ(armory().TryUpgrade(warrior), Result::Done);
    EXPECT_EQ(warrior.lvl, 1);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 10'000 - price);
    EXPECT_EQ(analytics->events.back(), AnalyticsEvent("soft_currency", {})
                                            .Add("category", "upgrade")
                                            .Add("item_id", "skin/Common_Warrior/2")
                                            .Add("value", std::int64_t{-price})
                                            .Add("account_level", std::int64_t{1}));
    EXPECT_EQ(quests.GetQuestStats().characterUpgrades, 1);
    EXPECT_EQ(quests.CompleteQuestsCount(), 1) << "q_6 is done";

    EXPECT_EQ(armory().TryUpgrade(*armory().GetWeaponData("Sword1")), Result::Done);
    EXPECT_EQ(quests.GetQuestStats().weaponUpgrades, 1);
    EXPECT_EQ(quests.CompleteQuestsCount(), 2) << "q_7 is done";

    Relaunch();  // the levels, the balance, the counters and the quests were saved
    EXPECT_EQ(armory().GetCharacterData("Warrior")->lvl, 1);
    EXPECT_EQ(armory().GetWeaponData("Sword1")->lvl, 1);
    EXPECT_EQ(QuestManager::Instance().CompleteQuestsCount(), 2);
    EXPECT_EQ(QuestManager::Instance().GetQuestStats().weaponUpgrades, 1);
}

TEST_F(ArmoryTest, UpgradingRefusesWithoutOwnershipRankCoinsOrRoomToGrow) {
    CharactersData data = Preferences::Instance().GetCharactersData();
    // lvl counts from 0 and the highest shown level is 30, so 29 leaves no room.
    data.Find("Skeleton")->lvl = 29;   // at the top already
    data.Find("Knight")->isOpened = true;  // owned, but above the rank (a lowered rank, a gift)
    Preferences::Instance().SetCharactersData(data);
    // Besides setting the balance, this relaunches and so loads the edited records; 5 coins fall
    // short of the Warrior's price of 80.
    SetCoins(5);
    struct Case {
        const char* name;
        Result want;
    };
    // The Knight is owned and still refused, so owning a record does not lift the rank condition.
    // The four refusals share one save, and the checks after the loop must show that no coins,
    // counters or events came of them.
    for (const Case& c : {Case{"Ninja", Result::NotOwned}, Case{"Knight", Result::Locked},
                          Case{"Skeleton", Result::MaxLevel}, Case{"Warrior", Result::NotEnoughCoins}}) {
        const Result got = armory().TryUpgrade(*armory().GetCharacterData(c.name));
        EXPECT_EQ(got, c.want) << c.name << ": " << EnumHelper::GetName(got);
    }
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 5);
    EXPECT_EQ(QuestManager::Instance().GetQuestStats().characterUpgrades, 0);
    EXPECT_EQ(armory().GetCharacterData("Warrior")->lvl, 0);
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(ArmoryTest, UpgradesRaiseTheLevelAndSave) {
    armory().UpgradeWeapon(*armory().GetWeaponData("Sword1"));
    EXPECT_EQ(armory().GetWeaponData("Sword1")->lvl, 1);
    Relaunch();
    EXPECT_EQ(armory().GetWeaponData("Sword1")->lvl, 1);

    CharactersData data = armory().charactersData();
    // 28 is the last level that allows one more step; after it lvl is 29, shown as 30, which
    // equals MaxUpgradeLevel.
    data.Find("Warrior")->lvl = 28;
    Preferences::Instance().SetCharactersData(data);
    Relaunch();
    const CharacterData& warrior = *armory().GetCharacterData("Warrior");
    ASSERT_TRUE(ArmoryManager::CanUpgrade(warrior.lvl));
    armory().UpgradeCharacter(warrior);
    EXPECT_EQ(warrior.lvl, 29);
    EXPECT_FALSE(ArmoryManager::CanUpgrade(warrior.lvl));
    EXPECT_EQ(warrior.lvl + 1, ArmoryManager::MaxUpgradeLevel);
}

TEST_F(ArmoryTest, CoinItemIdsNameQualityItemAndShownLevel) {
    const WeaponData& axe = *armory().GetWeaponData("Axe");
    EXPECT_EQ(ArmoryManager::BuyItemId(axe), "weapon/Rare_Axe");
    // The id names the shown level an upgrade leads to, lvl + 2: an Axe at lvl 0 gives 2, and the
    // Admiral, at lvl 1 after one upgrade, gives 3.
    EXPECT_EQ(ArmoryManager::UpgradeItemId(axe), "weapon/Rare_Axe/2");
    const CharacterData& admiral = *armory().GetCharacterData("Admiral");
    EXPECT_EQ(ArmoryManager::BuyItemId(admiral), "skin/Legend_Admiral");
    armory().UpgradeCharacter(admiral);
    EXPECT_EQ(ArmoryManager::UpgradeItemId(admiral), "skin/Legend_Admiral/3");
}

TEST_F(ArmoryTest, OpeningMarksEveryRecordOfThatName) {
    WeaponsData twice;
    // Two records with one name imitate a save with duplicates; opening the first must mark the
    // second as well.
    twice.data = {*WeaponsData::Catalogue().Find("Club"), *WeaponsData::Catalogue().Find("Club")};
    Preferences::Instance().SetWeaponsData(twice);
    Preferences::Instance().UpdateWeaponsVersion();
    Relaunch();
    armory().OpenWeapon(armory().weaponsData().data[0]);
    EXPECT_TRUE(armory().weaponsData().data[0].isOpened);
    EXPECT_TRUE(armory().weaponsData().data[1].isOpened);
    // Parses the text in the store and compares it with the armory's records, which shows that
    // both marks were saved and not just set in memory.
    EXPECT_EQ(SaveDocuments::ReadWeapons(*store->GetString("weapons_data"), "t"), armory().weaponsData());
}

TEST_F(ArmoryTest, HasNewItemByRank) {
    // The answer switches back and forth as the rank grows, true at 18, false at 19, true at 20,
    // so no single threshold can produce it.
    for (const auto& [rank, has] : std::map<int, bool>{{0, true}, {2, true}, {3, true}, {18, true}, {19, false},
                                                        {20, true}, {21, false}, {23, true}, {24, false}}) {
        EXPECT_EQ(armory().HasNewItem(rank), has) << rank;
    }
}

TEST_F(ArmoryTest, BotQualityBandsByRank) {
    using Q = Quality;
    struct Case {
        int rank;
        Q character, weapon;
    };
    // Characters and weapons move up at different ranks: at rank 1 characters reach Rare while
    // weapons stay Common until 2. The extremes 500 and -4 fall into the highest and lowest band.
    const Case cases[] = {{0, Q::Common, Q::Common}, {1, Q::Rare, Q::Common},   {2, Q::Rare, Q::Rare},
                          {7, Q::Rare, Q::Rare},     {8, Q::Rare, Q::Epic},     {9, Q::Epic, Q::Epic},
                          {13, Q::Epic, Q::Epic},    {14, Q::Epic, Q::Legend},  {19, Q::Epic, Q::Legend},
                          {20, Q::Legend, Q::Legend}, {500, Q::Legend, Q::Legend}, {-4, Q::Common, Q::Common}};
    for (const auto& c : cases) {
        SetRank(c.rank);
        EXPECT_EQ(ArmoryManager::GetMinCharacterQuality(), c.character) << c.rank;
        EXPECT_EQ(ArmoryManager::GetMinWeaponQuality(), c.weapon) << c.rank;
    }
}

TEST_F(ArmoryTest, BotsDrawCopiesOfBuiltInRecordsWithinTheBand) {
    Random::Engine().Seed(7);
    SetRank(8);
    std::set<Quality> characterQualities, weaponQualities;
    std::set<std::string> names;
    for (int i = 0; i < 400; ++i) {
        // With one quality given, the draw treats it as the upper end of the band: Rare for
        // characters at rank 8 yields Common and Rare, and Epic for weapons yields Common, Rare
        // and Epic.
        CharacterData c = ArmoryManager::GetCharacterDataByQuality(ArmoryManager::GetMinCharacterQuality());
        const WeaponData w = ArmoryManager::GetWeaponDataByQuality(ArmoryManager::GetMinWeaponQuality());
        EXPECT_EQ(c, *CharactersData::InitialData().Find(c.name)) << "the built-in record as it is";
        c.lvl = 9;  // a bot's level stays on the bot's copy
        EXPECT_EQ(CharactersData::InitialData().Find(c.name)->lvl, 0);
        characterQualities.insert(c.quality);
        weaponQualities.insert(w.quality);
        names.insert(w.name);
    }
    // Comparing whole sets checks two things at once: no draw left the band, and 400 draws reached
    // all qualities inside it.
    EXPECT_EQ(characterQualities, (std::set<Quality>{Quality::Common, Quality::Rare}));
    EXPECT_EQ(weaponQualities, (std::set<Quality>{Quality::Common, Quality::Rare, Quality::Epic}));
    EXPECT_TRUE(names.count("Axe1") && names.count("Spear1")) << "daily-reward and first-launch items qualify too";

    std::set<Quality> league;
    for (int i = 0; i < 200; ++i) {
        // The two-argument form sets both ends, and both are included; equal ends, as with Legend
        // and Legend, leave one quality.
        league.insert(ArmoryManager::GetWeaponDataByQuality(Quality::Epic, Quality::Legend).quality);
        EXPECT_EQ(ArmoryManager::GetCharacterDataByQuality(Quality::Legend, Quality::Legend).quality, Quality::Legend);
    }
    EXPECT_EQ(league, (std::set<Quality>{Quality::Epic, Quality::Legend}));
}

TEST_F(ArmoryTest, AnEmptyBandStillGivesABotItsEquipment) {
    // Cleared so that the count covers the draw alone and not warnings from the setup.
    warnings = 0;
    // The lower end lies above the upper one, so no record can match; a built-in weapon must come
    // back all the same, with one warning.
    const WeaponData w = ArmoryManager::GetWeaponDataByQuality(Quality::Legend, Quality::Common);
    EXPECT_NE(WeaponsData::InitialData().Find(w.name), nullptr);
    EXPECT_EQ(warnings, 1);
}

TEST_F(ArmoryTest, SelectionReadsTheStoredNames) {
    EXPECT_EQ(armory().SelectedCharacter().name, "Warrior");
    EXPECT_EQ(armory().SelectedWeapon().name, "Sword1");
    Preferences::Instance().SetCharacter("Admiral");
    Preferences::Instance().SetWeapon("Spear5");
    // Addresses are compared, so the selection must be the player's own record and not a copy. No
    // relaunch lies between, so the newly stored name has to take effect at once.
    EXPECT_EQ(&armory().SelectedCharacter(), armory().GetCharacterData("Admiral"));
    EXPECT_EQ(&armory().SelectedWeapon(), armory().GetWeaponData("Spear5"));
}

TEST_F(ArmoryTest, ASelectionThatNamesNoRecordFallsBackToTheStartingItems) {
    Preferences::Instance().SetCharacter("RetiredHero");
    Preferences::Instance().SetWeapon("");
    EXPECT_EQ(armory().SelectedCharacter().name, "Warrior");
    EXPECT_EQ(armory().SelectedWeapon().name, "Sword1");
    // The fallback also writes the names it chose back to the store, replacing the ones that
    // matched no record.
    EXPECT_EQ(store->GetString("character"), "Warrior");
    EXPECT_EQ(store->GetString("weapon"), "Sword1");

    // Saved records without the starting item: the first owned record takes its place.
    CharactersData few;
    // The Knight stands first but is not owned, so simply taking the first record would fail here.
    few.data = {*CharactersData::Catalogue().Find("Knight"), *CharactersData::Catalogue().Find("Skeleton")};
    Preferences::Instance().SetCharactersData(few);
    Preferences::Instance().SetCharacter("Warrior");
    Relaunch();
    EXPECT_EQ(armory().SelectedCharacter().name, "Skeleton");
    EXPECT_EQ(store->GetString("character"), "Skeleton");

    // Nothing owned at all: the built-in starting record, and the stored name is left alone.
    few.data = {*CharactersData::Catalogue().Find("Knight")};
    Preferences::Instance().SetCharactersData(few);
    Preferences::Instance().SetCharacter("Ghost");
    Relaunch();
    EXPECT_EQ(armory().SelectedCharacter().name, "Warrior");
    EXPECT_EQ(store->GetString("character"), "Ghost");
}

TEST_F(ArmoryTest, UpgradePricesOfThePlayersRecords) {
    EXPECT_EQ(Stats::CharacterUpgradePrice(*armory().GetCharacterData("Warrior")), 80);
    EXPECT_EQ(Stats::CharacterUpgradeHealthValue(*armory().GetCharacterData("Warrior")), 5);
    EXPECT_EQ(Stats::WeaponUpgradePrice(*armory().GetWeaponData("Spear5")), 3000);
}

}  // namespace
}  // namespace vd
