// The books of a real death match: kills, chests, experience and coins in the records agree
// with the trace, every fallen bot leaves its heal potion where it fell, and the fallen come
// back from the pool.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DeathMatchFixture.h"
#include "arena/ArenaController.h"
#include "arena/GameController.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "combat/Summary.h"
#include "combat/SummaryRow.h"
#include "engine/ui/UIText.h"
#include "progression/CurrencyManager.h"

namespace vd::testing {
namespace {

using DeathMatchBookkeeping = DeathMatchFixture;

// Level and experience after `points` experience from level 1 (a level needs level + 1 points).
std::pair<int, double> LevelAfter(int points) {
    int level = 1;
    double xp = 0.0;
    for (int i = 0; i < points; ++i) {
        xp += 1.0;
        if (xp >= level + 1) {
            xp -= level + 1;
            ++level;
        }
    }
    return {level, xp};
}

TEST_F(DeathMatchBookkeeping, KillsChestsExperienceAndCoinsAgreeWithTheTrace) {
    struct Case {
        const char* arena;
        std::uint64_t seed;
    };
    const Case cases[] = {{"Arena_1_2", 1}, {"Arena_2_3", 6}, {"Arena_3_1", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arena);
        World world;
        const Run run = Play(world, c.arena, c.seed, 60.0, Control::Autopilot, Tough());
        const std::string player = run.PlayerNick();
        std::map<std::string, int> kills;  // in the fighter's current life (a nickname may come back)
        std::map<std::string, int> levelUps;
        int playerChests = 0;
        for (const Json& e : run.events) {
            if (e.at("event") == "spawn") kills[e.at("nick")] = 0;
            if (e.at("event") == "kill" && !e.at("killer").is_null()) ++kills[e.at("killer")];
        }
        for (const Json& e : run.Of("level_up")) ++levelUps[e.at("nick")];
        for (const Json& e : run.Of("chest_open")) playerChests += e.at("nick") == player ? 1 : 0;

        const PlayerFigures& p = run.summary.player;
        EXPECT_EQ(p.kills, kills[player]);
        EXPECT_EQ(p.chests, playerChests);
        EXPECT_EQ(p.coins, p.kills * CurrencyManager::KillCoins + p.chests * CurrencyManager::ChestCoins);
        const auto [level, xp] = LevelAfter(p.kills + p.chests);
        EXPECT_EQ(p.level, level);
        EXPECT_DOUBLE_EQ(p.xp, xp);
        EXPECT_EQ(p.level, 1 + levelUps[player]);
        EXPECT_EQ(run.summary.deaths, static_cast<int>(run.Of("kill").size()));
        EXPECT_GT(p.kills, 0) << "a match without a kill of the player's proves little";

        // the newest kill-feed row is the last kill with a killer
        const GameController* flow = world.FindObjectOfType<GameController>();
        ASSERT_TRUE(flow && flow->summary);
        const std::vector<SummaryRow*> rows = flow->summary->Rows();
        ASSERT_FALSE(rows.empty());
        Json lastKill;
        for (const Json& e : run.Of("kill")) {
            if (!e.at("killer").is_null()) lastKill = e;
        }
        EXPECT_EQ(rows.front()->whoText->text, lastKill.at("killer"));
        EXPECT_EQ(rows.front()->whomText->text, lastKill.at("victim"));

        // every fighter's record, living or pooled, agrees with the kills it made in this life
        const ArenaController* arena = session->arena();
        ASSERT_NE(arena, nullptr);
        for (const Ref<Player>& fighter : arena->Players) {
            if (!fighter || !fighter->Info || fighter->Info->tag == Player::kPlayerTag) continue;
            EXPECT_EQ(fighter->Info->Kills, kills[fighter->Info->nick]) << fighter->Info->nick;
        }
    }
}

TEST_F(DeathMatchBookkeeping, EveryFallenBotLeavesAHealPotionAndComesBackFromThePool) {
    World world;
    const Run run = Play(world, "Arena_2_3", 6, 90.0, Control::Autopilot, Tough());
    std::map<std::string, std::string> tagOf;
    for (const Json& e : run.Of("spawn")) tagOf[e.at("nick")] = e.at("tag");

    // a fallen bot's potion appears in the frame of its death, after the kill, its level-up and its sounds
    std::vector<double> botDeaths;
    for (size_t i = 0; i < run.events.size(); ++i) {
        const Json& e = run.events[i];
        if (e.at("event") != "kill" || tagOf[e.at("victim")] != Player::kBotTag) continue;
        botDeaths.push_back(e.at("t"));
        size_t next = i + 1;
        while (next < run.events.size() &&
               (run.events[next].at("event") == "level_up" || run.events[next].at("event") == "sound")) {
            ++next;
        }
        ASSERT_LT(next, run.events.size());
        const Json& potion = run.events[next];
        EXPECT_EQ(potion.at("event"), "rune_spawn") << e.dump();
        EXPECT_EQ(potion.value("rune", ""), "MinorHeal") << e.dump();
        EXPECT_EQ(potion.at("t"), e.at("t"));
    }
    ASSERT_GT(botDeaths.size(), 5u);

    // bodies come back in the order they fell, once their sinking is over; never more than
    // sixteen fighters stand at once
    constexpr double kBackInPool = Player::kDisappearDelay + Player::kSinkDuration;
    constexpr double kFrame = 1.0 / DeathMatchSession::kFrameRate;
    std::vector<double> comebacks;
    int standing = 0;
    for (const Json& e : run.events) {
        if (e.at("event") == "spawn") {
            ++standing;
            if (e.at("t") > 0.0) comebacks.push_back(e.at("t"));
        }
        if (e.at("event") == "kill") --standing;
        EXPECT_LE(standing, ArenaController::kMaxFighters) << e.dump();
    }
    ASSERT_GT(comebacks.size(), 3u);
    EXPECT_EQ(run.summary.fightersSpawned, static_cast<int>(16 + comebacks.size()));
    for (size_t n = 0; n < comebacks.size() && n < botDeaths.size(); ++n) {
        EXPECT_GE(comebacks[n], botDeaths[n] + kBackInPool - kFrame) << "comeback " << n;
    }
}

TEST_F(DeathMatchBookkeeping, EveryLifeCastsOnlyWhatItLearnedAndLearnsAnAbilityOnItsFirstChoice) {
    World world;
    const Run run = Play(world, "Arena_3_1", 7, 90.0, Control::Autopilot, Tough());
    std::map<std::string, std::vector<std::string>> learned;  // per nick, of its current life
    std::map<std::string, int> choices;                        // choices taken in the current life
    int casts = 0;
    int firstChoices = 0;
    for (const Json& e : run.events) {
        const std::string event = e.at("event");
        if (event == "spawn") {
            learned[e.at("nick")].clear();
            choices[e.at("nick")] = 0;
        } else if (event == "upgrade") {
            const std::string nick = e.at("nick");
            if (choices[nick]++ == 0) {
                ++firstChoices;
                EXPECT_EQ(e.at("kind"), "ability") << "a new life's first choice is an ability: " << e.dump();
            }
            if (e.at("kind") == "ability") learned[nick].push_back(e.at("ability"));
        } else if (event == "ability_cast") {
            ++casts;
            const std::vector<std::string>& held = learned[e.at("nick")];
            EXPECT_NE(std::find(held.begin(), held.end(), e.at("ability")), held.end())
                << "cast of an ability not learned in this life: " << e.dump();
        }
    }
    EXPECT_GT(casts, 10);
    EXPECT_GT(firstChoices, 16) << "bots back from the pool take choices too";
}

}  // namespace
}  // namespace vd::testing
