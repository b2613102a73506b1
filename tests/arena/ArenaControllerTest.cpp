// The match controller's rules: the bots' records, the league pool, the on-screen test for new
// bots, deaths, the revive and the pool.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "arena/ArenaController.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "combat/CharactersData.h"
#include "combat/FightFixture.h"
#include "combat/WeaponsData.h"
#include "core/Clock.h"
#include "core/Managers.h"
#include "core/Random.h"
#include "engine/Camera.h"
#include "progression/LeagueManager.h"

namespace vd::testing {
namespace {

TEST(ArenaControllerRules, DeathMatchBotsGrowWithThePlayersLevelAndKills) {
    struct Case {
        int playerLevel;
        int playerKills;
        int characterValue;  // the player's own upgrade levels
        int weaponValue;
        int level;           // the bot's fighter level
        int equipBonus;      // added to both equipment levels
    };
    // All rows fit a fighter level of max(1, player level - 1) + kills / 5 and an equipment bonus
    // of kills / 10, in whole numbers. Level 9 with 25 kills gives 8 + 5 = 13 and a bonus of 2;
    // level 6 with 9 kills gives 5 + 1 = 6 and still no bonus.
    const Case cases[] = {
        {1, 0, 0, 0, 1, 0}, {2, 0, 0, 0, 1, 0}, {3, 4, 0, 0, 2, 0}, {6, 12, 0, 0, 7, 1},
        {6, 9, 5, 3, 6, 0}, {1, 10, 5, 3, 3, 1}, {9, 25, 1, 1, 13, 2},
    };
    // The equipment levels are drawn at random, hence twenty draws a row and a check against a
    // range; the fixed seed repeats the same draws in each run.
    Random::SeedAll(7);
    for (const Case& c : cases) {
        for (int draw = 0; draw < 20; ++draw) {
            CharacterData character = CharactersData::Catalogue().data.front();
            WeaponData weapon = WeaponsData::Catalogue().data.front();
            const auto info = ArenaController::DeathMatchBot(character, weapon, c.characterValue, c.weaponValue,
                                                             c.playerKills, c.playerLevel);
            SCOPED_TRACE(::testing::Message() << "level " << c.playerLevel << ", kills " << c.playerKills);
            EXPECT_EQ(info->Level, c.level);
            EXPECT_GE(character.lvl - c.equipBonus, 0);
            // The upper bound is exclusive, and max keeps the range from being empty: a value of 0
            // allows only level 0, while a value of 5 with a bonus of 1 allows levels 1 to 5.
            EXPECT_LT(character.lvl - c.equipBonus, std::max(1, c.characterValue));
            EXPECT_GE(weapon.lvl - c.equipBonus, 0);
            EXPECT_LT(weapon.lvl - c.equipBonus, std::max(1, c.weaponValue));
        }
    }
}

TEST(ArenaControllerRules, LeagueBotsSplitTheirEquipmentPointsAndStartAtTheArenasLevel) {
    struct Case {
        int equipPoints;
        int startLevel;
        int playerLevel;
        int characterLvl;
        int weaponLvl;
        int level;
    };
    // The character gets half the points rounded down and the weapon the rest, so 7 splits into 3
    // and 4. The bot's level is the higher of the arena's start level and the player's: a start of
    // 3 holds against 1 and gives way to 5.
    const Case cases[] = {{7, 3, 1, 3, 4, 3}, {7, 3, 5, 3, 4, 5}, {0, 1, 1, 0, 0, 1}, {8, 2, 2, 4, 4, 2}};
    for (const Case& c : cases) {
        ArenaSetting setting;
        setting.equipPoints = c.equipPoints;
        setting.startLevel = c.startLevel;
        CharacterData character = CharactersData::Catalogue().data.front();
        WeaponData weapon = WeaponsData::Catalogue().data.front();
        const auto info = ArenaController::LeagueBot(character, weapon, setting, c.playerLevel);
        EXPECT_EQ(character.lvl, c.characterLvl) << c.equipPoints;
        EXPECT_EQ(weapon.lvl, c.weaponLvl) << c.equipPoints;
        EXPECT_EQ(info->Level, c.level) << c.playerLevel;
    }
    // a weapon the arena gives levels: on top of its share (taken ones stop at level 0); another
    // weapon keeps its share
    ArenaSetting setting;
    setting.equipPoints = 7;
    setting.weaponPoints = {{"Axe1", 5}, {"Spear5", -6}};
    // With 7 points the weapon's share is 4: Axe1 ends at 4 + 5 = 9, Katana is not listed and
    // stays at 4, and Spear5 would reach -2 and stops at 0.
    for (const auto& [name, lvl] : {std::pair<const char*, int>{"Axe1", 9}, {"Katana", 4}, {"Spear5", 0}}) {
        CharacterData character = CharactersData::Catalogue().data.front();
        WeaponData weapon = *WeaponsData::Catalogue().Find(name);
        ArenaController::LeagueBot(character, weapon, setting, 1);
        EXPECT_EQ(character.lvl, 3) << name;
        EXPECT_EQ(weapon.lvl, lvl) << name;
    }
    // and a character the arena gives levels, the same way
    const std::string named = CharactersData::Catalogue().data.back().name;
    // The character's share of 3 loses 2 and leaves 1. The weapon changes above are still set, so
    // the weapon used here is Katana, which has none.
    setting.characterPoints = {{named, -2}};
    CharacterData character = *CharactersData::Catalogue().Find(named);
    WeaponData weapon = *WeaponsData::Catalogue().Find("Katana");
    ArenaController::LeagueBot(character, weapon, setting, 1);
    EXPECT_EQ(character.lvl, 1);
    EXPECT_EQ(weapon.lvl, 4);
}

TEST(ArenaControllerRules, ALeaguePoolHoldsAtMostSixteenFighters) {
    // The limit is the number of players less five, capped at 16: 20 gives 15, 21 is the first to
    // reach 16, and 30 stays there.
    EXPECT_EQ(ArenaController::LeagueLimit(20), 15);
    EXPECT_EQ(ArenaController::LeagueLimit(7), 2);
    EXPECT_EQ(ArenaController::LeagueLimit(21), 16);
    EXPECT_EQ(ArenaController::LeagueLimit(30), 16);
    EXPECT_EQ(ArenaController::LeagueLimit(5), 0);
}

class ArenaControllerScene : public FightFixture {
protected:
    // A match controller without content: no pool, no bots; the test sets its fighters.
    ArenaController* MakeController(bool active) {
        GameObject* holder = world.Create("ArenaManager");
        // The state is set before the controller is added, so it never exists under the wrong one.
        // With false the tests call its methods themselves; with true the world's frames run it.
        holder->SetActive(active);
        return holder->AddComponent<ArenaController>();
    }
    void TearDown() override {
        // The mode is static and outlives the fixture; a league test would otherwise hand its mode
        // to the next test.
        ArenaController::mode = ArenaController::Mode::DeathMatch;
        FightFixture::TearDown();
    }
};

TEST_F(ArenaControllerScene, APointIsOnScreenOnlyInsideTheViewAndInFront) {
    // the fixture's camera stands at (0, 30, -20) looking at the origin
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // Viewport coordinates run from 0 to 1 across the view, so the cases at -0.001 and 1.001 lie
    // just outside it and those at 0.001 and 0.999 just inside.
    auto onEdge = [camera](float x, float y) { return camera->ViewportToWorldPoint({x, y, 10.0f}); };
    struct Case {
        glm::vec3 point;
        bool onScreen;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},
        {onEdge(0.5f, 0.5f), true},
        {onEdge(0.001f, 0.5f), true},
        {onEdge(0.999f, 0.999f), true},
        {onEdge(-0.001f, 0.5f), false},
        {onEdge(1.001f, 0.5f), false},
        {onEdge(0.5f, 1.001f), false},
        {onEdge(0.5f, -0.001f), false},
        {{0, 30, -25}, false},  // behind the camera
        {{200, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArenaController::IsSpawnOnScreen(c.point), c.onScreen)
            << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
    world.DestroyImmediate(&Camera::main()->gameObject());
    EXPECT_FALSE(ArenaController::IsSpawnOnScreen({0, 0, 0})) << "no camera sees nothing";
}

TEST_F(ArenaControllerScene, AlivePlayersAndTheRoundEndInBothModes) {
    ArenaController* arena = MakeController(false);
    arena->Player = MakeFighter("me", {0, 0, 0}, 0.0f, Player::kPlayerTag);
    arena->playersLimit = ArenaController::kMaxFighters;
    arena->killedPlayers = 15;
    // Deaths are not taken off in a death match: fifteen have fallen and the count is still 16.
    EXPECT_EQ(arena->AlivePlayersCount(), 16);
    EXPECT_FALSE(arena->RoundIsOver()) << "a death match never ends by count";

    ArenaController::mode = ArenaController::Mode::League;
    arena->arenaSetting.players = 20;
    arena->killedPlayers = 5;
    EXPECT_EQ(arena->AlivePlayersCount(), 15);
    EXPECT_FALSE(arena->RoundIsOver());
    // 20 - 19 leaves one alive, which ends a league round; the same count with the player dead
    // does not.
    arena->killedPlayers = 19;
    EXPECT_TRUE(arena->RoundIsOver());
    arena->Player->IsDead = true;
    EXPECT_FALSE(arena->RoundIsOver()) << "the last one standing must be the player";
}

TEST_F(ArenaControllerScene, DeathsReviveAndThePool) {
    ArenaController* arena = MakeController(false);
    Player* me = MakeFighter("me", {0, 0, 0}, 0.0f, Player::kPlayerTag);
    Player* bot = MakeFighter("bot", {2, 0, 0});
    Player* other = MakeFighter("other", {4, 0, 0});
    arena->Player = me;
    arena->Players = {Ref<Player>(me), Ref<Player>(bot), Ref<Player>(other)};

    // a zone death: no kill for anyone, still a death
    arena->PlayerKilled(nullptr, other);
    EXPECT_EQ(arena->killedPlayers, 1);
    EXPECT_EQ(arena->Players.size(), 2u);
    EXPECT_EQ(me->Info->Kills + bot->Info->Kills, 0);

    // a kill by the bot
    arena->PlayerKilled(bot, me);
    EXPECT_EQ(bot->Info->Kills, 1);
    EXPECT_EQ(bot->Info->Coins, 25);
    EXPECT_EQ(arena->killedPlayers, 2);
    ASSERT_EQ(arena->Players.size(), 1u);
    EXPECT_EQ(arena->Players[0].get(), bot);

    // The flag is set by hand here. Revive has to clear it, take the death back (2 to 1) and
    // return the fighter to the end of Players, behind the bot.
    me->IsDead = true;
    arena->Revive();
    EXPECT_TRUE(arena->Revived);
    EXPECT_FALSE(me->IsDead);
    EXPECT_EQ(arena->killedPlayers, 1);
    ASSERT_EQ(arena->Players.size(), 2u);
    EXPECT_EQ(arena->Players[1].get(), me);

    // the pool takes bots back, never the player's fighter
    arena->BackToPool(me);
    EXPECT_TRUE(arena->playersPool.empty());
    arena->BackToPool(other);
    ASSERT_EQ(arena->playersPool.size(), 1u);
    EXPECT_EQ(arena->playersPool.front().get(), other);
}

TEST_F(ArenaControllerScene, AKillNotesItsSecondsFromTheArenasStartForTheFirstKillQuest) {
    ArenaController* arena = MakeController(false);
    Player* me = MakeFighter("me", {0, 0, 0}, 0.0f, Player::kPlayerTag);
    Player* first = MakeFighter("first", {2, 0, 0});
    Player* second = MakeFighter("second", {4, 0, 0});
    arena->Player = me;
    arena->Players = {Ref<Player>(me), Ref<Player>(first), Ref<Player>(second)};
    // The holder is inactive, so Start is called by hand, and before the clock moves, because the
    // seconds are counted from it.
    arena->Start();
    clock->Advance(std::chrono::seconds(18));
    arena->PlayerKilled(me, first);
    clock->Advance(std::chrono::seconds(5));
    arena->PlayerKilled(me, second);
    // The second kill, at 18 + 5 = 23 seconds, must not overwrite the first.
    EXPECT_EQ(me->Info->FirstKillTime, 18);
}

TEST_F(ArenaControllerScene, ThePlayersFallStartsOneReviveOfferTwoSecondsLater) {
    ArenaController* arena = MakeController(true);
    Player* me = MakeFighter("me", {0, 0, 0}, 0.0f, Player::kPlayerTag);
    arena->Player = me;
    int offers = 0;
    arena->ReviveAction = [&offers] { ++offers; };
    world.Frame(kFrame);
    me->IsDead = true;
    // This stops two frames short of the delay: the fall has been noticed but no offer made. The
    // three frames that follow cross the delay with one to spare.
    Run(ArenaController::kCompletionDelay - 2 * kFrame);
    EXPECT_TRUE(arena->сompletionIsTriggered);
    EXPECT_EQ(offers, 0);
    Run(3 * kFrame);
    EXPECT_EQ(offers, 1);
    Run(5.0f);
    EXPECT_EQ(offers, 1) << "the check waits for the flow layer";

    // Revive brings the fighter back to life, and ResetCompletionTrigger lets the controller react
    // to a fall again; the second offer below depends on this pair.
    arena->Revive();
    arena->ResetCompletionTrigger();
    me->IsDead = true;
    Run(ArenaController::kCompletionDelay + 2 * kFrame);
    EXPECT_EQ(offers, 2);
}

TEST_F(ArenaControllerScene, AWinnerWhoFallsDuringTheWaitIsOfferedTheReviveAndTheLeagueMovesOnOnce) {
    // LeagueManager is a shared instance; resetting the managers at both ends keeps its active
    // arena from carrying over between tests.
    Managers::ResetAll();
    ArenaController::mode = ArenaController::Mode::League;
    LeagueManager::Instance().PrepareForBattle();
    ArenaController* arena = MakeController(true);
    Player* me = MakeFighter("me", {0, 0, 0}, 0.0f, Player::kPlayerTag);
    arena->Player = me;
    arena->arenaSetting.players = 7;
    arena->killedPlayers = 6;  // the player is the last one standing
    int offers = 0;
    int stages = 0;
    arena->ReviveAction = [&offers] { ++offers; };
    arena->StageIndicationAction = [&stages] { ++stages; };
    world.Frame(kFrame);
    ASSERT_TRUE(me->IsDancig);
    // The league moves on in the very frame that sees the win; the stage callback belongs to the
    // wait that follows.
    EXPECT_EQ(LeagueManager::Instance().ActiveArenaIndex(), 1);

    // whatever brought it down, the winner is gone before the move
    arena->PlayerKilled(nullptr, me);
    me->IsDead = true;
    // The wait begun by the win ends with no move. The fall then needs a wait of its own before
    // the offer, hence the second run below.
    Run(ArenaController::kCompletionDelay + 2 * kFrame);
    EXPECT_EQ(stages, 0) << "a fallen winner is not moved on";
    Run(ArenaController::kCompletionDelay);
    EXPECT_EQ(offers, 1) << "the revive offer comes instead";

    // Revive takes the death back, so 7 - 6 leaves one alive again and the round is won a second
    // time. The index must stay at 1, or an arena would be skipped.
    arena->Revive();
    arena->ResetCompletionTrigger();
    Run(ArenaController::kCompletionDelay + 2 * kFrame);
    EXPECT_EQ(stages, 1) << "revived, it wins the round again";
    EXPECT_EQ(LeagueManager::Instance().ActiveArenaIndex(), 1) << "the league moved on once";
    Managers::ResetAll();
}

}  // namespace
}  // namespace vd::testing
