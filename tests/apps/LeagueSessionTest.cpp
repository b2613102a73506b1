// Whole league zone runs in the process, as the simulator plays them: a fighter too tough for
// the bots wins the zone over two bonus stages; a fragile one falls, is revived once when an
// advert fills and then loses; the zone asked for is opened in the save first.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arena/ArenaController.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "arena/sim/LeagueSession.h"
#include "arena/sim/MatchTraceWriter.h"
#include "core/Random.h"
#include "core/Services.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/providers/LocalAdvertising.h"
#include "progression/LeagueManager.h"
#include "progression/RankManager.h"
#include "progression/SaveFixture.h"

namespace vd::testing {
namespace {

constexpr std::int32_t kToughHealth = 1'000'000;  // blows barely scratch it (the zone still hurts)
constexpr std::uint64_t kSeed = 31;

class LeagueSessionTest : public testing_support::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        SceneManager::ResetForTests();
    }
    void TearDown() override {
        world.reset();
        SceneManager::ResetForTests();
        ArenaController::mode = ArenaController::Mode::DeathMatch;
        SaveFixture::TearDown();
    }

    LeagueSession Play(LocalAdvertising::Outcome ads, LeagueSession::Config config) {
        Random::SeedAll(kSeed);
        Services::SetAdvertising(std::make_shared<LocalAdvertising>(ads));
        config.ads = std::string(LocalAdvertising::OutcomeName(ads));
        config.seed = kSeed;
        world = std::make_unique<World>();
        LeagueSession session(std::move(config));
        std::ostringstream lines;
        MatchTraceWriter writer(lines);
        ran = session.Run(*world, &writer);
        std::istringstream in(lines.str());
        events.clear();
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
        return session;
    }
    static LeagueSession::Config Tough() {
        LeagueSession::Config c;
        c.onArenaLoaded = [](ArenaController& arena) {
            PlayerInfo& info = *arena.Player->Info;
            info.Health = kToughHealth;
            info.CurrentHealth = static_cast<float>(kToughHealth);
        };
        return c;
    }
    static LeagueSession::Config Fragile() {
        LeagueSession::Config c;
        c.player = LeagueSession::PlayerControl::Idle;
        c.onArenaLoaded = [](ArenaController& arena) {
            PlayerInfo& info = *arena.Player->Info;
            info.Health = 1;
            info.CurrentHealth = 1.0f;
        };
        return c;
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const nlohmann::json& e : events) n += e.at("event") == event ? 1 : 0;
        return n;
    }

    std::unique_ptr<World> world;
    bool ran = false;
    std::vector<nlohmann::json> events;
};

