/*
 * Pins down how Preferences maps settings, dates, item records and quest data to keys in the store
 * and back. Tests write either through the setters or as raw text, then read through the getters,
 * so both the stored format and the tolerance for damaged input are fixed. Item getters do more
 * than read: when the stored version differs from the current one they merge the saved records
 * into the shipped catalogue and write the result. Text that cannot be read is copied to a
 * separate key and replaced by defaults for the run. The quest catalogue additionally falls back
 * to a resource file, which one fixture redirects to a temporary directory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/Resources.h"
#include "progression/Preferences.h"
#include "progression/QuestList.h"
#include "progression/SaveDocuments.h"
#include "progression/SaveFixture.h"

namespace vd {
namespace {

using testing_support::SaveFixture;

class PreferencesTest : public SaveFixture {
protected:
    Preferences& prefs() { return Preferences::Instance(); }
};

TEST_F(PreferencesTest, FreshInstallDefaults) {
    auto& p = prefs();
    EXPECT_EQ(p.GetCharacter(), "Warrior");
    EXPECT_EQ(p.GetWeapon(), "Sword1");
    EXPECT_EQ(p.GetNick(), "");
    EXPECT_TRUE(p.GetSound());
    EXPECT_TRUE(p.GetMusic());
    EXPECT_TRUE(p.GetVibro());
    EXPECT_TRUE(p.GetRateUs());
    EXPECT_TRUE(p.GetFirstLaunch());
    EXPECT_FALSE(p.GetInstaFollow());
    // The getters are listed as member pointers, which works because they share one signature; a
    // getter with another return type would not fit in this list.
    for (const auto get : {&Preferences::GetCoins, &Preferences::GetRank, &Preferences::GetRankProgress,
                           &Preferences::GetLeague, &Preferences::GetZone, &Preferences::GetBestStage,
                           &Preferences::GetDeathMatchCount, &Preferences::GetLeagueCount, &Preferences::GetRewardDay,
                           &Preferences::GetRateUsCount}) {
        EXPECT_EQ((p.*get)(), 0);
    }
    // An absent date reads as the current time, whereas a date that is present but cannot be
    // parsed reads as EarliestDate(), as a later test shows.
    EXPECT_EQ(p.GetRewardDate(), clock->LocalNow());
    EXPECT_EQ(p.GetRateUsDate(), clock->LocalNow());
    EXPECT_EQ(p.GetUpdateQuestDate(), MakeLocal(2026, 3, 13, 12, 30, 5));
    EXPECT_TRUE(p.GetRewardTimeline().empty());
    EXPECT_TRUE(p.GetActiveQuests().empty());
    EXPECT_EQ(p.GetQuestStats(), QuestStats{});
    // The largest 32-bit value marks that there has been no kill yet. Being larger than a real
    // time, it gives way to the first one when the smaller of two times is kept.
    EXPECT_EQ(p.GetQuestStats().firstKillTime, 2147483647);
    EXPECT_EQ(p.GetCharactersVersion(), std::nullopt);
    EXPECT_EQ(p.GetWeaponsVersion(), std::nullopt);
    // The two item getters are not among the calls above, because on a fresh save they do write:
    // they store the catalogue and its version.
    EXPECT_EQ(store->Size(), 0u) << "reading defaults writes nothing";
}

TEST_F(PreferencesTest, ValuesReadBackUnderTheirKeys) {
    auto& p = prefs();
    p.SetCoins(1234);
    p.SetRank(7);
    p.SetLeague(99);
    // The second write replaces 1234, and the negative amount is stored without clamping.
    // Preferences passes numbers through, so range checks belong to its callers.
    p.SetCoins(-5);
    p.SetNick("Grim");
    p.SetCharacter("Ninja");
    EXPECT_EQ(store->GetInt("coins"), -5);
    EXPECT_EQ(store->GetInt("rank"), 7);
    EXPECT_EQ(p.GetLeague(), 99) << "read as stored";
    EXPECT_EQ(store->GetString("nick"), "Grim");
    EXPECT_EQ(p.GetCharacter(), "Ninja");
    p.SetRewardTimeline({"coins:500", "Barbarian", ""});
    EXPECT_EQ(p.GetRewardTimeline(), (std::vector<std::string>{"coins:500", "Barbarian", ""}));
}

// The two flags have opposite defaults, sound on and insta_follow off, yet give the same answer
// for the same stored number. A stored value therefore decides by itself, and the default counts
// only when the key is absent.
TEST_F(PreferencesTest, FlagsReadTrueOnlyForOne) {
    struct Case {
        std::int32_t stored;
        bool reads;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        store->SetInt("sound", c.stored);
        store->SetInt("insta_follow", c.stored);
        EXPECT_EQ(prefs().GetSound(), c.reads) << c.stored;
        EXPECT_EQ(prefs().GetInstaFollow(), c.reads) << c.stored;
    }
    prefs().SetVibro(false);
    EXPECT_EQ(store->GetInt("vibro"), 0);
    prefs().SetFirstLaunch(true);
    EXPECT_EQ(store->GetInt("first_launch"), 1);
    store->SetString("music", "1");  // another kind under the key reads as absent
    EXPECT_TRUE(prefs().GetMusic());
}

// Fields run from year to second with fixed widths, so comparing the text gives the same order as
// comparing the dates: "2026-12-03T09:00:00" sorts before "2027-01-01T00:00:01".
TEST_F(PreferencesTest, DatesAreSortableLocalText) {
    prefs().SetRewardDate(MakeLocal(2026, 12, 3, 9, 0, 0));
    EXPECT_EQ(store->GetString("reward_date"), "2026-12-03T09:00:00");
    EXPECT_EQ(prefs().GetRewardDate(), MakeLocal(2026, 12, 3, 9, 0, 0));
    prefs().SetUpdateQuestDate(MakeLocal(2027, 1, 1, 0, 0, 1));
    EXPECT_EQ(store->GetString("update_quest_date"), "2027-01-01T00:00:01");
    prefs().SetRateUsDate(MakeLocal(2026, 3, 14, 23, 59, 59));
    EXPECT_EQ(prefs().GetRateUsDate(), MakeLocal(2026, 3, 14, 23, 59, 59));

    // A month of 13 or an hour of 99 is rejected and not carried over into the next year or day.
    // The getters return the earliest date instead of throwing.
    for (const char* bad : {"tomorrow", "", "2026-13-45T99:00:00"}) {
        store->SetString("reward_date", bad);
        store->SetString("update_quest_date", bad);
        EXPECT_EQ(prefs().GetRewardDate(), EarliestDate()) << bad;
        EXPECT_EQ(prefs().GetUpdateQuestDate(), EarliestDate()) << bad;
    }
}

// --- The item catalogue merge -------------------------------------------------------------

TEST_F(PreferencesTest, FirstLaunchStoresTheCatalogueAndBothKeys) {
    // On a store without a version this read also writes: it merges into the shipped records and
    // then stores the document together with the version.
    const WeaponsData weapons = prefs().GetWeaponsData();
    EXPECT_EQ(store->GetString("weapons_version"), "1.0.0");
    ASSERT_TRUE(store->GetString("weapons_data"));
    EXPECT_EQ(weapons, WeaponsData::Catalogue());
    std::vector<std::string> owned;
    for (const auto& w : weapons.data)
        if (w.isOpened) owned.push_back(w.name);
    EXPECT_EQ(owned, (std::vector<std::string>{"Sword1", "Spear1", "Spear5"}));

    const CharactersData characters = prefs().GetCharactersData();
    EXPECT_EQ(store->GetString("characters_version"), "1.0.0");
    ASSERT_EQ(characters.data.size(), 20u);
    owned.clear();
    for (const auto& c : characters.data)
        if (c.isOpened) owned.push_back(c.name);
    EXPECT_EQ(owned, (std::vector<std::string>{"Warrior", "Skeleton", "Admiral"}));
}

// The merge walks the shipped catalogue and takes just isOpened and lvl from the saved record of
// the same name. Sword1 comes back with level 7 but with its shipped price, damage and perks, not
// the 1, 999 and Vampirism saved here.
TEST_F(PreferencesTest, NewVersionTakesOnlyOwnershipAndLevelFromStorageAndDropsUnknownRecords) {
    WeaponsData old;
    WeaponData sword1 = *WeaponsData::Catalogue().Find("Sword1");
    sword1.lvl = 7;
    sword1.price = 1;     // an older version's (or an edited) price and damage do not survive
    sword1.damage = 999;
    sword1.perks = {{Perk::Modificator::Vampirism, 0.9f}};
    WeaponData axe = *WeaponsData::Catalogue().Find("Axe");
    axe.isOpened = true;
    WeaponData retired;
    retired.name = "RustyFork";
    retired.isOpened = true;
    // The saved order differs from the catalogue's, and RustyFork has no shipped counterpart. The
    // result follows the catalogue, so Sword1 moves from index 1 to index 0 and RustyFork is
    // dropped.
    old.data = {retired, sword1, axe};
    prefs().SetWeaponsData(old);
    // A version other than the current 1.0.0 is what makes the next read merge.
    store->SetString("weapons_version", "0.9.0");

    const WeaponsData merged = prefs().GetWeaponsData();
    ASSERT_EQ(merged.data.size(), 15u);
    WeaponData wantSword = *WeaponsData::Catalogue().Find("Sword1");
    wantSword.lvl = 7;
    EXPECT_EQ(merged.data[0], wantSword) << "at its catalogue position, owned, lvl 7, everything else as shipped";
    WeaponData wantAxe = *WeaponsData::Catalogue().Find("Axe");
    wantAxe.isOpened = true;
    EXPECT_EQ(*merged.Find("Axe"), wantAxe);
    EXPECT_EQ(merged.Find("RustyFork"), nullptr);
    EXPECT_EQ(merged.data[1], WeaponsData::Catalogue().data[1]) << "new records enter as shipped";
    EXPECT_EQ(store->GetString("weapons_version"), "1.0.0");
    // The merged records are stored as well as returned, so a later read at the same version gives
    // the same result without merging.
    EXPECT_EQ(SaveDocuments::ReadWeapons(*store->GetString("weapons_data"), "test"), merged);
}

TEST_F(PreferencesTest, SameVersionReturnsTheStoredDocumentAsStored) {
    CharactersData few;
    few.data = {*CharactersData::Catalogue().Find("Knight")};
    few.data[0].isOpened = true;
    prefs().SetCharactersData(few);
    // Recording the current version switches the merge off. The next read returns the one saved
    // Knight as it is, not the 20 shipped characters.
    prefs().UpdateCharactersVersion();
    EXPECT_EQ(prefs().GetCharactersVersion(), "1.0.0");
    EXPECT_EQ(prefs().GetCharactersData(), few);
}

// InitialData() hands out a shared, changeable set of records, and a level set there lasts as long
// as the process. The merge has to start from unmodified records, or a bot's level 17 would end up
// in the player's save.
TEST_F(PreferencesTest, BotLevelsOnTheSharedCatalogueNeverReachAMerge) {
    auto& shared = *CharactersData::InitialData().Find("Golem");
    shared.lvl = 17;
    const CharactersData merged = prefs().GetCharactersData();
    // Put back before the check, since later tests in the same process see the same object.
    shared.lvl = 0;
    EXPECT_EQ(merged.Find("Golem")->lvl, 0);
}

// The version may be recorded only once the merged document has been stored. Were it written
// despite the failure, the next launch would find a matching version and skip the merge.
TEST_F(PreferencesTest, AFailedMergeWriteLeavesTheVersionForNextLaunch) {
    store->SetFailWrites(true);
    const WeaponsData weapons = prefs().GetWeaponsData();
    EXPECT_EQ(weapons, WeaponsData::Catalogue());
    store->SetFailWrites(false);
    EXPECT_FALSE(store->HasKey("weapons_version"));
    prefs().GetWeaponsData();
    EXPECT_EQ(store->GetString("weapons_version"), "1.0.0");
}

// --- Damaged documents --------------------------------------------------------------------

TEST_F(PreferencesTest, UnreadableItemDocumentsReadAsAbsentAndAreKeptAside) {
    // Valid JSON of the wrong shape, such as a list at the top or a "data" that is not a list, is
    // treated like text that is no JSON at all.
    for (const char* text : {"not json", "[]", "{}", R"({"data":5})", R"({"data":{"name":"Sword1"}})", "null"}) {
        SCOPED_TRACE(text);
        // Clearing also removes the copy kept for the previous text, so each round starts with the
        // first key free.
        store->Clear();
        store->SetString("weapons_data", text);
        store->SetString("weapons_version", "1.0.0");
        warnings = 0;
        EXPECT_EQ(prefs().GetWeaponsData(), WeaponsData::Catalogue());
        EXPECT_EQ(warnings, 2) << "what could not be read, and where it is kept";
        EXPECT_EQ(store->GetString("weapons_data"), text) << "nothing written back on a plain read";
        EXPECT_EQ(store->GetString("weapons_data_unreadable"), text);
        warnings = 0;
        prefs().GetWeaponsData();  // the same text again is not kept twice
        // The document is still unreadable, which is worth one warning, but no second copy is made
        // and so the message about where it is kept does not come again.
        EXPECT_EQ(warnings, 1);
        EXPECT_FALSE(store->HasKey("weapons_data_unreadable_2"));
    }
    // Later, different damage goes to further keys; the earlier text stays where it was.
    store->Clear();
    store->SetString("characters_version", "1.0.0");
    // There are five keys for kept copies. Texts 1 to 5 fill the plain key and _2 to _5; text 6
    // then replaces the one in _5, and text 7 replaces text 6.
    for (int i = 1; i <= 7; ++i) {
        store->SetString("characters_data", "{damaged " + std::to_string(i));
        prefs().GetCharactersData();
    }
    EXPECT_EQ(store->GetString("characters_data_unreadable"), "{damaged 1");
    EXPECT_EQ(store->GetString("characters_data_unreadable_2"), "{damaged 2");
    EXPECT_EQ(store->GetString("characters_data_unreadable_5"), "{damaged 7") << "the last key takes the newest";
    EXPECT_FALSE(store->HasKey("characters_data_unreadable_6"));
    // An empty document holds nothing worth keeping: it reads as absent, and a new version
    // merges the catalogue into it as into a fresh save.
    store->SetString("weapons_data", "");
    store->SetString("weapons_version", "1.0.0");
    warnings = 0;
    EXPECT_EQ(prefs().GetWeaponsData(), WeaponsData::Catalogue());
    EXPECT_EQ(warnings, 0);
    EXPECT_FALSE(store->HasKey("weapons_data_unreadable"));
    store->SetString("weapons_version", "0.9.0");
    EXPECT_EQ(prefs().GetWeaponsData(), WeaponsData::Catalogue());
    EXPECT_EQ(store->GetString("weapons_version"), "1.0.0");
}

// Merging over a damaged document would wipe what the player owns, so nothing is written while it
// cannot be read. Leaving the version at 0.9.0 matters too: with 1.0.0 recorded, a restored
// document would be returned as stored and would miss the changes of the new version.
TEST_F(PreferencesTest, AnUnreadableDocumentIsNotMergedOverAndTheNextLaunchTriesAgain) {
    WeaponsData owned = WeaponsData::Catalogue();
    owned.Find("Katana")->isOpened = true;
    owned.Find("Katana")->lvl = 12;
    const std::string whole = SaveDocuments::Write(owned);
    // Half of a document ends in the middle of its JSON, as after an interrupted write.
    const std::string truncated = whole.substr(0, whole.size() / 2);
    store->SetString("weapons_data", truncated);
    store->SetString("weapons_version", "0.9.0");

    EXPECT_EQ(prefs().GetWeaponsData(), WeaponsData::Catalogue()) << "this run plays with the shipped records";
    EXPECT_EQ(store->GetString("weapons_data"), truncated) << "the player's records are not overwritten";
    EXPECT_EQ(store->GetString("weapons_data_unreadable"), truncated);
    EXPECT_EQ(store->GetString("weapons_version"), "0.9.0") << "the new version is not recorded";

    // Someone puts the records back (or the game writes them after a purchase): the next
    // launch merges them and records the version.
    store->SetString("weapons_data", whole);
    const WeaponsData merged = prefs().GetWeaponsData();
    EXPECT_TRUE(merged.Find("Katana")->isOpened);
    EXPECT_EQ(merged.Find("Katana")->lvl, 12);
    EXPECT_EQ(store->GetString("weapons_version"), "1.0.0");
}

TEST_F(PreferencesTest, MissingOrMistypedFieldsTakeTheBuiltInRecordsValues) {
    // With the current version stored no merge takes place, so the values filled in below come
    // from the reader itself, field by field.
    store->SetString("characters_version", "1.0.0");
    store->SetString("characters_data", R"({"data":[
        {"name":"Ninja","isOpened":true,"lvl":"7","speed":6,"perks":[{"modificator":5,"value":0.12},3],"hat":"red"},
        42,
        {"name":"Knight","quality":1,"rank":3,"price":3000,"lvl":4294967296,"health":141.5,"perks":"none"},
        {"name":"Homebrew","isOpened":true,"health":"lots"}
    ],"extra":true})");
    const CharacterData builtInNinja = *CharactersData::Catalogue().Find("Ninja");
    const CharacterData builtInKnight = *CharactersData::Catalogue().Find("Knight");
    const CharactersData data = prefs().GetCharactersData();
    // The bare 42 is skipped because it is not a record; the three objects remain in their stored
    // order.
    ASSERT_EQ(data.data.size(), 3u);
    const CharacterData& ninja = data.data[0];
    EXPECT_EQ(ninja.name, "Ninja");
    EXPECT_TRUE(ninja.isOpened);
    EXPECT_EQ(ninja.lvl, 0) << "a text level keeps the built-in level";
    EXPECT_EQ(ninja.speed, 6.0f) << "an integer reads as a number";
    // The list is kept although one of its elements is not a perk: the 3 is dropped and the
    // Evasion perk stays with its saved value.
    EXPECT_EQ(ninja.perks, (std::vector<Perk>{{Perk::Modificator::Evasion, 0.12f}}));
    EXPECT_EQ(ninja.armor, builtInNinja.armor) << "a missing field is the built-in value";
    EXPECT_EQ(ninja.price, builtInNinja.price);
    const CharacterData& knight = data.data[1];
    EXPECT_EQ(knight.quality, Quality::Rare);
    EXPECT_EQ(knight.price, 3000);
    EXPECT_EQ(knight.lvl, 0) << "out of 32-bit range keeps the built-in value";
    // The value 141.5 is neither rounded nor cut to 141; the field counts as mistyped.
    EXPECT_EQ(knight.health, builtInKnight.health) << "a fraction is no integer";
    // A perks field that is no list falls back as a whole, unlike the list above that merely held
    // a bad element.
    EXPECT_EQ(knight.perks, builtInKnight.perks);
    const CharacterData& homebrew = data.data[2];
    EXPECT_EQ(homebrew.health, 0) << "a name the catalogue does not hold has no built-in values";
    EXPECT_TRUE(homebrew.isOpened);

    // An older save's sword without speed and reach fights like the shipped one, not at 0/0.
    store->SetString("weapons_version", "1.0.0");
    store->SetString("weapons_data", R"({"data":[{"name":"Sword1","isOpened":true,"lvl":3,"damage":45}]})");
    WeaponData want = *WeaponsData::Catalogue().Find("Sword1");
    want.lvl = 3;
    // Speed and radius are missing from the text and come from the shipped record. The saved
    // damage of 45 is also the shipped one, so the level is the sole difference.
    EXPECT_EQ(prefs().GetWeaponsData().data, std::vector<WeaponData>{want});
}

// Numbers without a named enumerator pass through unchanged, so code that switches on source or
// quality has to cope with them. The record named Odd survives because the version matches; a
// merge would drop it as unknown to the catalogue.
TEST_F(PreferencesTest, OutOfRangeEnumValuesReadAsStored) {
    store->SetString("weapons_version", "1.0.0");
    store->SetString("weapons_data", R"({"data":[{"name":"Odd","source":7,"quality":-3}]})");
    const WeaponsData data = prefs().GetWeaponsData();
    ASSERT_EQ(data.data.size(), 1u);
    EXPECT_EQ(static_cast<int>(data.data[0].source), 7);
    EXPECT_EQ(static_cast<int>(data.data[0].quality), -3);
}

TEST_F(PreferencesTest, DamagedQuestDocumentsReadAsTheirDefaultsAndAreKeptAside) {
    for (const char* text : {"nope", "[]", R"({"quests":{}})"}) {
        store->Clear();
        store->SetString("active_quests", text);
        store->SetString("quest_list", text);
        EXPECT_TRUE(prefs().GetActiveQuests().empty()) << text;
        // Called for its side effect of keeping the text aside. Its result is the shipped
        // catalogue and says nothing about the stored one.
        prefs().GetQuestList();
        EXPECT_EQ(store->GetString("active_quests_unreadable"), text);
        EXPECT_EQ(store->GetString("quest_list_unreadable"), text);
    }
    for (const char* text : {"nope", "[1,2]", "7"}) {
        store->Clear();
        store->SetString("quest_stats", text);
        EXPECT_EQ(prefs().GetQuestStats(), QuestStats{}) << text;
        EXPECT_EQ(store->GetString("quest_stats_unreadable"), text);
    }
    // Damage in a single field does not discard the document: kills is taken over, the text in
    // firstKillTime leaves the default in place, and the unknown bonus is ignored.
    store->SetString("quest_stats", R"({"kills":12,"firstKillTime":"soon","bonus":3})");
    QuestStats want;
    want.kills = 12;
    EXPECT_EQ(prefs().GetQuestStats(), want);

    // The number 1 is not a boolean, so collected stays false. The text element is skipped, while
    // the object without an id is kept with an empty one.
    store->SetString("active_quests", R"({"quests":[{"id":"q_9","group":2,"collected":1},"x",{"progress":5}]})");
    const auto quests = prefs().GetActiveQuests();
    ASSERT_EQ(quests.size(), 2u);
    EXPECT_EQ(quests[0].id, "q_9");
    EXPECT_EQ(quests[0].group, 2);
    EXPECT_FALSE(quests[0].collected);
    EXPECT_EQ(quests[1].id, "");
    EXPECT_EQ(quests[1].progress, 5);
}

// --- Quest documents ----------------------------------------------------------------------

TEST_F(PreferencesTest, QuestDocumentsRoundTrip) {
    const std::vector<Quest> quests = {{"q_1", 0, 120, 2, false}, {"q_18", 3, 25, 0, true}};
    prefs().SetActiveQuests(quests);
    // The whole text is compared, so renaming or reordering a field fails here before it can make
    // existing saves read differently.
    EXPECT_EQ(store->GetString("active_quests"),
              R"({"quests":[{"id":"q_1","group":0,"progress":120,"completeCount":2,"collected":false},)"
              R"({"id":"q_18","group":3,"progress":25,"completeCount":0,"collected":true}]})");
    EXPECT_EQ(prefs().GetActiveQuests(), quests);
    prefs().SetQuestList(quests);
    EXPECT_EQ(prefs().GetQuestList(), quests);

    QuestStats stats;
    stats.kills = 3;
    stats.dominatingCount = 1;
    stats.firstKillTime = 17;
    prefs().SetQuestStats(stats);
    EXPECT_EQ(prefs().GetQuestStats(), stats);
    // Counters are written even at 0, in a fixed order, so the document has the same keys from the
    // first save on.
    EXPECT_EQ(store->GetString("quest_stats"),
              R"({"deathMatchPlayed":0,"battleRoyalePlayed":0,"firstKillTime":17,"kills":3,"bestKills":0,)"
              R"("bleedKills":0,"bleedSurvive":0,"damage":0,"heal":0,"chests":0,"runes":0,"characterUpgrades":0,)"
              R"("weaponUpgrades":0,"bestLevel":0,"hasteRuneKills":0,"damageRuneKills":0,"coins":0,"bestCoins":0,)"
              R"("dominatingCount":1})");
}

// Points Resources at a private temporary directory, so a test decides what quests.json holds or
// whether it exists. The process id in the directory name keeps test processes running side by
// side from sharing files.
class QuestResourceTest : public PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        previousAssets = Resources::AssetsDir();
        dir = std::filesystem::temp_directory_path() / ("vd_items_quests_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Resources::SetAssetsDir(dir);
    }
    void TearDown() override {
        // The former directory is restored before the temporary one is deleted, so Resources is
        // not left pointing at a removed path.
        Resources::SetAssetsDir(previousAssets);
        std::filesystem::remove_all(dir);
        PreferencesTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next read. Opening it this way truncates the file, so a second call replaces the
    // first text.
    void WriteResource(const std::string& text) { std::ofstream(dir / "quests.json") << text; }

    std::filesystem::path previousAssets;
    std::filesystem::path dir;
};

// The stored list wins over the resource once it exists and can be read. The resource is read
// again on later calls, which is why the damaged list at the end yields q_20 from the file written
// last and not the earlier q_1 and q_2.
TEST_F(QuestResourceTest, TheShippedCatalogueServesUntilTheListIsStored) {
    WriteResource(R"([{"id":"q_1","group":1,"progress":0,"completeCount":0,"collected":false},{"id":"q_2","group":0}])");
    auto list = prefs().GetQuestList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "q_1");
    EXPECT_EQ(list[0].group, 1);
    EXPECT_EQ(list[1].id, "q_2");

    list[0].completeCount = 3;
    prefs().SetQuestList(list);
    WriteResource(R"([{"id":"q_20"}])");  // a later version's resource is ignored now
    EXPECT_EQ(prefs().GetQuestList(), list);

    store->SetString("quest_list", "{damaged");  // unreadable: as if absent
    ASSERT_EQ(prefs().GetQuestList().size(), 1u);
    EXPECT_EQ(prefs().GetQuestList()[0].id, "q_20");
}

TEST_F(QuestResourceTest, AMissingOrBrokenResourceGivesAnEmptyCatalogue) {
    EXPECT_TRUE(prefs().GetQuestList().empty());
    // The resource must be a bare list. The object with a "quests" key is the form used in the
    // store and gives an empty catalogue here.
    WriteResource(R"({"quests":[]})");
    EXPECT_TRUE(prefs().GetQuestList().empty());
}

// No whitespace is written, and single-precision values appear in short form, 1.2 and not the
// longer digits of its widened value. A whole number in such a field keeps its decimal point, as
// in 5.0.
TEST(SaveDocuments, ItemDocumentsAreCompactWithKeysInDeclarationOrder) {
    WeaponsData axe;
    axe.data = {*WeaponsData::Catalogue().Find("Axe")};
    EXPECT_EQ(SaveDocuments::Write(axe),
              R"({"data":[{"name":"Axe","source":0,"quality":1,"rank":2,"price":3000,"day":0,"isOpened":false,)"
              R"("lvl":0,"damage":55,"speed":1.2,"radius":1.6,"perks":[{"modificator":4,"value":0.1}]}]})");
    CharactersData admiral;
    admiral.data = {*CharactersData::Catalogue().Find("Admiral")};
    EXPECT_EQ(SaveDocuments::Write(admiral),
              R"({"data":[{"name":"Admiral","source":2,"quality":3,"rank":0,"price":30000,"day":0,"isOpened":true,)"
              R"("lvl":0,"health":250,"armor":100,"speed":5.0,"perks":[{"modificator":5,"value":0.1},)"
              R"({"modificator":6,"value":0.05}]}]})");
    // Every built-in record reads back exactly, single-precision values included.
    EXPECT_EQ(SaveDocuments::ReadCharacters(SaveDocuments::Write(CharactersData::Catalogue()), "t"),
              CharactersData::Catalogue());
    EXPECT_EQ(SaveDocuments::ReadWeapons(SaveDocuments::Write(WeaponsData::Catalogue()), "t"), WeaponsData::Catalogue());
}

}  // namespace
}  // namespace vd
