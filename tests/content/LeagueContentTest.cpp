/*
 * Runs league documents through LeagueContent::Parse and examines the two things it returns, the
 * leagues and the list of errors. The shipped document must parse without errors, have the shape
 * LeagueManager expects and grow harder from arena to arena. Edited copies show how faults are
 * reported and which variations are allowed. Parse takes the JSON in memory, so no test here
 * writes a file, and each one loads its own document, so no edit carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Resources.h"
#include "progression/LeagueContent.h"
#include "progression/LeagueManager.h"

namespace vd {
namespace {

// If the file cannot be loaded, this records a failure and returns an empty object, so the caller
// goes on with a document it can pass to Parse. EXPECT is needed here because ASSERT cannot be
// used in a function that returns a value.
nlohmann::json Shipped() {
    auto j = Resources::LoadJson(LeagueContent::kResource);
    EXPECT_TRUE(j.has_value()) << "assets/leagues.json is missing or malformed";
    return j.value_or(nlohmann::json::object());
}

TEST(LeagueContent, TheShippedTuningIsSound) {
    const LeagueContent content = LeagueContent::Parse(Shipped());
    // Reports each error as a failure of its own, so a bad edit of the tuning shows all its faults
    // in one run.
    for (const auto& line : content.errors) ADD_FAILURE() << line;
    ASSERT_EQ(content.leagues.size(), static_cast<size_t>(LeagueManager::MaxLeague));
    for (const auto& league : content.leagues) {
        // Asserted before the loop, which indexes the zones by number.
        ASSERT_EQ(league.Settings().size(), static_cast<size_t>(LeagueManager::ZoneCount()));
        for (int z = 0; z < LeagueManager::ZoneCount(); ++z) {
            // The expected count is asked for zone by zone, as zones may differ in their number of
            // arenas.
            EXPECT_EQ(league.Settings()[static_cast<size_t>(z)].size(), static_cast<size_t>(LeagueManager::ArenaCount(z)));
        }
    }
}

TEST(LeagueContent, TheShippedCurveClimbs) {
    const LeagueContent content = LeagueContent::Parse(Shipped());
    // Guards the front and back calls below, which need a league to exist.
    ASSERT_EQ(content.leagues.size(), 3u);
    // League 1, zone 1, arena 1; its counterpart below is the last arena of the last zone of
    // league 3.
    const ArenaSetting& first = content.leagues.front().Settings().front().front();
    const ArenaSetting& last = content.leagues.back().Settings().back().back();
    EXPECT_EQ(first.players, 8);
    // the campaign's last arena is its hardest: a big crowd, every modifier well above 1
    EXPECT_GE(last.players, 20);
    EXPECT_LE(last.players, 32);
    // a new player is eased in: the first arenas soften the blows it takes
    EXPECT_LT(first.damageMod, 1.0f);
    EXPECT_LT(first.abilityDamageMod, 1.0f);
    EXPECT_FLOAT_EQ(first.stunMod, 1.0f);
    for (float mod : {last.damageMod, last.abilityDamageMod, last.stunMod}) {
        EXPECT_GE(mod, 1.2f);
        EXPECT_LE(mod, 1.7f);
    }

    // Within a league every arena is at least as hard as the one before it, and every league
    // starts at least as hard as the one before it ended, apart from the fighter count.
    const ArenaSetting* previous = nullptr;
    for (size_t l = 0; l < content.leagues.size(); ++l) {
        for (const auto& zone : content.leagues[l].Settings()) {
            for (const ArenaSetting& s : zone) {
                // Null only for the very first arena, which has nothing to be compared with.
                if (previous) {
                    SCOPED_TRACE("league " + std::to_string(l + 1));
                    EXPECT_GE(s.startLevel, previous->startLevel);
                    EXPECT_GE(s.equipPoints, previous->equipPoints);
                    // Compares the enumerators by value, so it relies on better qualities having
                    // higher ones.
                    EXPECT_GE(s.minQuality, previous->minQuality);
                    EXPECT_GE(s.maxQuality, previous->maxQuality);
                    EXPECT_GE(s.damageMod, previous->damageMod);
                    EXPECT_GE(s.abilityDamageMod, previous->abilityDamageMod);
                    EXPECT_GE(s.stunMod, previous->stunMod);
                }
                // Carried across zones and leagues: the first arena of zone 2 is held against the
                // last of zone 1, and the first of league 2 against the last of league 1.
                previous = &s;
            }
        }
    }
}

TEST(LeagueContent, EachFaultIsOneLineNamingWhereItIs) {
    // One fault: damage edits a fresh document, and the single error line must contain both where
    // and mentions.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        const char* where;
        const char* mentions;
    };
    // Indices count from 0, while the JSON keys and the messages count from 1: arena(j, 0, 1, 2)
    // is leagues[0].zone2[2], reported as league 1, zone 2, arena 3 (Arena_2_3). The explicit
    // return type matters, since plain deduction would return a copy and the edit would miss the
    // document.
    auto arena = [](nlohmann::json& j, int l, int z, int a) -> nlohmann::json& {
        return j["leagues"][static_cast<size_t>(l)]["zone" + std::to_string(z + 1)][static_cast<size_t>(a)];
    };
    // Values sit close to the rule they break: 6 players is just under the minimum of 7, and
    // Katana is a real weapon but no character. The cases that erase something from an array drop
    // its third element, hence "2 arenas, 3 expected".
    const Case cases[] = {
        {"too few players", [&](auto& j) { arena(j, 0, 1, 2)["players"] = 6; }, "league 1 (bronze), zone 2, arena 3 (Arena_2_3)",
         "players 6 is below 7"},
        {"an empty band", [&](auto& j) {
             // Both ends are set, so the band is reversed whatever the shipped arena holds.
             arena(j, 1, 0, 0)["minQuality"] = "Legend";
             arena(j, 1, 0, 0)["maxQuality"] = "Rare";
         },
         "league 2 (silver), zone 1, arena 1 (Arena_1_1)", "Legend..Rare"},
        {"an unknown quality", [&](auto& j) { arena(j, 2, 4, 1)["maxQuality"] = "Mythic"; },
         "league 3 (gold), zone 5, arena 2 (Arena_5_2)", "maxQuality"},
        {"a quality out of range", [&](auto& j) { arena(j, 2, 4, 1)["minQuality"] = 7; },
         "league 3 (gold), zone 5, arena 2 (Arena_5_2)", "minQuality"},
        {"a missing field", [&](auto& j) { arena(j, 0, 0, 0).erase("stunMod"); },
         "league 1 (bronze), zone 1, arena 1 (Arena_1_1)", "stunMod"},
        {"a missing player count", [&](auto& j) { arena(j, 0, 0, 0).erase("players"); },
         "league 1 (bronze), zone 1, arena 1 (Arena_1_1)", "\"players\""},
        {"a text for a number", [&](auto& j) { arena(j, 0, 0, 1)["equipPoints"] = "3"; },
         "league 1 (bronze), zone 1, arena 2 (Arena_1_2)", "equipPoints"},
        {"an unknown weapon given levels", [&](auto& j) { arena(j, 2, 0, 0)["weaponPoints"] = {{"Butterknife", 2}}; },
         "league 3 (gold), zone 1, arena 1 (Arena_1_1)", "Butterknife"},
        {"a fraction of a weapon level", [&](auto& j) { arena(j, 2, 0, 1)["weaponPoints"] = {{"Axe1", 1.5}}; },
         "league 3 (gold), zone 1, arena 2 (Arena_1_2)", "Axe1"},
        {"weapon levels not an object", [&](auto& j) { arena(j, 2, 0, 2)["weaponPoints"] = 3; },
         "league 3 (gold), zone 1, arena 3 (Arena_1_3)", "weaponPoints"},
        {"a weapon given character levels", [&](auto& j) { arena(j, 2, 4, 2)["characterPoints"] = {{"Katana", 1}}; },
         "league 3 (gold), zone 5, arena 3 (Arena_5_3)", "no built-in character"},
        {"a short zone", [&](auto& j) { j["leagues"][1]["zone4"].erase(2); }, "league 2 (silver), zone 4", "2 arenas, 3 expected"},
        {"a missing zone", [&](auto& j) { j["leagues"][0].erase("zone5"); }, "league 1 (bronze), zone 5", "zone5"},
        {"a missing league", [&](auto& j) { j["leagues"].erase(2); }, "leagues.json", "2 leagues, 3 expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded anew for each case, so the damage does not add up from one to the next.
        nlohmann::json doc = Shipped();
        c.damage(doc);
        const LeagueContent content = LeagueContent::Parse(doc);
        // Exactly one error: a fault must not set off others, so a missing zone may not also be
        // reported arena by arena. Asserting it also protects the access to the first element
        // below.
        ASSERT_EQ(content.errors.size(), 1u) << (content.errors.empty() ? "" : content.errors[0]);
        const std::string& line = content.errors[0];
        EXPECT_NE(line.find(c.where), std::string::npos) << line;
        EXPECT_NE(line.find(c.mentions), std::string::npos) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 0) << line;
    }
}

// A quality may be written as its number instead of its name. The shipped minQuality of this arena
// must not be above Rare, or the band would be empty and an error would appear.
TEST(LeagueContent, ANumberedQualityReadsAsItsMember) {
    nlohmann::json doc = Shipped();
    doc["leagues"][0]["zone1"][0]["maxQuality"] = 1;
    const LeagueContent content = LeagueContent::Parse(doc);
    EXPECT_TRUE(content.errors.empty());
    EXPECT_EQ(content.leagues[0].zone1[0].maxQuality, Quality::Rare);
}

TEST(LeagueContent, WeaponLevelsAreOptionalPerArena) {
    nlohmann::json doc = Shipped();
    // A braced list of pairs that start with a text becomes a JSON object. Levels may be negative,
    // as -2 shows.
    doc["leagues"][0]["zone1"][0]["weaponPoints"] = {{"Club", 3}, {"Sword2", -2}};
    doc["leagues"][0]["zone1"][1].erase("weaponPoints");
    doc["leagues"][0]["zone1"][1]["characterPoints"] = {{"Warrior", 1}};
    const LeagueContent content = LeagueContent::Parse(doc);
    EXPECT_TRUE(content.errors.empty());
    EXPECT_EQ(content.leagues[0].zone1[0].weaponPoints, (std::map<std::string, std::int32_t>{{"Club", 3}, {"Sword2", -2}}));
    // A missing map reads as an empty one without an error, unlike a missing number such as
    // stunMod.
    EXPECT_TRUE(content.leagues[0].zone1[1].weaponPoints.empty());
    EXPECT_EQ(content.leagues[0].zone1[1].characterPoints, (std::map<std::string, std::int32_t>{{"Warrior", 1}}));
}

// Covers a document that is no object, one without the key and one whose key holds the wrong type.
// Each must end in a single error and no leagues, not in an exception.
TEST(LeagueContent, ADocumentWithoutLeaguesIsOneError) {
    for (const char* text : {"[]", "{}", R"({"leagues": 3})"}) {
        const LeagueContent content = LeagueContent::Parse(nlohmann::json::parse(text));
        EXPECT_EQ(content.errors.size(), 1u) << text;
        EXPECT_TRUE(content.leagues.empty()) << text;
    }
}

}  // namespace
}  // namespace vd