TEST_F(LeagueSessionTest, AToughFighterWinsTheZoneOverTwoBonusStagesAndIsPaidOnce) {
    const LeagueSession session = Play(LocalAdvertising::Outcome::Fill, Tough());
    ASSERT_TRUE(ran);
    const LeagueSummary& s = session.summary();
    ASSERT_EQ(s.result, LeagueSummary::kWon) << s.ToText();
    ASSERT_EQ(s.arenas.size(), 3u);
    const char* scenes[] = {"Arena_1_1", "Arena_1_2", "Arena_1_3"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s.arenas[i].scene, scenes[i]);
        EXPECT_EQ(s.arenas[i].result, LeagueSummary::kWon);
    }
    EXPECT_EQ(s.status, "NextZone");
    EXPECT_EQ(s.before.zonePassed, 0);
    EXPECT_EQ(s.after.zonePassed, 1);
    EXPECT_EQ(s.after.bestStage, 0) << "a passed zone starts the next one from nothing";

    // both vendors of both bonus stages, each advert watched
    ASSERT_EQ(s.vendorOffers.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.vendorOffers[i].type, i % 2 == 0 ? "perk" : "heal");
        EXPECT_EQ(s.vendorOffers[i].outcome, "watched");
    }
    // one result screen for the run, doubled by its advert
    EXPECT_EQ(Count("result"), 1);
    EXPECT_EQ(Count("extra_reward"), 1);
    EXPECT_EQ(s.payout.coinsPaid, 2 * s.player.coins);
    EXPECT_EQ(s.payout.rankPointsPaid, 2 * s.player.kills * RankManager::KillXp);
    EXPECT_EQ(s.payout.rankAfter, RankManager::Instance().Rank() + 1);
    EXPECT_GE(s.payout.rankAfter, s.payout.rankBefore);

    // what a reader of the trace follows: three zones, two moves over the bonus stage, the portal
    EXPECT_EQ(Count("zone_activate"), 3);
    // the zone shrinks in several steps in every arena, not only in one (the tough fighter
    // clears the first two arenas in 6 and 7 steps, seeded)
    std::vector<int> scalesPerArena;
    for (const nlohmann::json& e : events) {
        if (e.at("event") == "zone_activate") scalesPerArena.push_back(0);
        if (e.at("event") == "zone_scale" && !scalesPerArena.empty()) ++scalesPerArena.back();
    }
    ASSERT_EQ(scalesPerArena.size(), 3u);
    for (size_t i = 0; i < scalesPerArena.size(); ++i) EXPECT_GE(scalesPerArena[i], 5) << "arena " << i + 1;
    EXPECT_EQ(Count("teleport"), 2);
    EXPECT_EQ(Count("portal"), 2);
    std::vector<std::string> loads;
    for (const nlohmann::json& e : events) {
        if (e.at("event") == "scene_load") loads.push_back(e.at("name"));
    }
    EXPECT_EQ(loads, (std::vector<std::string>{"Arena_1_2", "Arena_1_3", "MenuScreen"}));

    // The balance tables count every fighter of every arena, those that open an arena (the
    // player among them) as well as those that join later: just what the trace's kills say.
    std::int64_t killLines = 0;
    std::int64_t killsWithKiller = 0;
    for (const nlohmann::json& e : events) {
        if (e.at("event") != "kill") continue;
        ++killLines;
        killsWithKiller += e.at("killer").is_null() ? 0 : 1;
    }
    ASSERT_GT(killLines, 3 * 5) << "a zone run of three arenas";
    const FighterTally& tally = session.tally();
    for (const auto* table : {&tally.byWeapon, &tally.byCharacter}) {
        std::int64_t kills = 0;
        std::int64_t deaths = 0;
        for (const auto& [name, record] : *table) {
            kills += record.kills;
            deaths += record.deaths;
        }
        EXPECT_EQ(kills, killsWithKiller);
        EXPECT_EQ(deaths, killLines);
    }
    EXPECT_EQ(tally.deaths, killLines);
}

TEST_F(LeagueSessionTest, AFallenFighterIsRevivedOnceWhenAnAdvertFillsAndThenLoses) {
    struct Case {
        LocalAdvertising::Outcome ads;
        std::int32_t revived;
    };
    for (const Case& c : {Case{LocalAdvertising::Outcome::Fill, 1}, Case{LocalAdvertising::Outcome::NoFill, 0},
                          Case{LocalAdvertising::Outcome::Fail, 0}}) {
        SCOPED_TRACE(std::string(LocalAdvertising::OutcomeName(c.ads)));
        SceneManager::ResetForTests();
        const LeagueSession session = Play(c.ads, Fragile());
        ASSERT_TRUE(ran);
        const LeagueSummary& s = session.summary();
        EXPECT_EQ(s.result, LeagueSummary::kLost) << s.ToText();
        ASSERT_EQ(s.arenas.size(), 1u);
        EXPECT_EQ(s.arenas.front().result, LeagueSummary::kLost);
        EXPECT_EQ(s.payout.revived, c.revived);
        EXPECT_EQ(s.arenas.front().revived, c.revived > 0);
        EXPECT_EQ(session.tally().revivesOffered, 1) << "the one revive of the arena; the second fall ends it";
        EXPECT_EQ(s.status, "");
        EXPECT_EQ(s.after.zonePassed, s.before.zonePassed);
        EXPECT_EQ(Count("result"), 1);
    }
}

TEST_F(LeagueSessionTest, TheZoneAskedForIsOpenedInTheSaveFirst) {
    LeagueManager::Instance().SetActiveLeague(1);
    LeagueManager::Instance().SetZonePassed(3);
    LeagueManager::Instance().SetBestStage(2);
    LeagueSession::Config config = Fragile();
    config.league = 0;
    config.zone = 2;
    const LeagueSession session = Play(LocalAdvertising::Outcome::NoFill, config);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(session.campaignMoved());
    const LeagueSummary& s = session.summary();
    EXPECT_EQ(s.before.league, 1);
    EXPECT_EQ(s.before.zonePassed, 3);
    EXPECT_EQ(s.after.league, 0);
    EXPECT_EQ(s.after.zonePassed, 2);
    ASSERT_FALSE(s.arenas.empty());
    EXPECT_EQ(s.arenas.front().scene, "Arena_3_1");

    // the open zone is played as it stands
    SceneManager::ResetForTests();
    const LeagueSession again = Play(LocalAdvertising::Outcome::NoFill, config);
    EXPECT_FALSE(again.campaignMoved());
}

}  // namespace
}  // namespace vd::testing
