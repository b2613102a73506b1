// Where and how fighters enter a real death match: sixteen at the start on distinct spawn
// points, the bots on the lowest indices other than the player's, and every bot's level and
// equipment drawn from the player's own equipment levels, kills and level at that moment.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DeathMatchFixture.h"
#include "arena/BotSettings.h"
#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "progression/ArmoryManager.h"

namespace vd::testing {
namespace {

using DeathMatchPlacement = DeathMatchFixture;

// Spawn lines are kept in trace order, and the bots' indices are compared as a sequence, so the
// test fixes both which points the bots take and the order in which they are placed.
TEST_F(DeathMatchPlacement, SixteenFightersStartOnDistinctPointsWithTheBotsOnTheLowestOthers) {
    struct Case {
        const char* arena;
        std::uint64_t seed;
    };
    const Case cases[] = {{"Arena_1_1", 3}, {"Arena_2_2", 11}, {"Arena_3_3", 17}, {"Arena_5_1", 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arena);
        World world;
        const Run run = Play(world, c.arena, c.seed, 0.1, Control::Idle);
        std::vector<Json> start;
        for (const Json& e : run.Of("spawn")) {
            // Exact comparison with zero is intended: it keeps the opening placements and drops a
            // bot that comes back later.
            if (e.at("t") == 0.0) start.push_back(e);
        }
        ASSERT_EQ(start.size(), 16u);
        int playerSpawn = -1;
        std::vector<int> botSpawns;
        // Equal positions collapse into one entry, so sixteen entries prove that no two fighters
        // stand on the same point.
        std::set<std::vector<double>> positions;
        for (const Json& e : start) {
            if (e.at("tag") == "Player") {
                playerSpawn = e.at("spawn");
            } else {
                botSpawns.push_back(e.at("spawn"));
            }
            positions.insert(e.at("position").get<std::vector<double>>());
        }
        // Without a player line the index stays -1, and the expected list below would be 0 to 14
        // as if nothing were missing.
        ASSERT_GE(playerSpawn, 0);
        EXPECT_EQ(positions.size(), 16u) << "two fighters share a spawn point";
        std::vector<int> expected;
        // Runs until fifteen indices are gathered, not up to a fixed index. A player on 3 gives 0,
        // 1, 2, 4 and on to 15; a player on 20 gives 0 to 14.
        for (int i = 0; static_cast<int>(expected.size()) < 15; ++i) {
            if (i != playerSpawn) expected.push_back(i);
        }
        EXPECT_EQ(botSpawns, expected) << "player on " << playerSpawn;
        EXPECT_EQ(run.summary.fightersSpawned, 16);
    }
}

TEST_F(DeathMatchPlacement, BotsGrowWithThePlayersKillsLevelAndEquipment) {
    constexpr int kCharacterLvl = 5;  // the player's own upgrade levels
    constexpr int kWeaponLvl = 3;
    World world;
    Options options;
    options.toughPlayer = true;
    // Runs before the session is built, so the match already sees the upgraded save. The lambda
    // needs no capture because both levels are compile-time constants.
    options.prepare = [] {
        ArmoryManager& armory = ArmoryManager::Instance();
        for (int i = 0; i < kCharacterLvl; ++i) armory.UpgradeCharacter(armory.SelectedCharacter());
        for (int i = 0; i < kWeaponLvl; ++i) armory.UpgradeWeapon(armory.SelectedWeapon());
    };
    const Run run = Play(world, "Arena_1_2", 1, 180.0, Control::Autopilot, options);
    const std::string player = run.PlayerNick();
    int kills = 0;
    int level = 1;
    int checked = 0;
    int checkedWithEquipBonus = 0;
    std::set<int> characterLevels;
    // One pass in trace order keeps the player's kills and level as they stood when each bot was
    // placed. Totals taken at the end would be wrong for the earlier bots.
    for (const Json& e : run.events) {
        if (e.at("event") == "kill" && e.at("killer") == player) ++kills;
        if (e.at("event") == "level_up" && e.at("nick") == player) level = e.at("level");
        if (e.at("event") != "spawn" || e.at("tag") != "Bot") continue;
        SCOPED_TRACE(e.dump());
        // Whole division: the bonus stays 0 until the kills reach the base, then grows by one at
        // each further multiple.
        const int bonus = kills / BotSettings::EquipImprovementBaseOnKills;
        // A bot trails the player by one level but not below 1: player levels 1 and 2 both give 1,
        // level 4 gives 3, before the share from kills is added.
        EXPECT_EQ(e.at("level").get<int>(), std::max(1, level - 1) + kills / BotSettings::LevelImprovementBaseOnKills);
        // Taking the bonus off leaves the random part, which must lie from 0 to 4 for the
        // character and 0 to 2 for the weapon, always below the player's own level.
        const int characterLvl = e.at("character_lvl").get<int>() - bonus;
        const int weaponLvl = e.at("weapon_lvl").get<int>() - bonus;
        EXPECT_GE(characterLvl, 0);
        EXPECT_LT(characterLvl, kCharacterLvl);
        EXPECT_GE(weaponLvl, 0);
        EXPECT_LT(weaponLvl, kWeaponLvl);
        characterLevels.insert(characterLvl);
        ++checked;
        if (bonus > 0) ++checkedWithEquipBonus;
    }
    // Fifteen bots enter at the start, so passing thirty takes at least sixteen later placements,
    // the ones where kills and level can have grown.
    EXPECT_GT(checked, 30);
    EXPECT_GT(checkedWithEquipBonus, 0) << "the player never reached ten kills; pick another seed";
    // A draw stuck on one value would pass the range checks above, so at least two different
    // values are required.
    EXPECT_GT(characterLevels.size(), 1u) << "the random part of the equipment level never varied";
}

// A bot's equipment levels are its own: the built-in catalogue every fresh record and test
// fighter is made from keeps its bare levels through one match and the next.
TEST_F(DeathMatchPlacement, BotsEquipmentLevelsNeverReachTheBuiltInCatalogue) {
    Options options;
    options.toughPlayer = true;
    options.prepare = [] {
        ArmoryManager& armory = ArmoryManager::Instance();
        for (int i = 0; i < 5; ++i) armory.UpgradeCharacter(armory.SelectedCharacter());
        for (int i = 0; i < 5; ++i) armory.UpgradeWeapon(armory.SelectedWeapon());
    };
    // The world is new in each round while the save carries over, so a level leaking out of the
    // first match would still show in the second.
    for (int match = 0; match < 2; ++match) {
        SCOPED_TRACE(match);
        World world;
        const Run run = Play(world, "Arena_1_2", 3, 0.1, Control::Idle, options);
        const auto spawns = run.Of("spawn");
        EXPECT_TRUE(std::any_of(spawns.begin(), spawns.end(),
                                [](const Json& e) { return e.at("tag") == "Bot" && e.at("character_lvl") > 0; }))
            << "no bot drew an equipment level; the check below shows nothing";
        EXPECT_EQ(CharactersData::InitialData(), CharactersData::Catalogue());
        EXPECT_EQ(WeaponsData::InitialData(), WeaponsData::Catalogue());
        options.prepare = nullptr;  // the second match plays on the same upgraded save
    }
}

// With no upgrades, no kills and player level 1, the formula gives max(1, 0) + 0 = 1 and leaves no
// equipment level to draw. The tag is not filtered, so the player's own spawn line must be bare
// too.
TEST_F(DeathMatchPlacement, AFreshAccountsBotsStartAtLevelOneWithBareEquipment) {
    World world;
    const Run run = Play(world, "Arena_4_1", 5, 0.1, Control::Idle);
    for (const Json& e : run.Of("spawn")) {
        SCOPED_TRACE(e.dump());
        EXPECT_EQ(e.at("level"), 1);
        EXPECT_EQ(e.at("character_lvl"), 0);
        EXPECT_EQ(e.at("weapon_lvl"), 0);
    }
}

}  // namespace
}  // namespace vd::testing
