/*
 * Checks how LeagueSettings picks the arena tuning for the campaign position held by
 * LeagueManager, and where that tuning comes from. Most tests use marked tuning whose player count
 * encodes league, zone and arena, so one number tells which entry was chosen. The others use the
 * shipped tuning, which is loaded when a scene supplies none. The manager's position is shared
 * state: GetSetting and Current read it at the moment of the call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Managers.h"
#include "core/MemoryStore.h"
#include "core/Services.h"
#include "engine/World.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueSettings.h"
#include "support/GameFixture.h"

namespace vd {
namespace {

// Arena tuning whose player count spells its position: 100 x league + 10 x zone + arena.
ArenaSetting Marked(int league, int zone, int arena) {
    ArenaSetting s;
    s.players = 100 * league + 10 * zone + arena;
    return s;
}

LeagueSettings::Setting MarkedLeague(int league) {
    LeagueSettings::Setting s;
    // The five zones are separate named vectors; this array of pointers lets one loop fill them in
    // order. League 1 gets 100 to 102 in zone1 and 140 to 142 in zone5.
    std::vector<ArenaSetting>* zones[] = {&s.zone1, &s.zone2, &s.zone3, &s.zone4, &s.zone5};
    for (int z = 0; z < 5; ++z) {
        for (int a = 0; a < 3; ++a) zones[z]->push_back(Marked(league, z, a));
    }
    return s;
}

class LeagueSettingsTest : public testing_support::GameFixture {
protected:
    // A settings object whose scene filled in the marked tuning before it woke.
    LeagueSettings* MarkedSettings() {
        GameObject* go = world_.Create("LeagueSettings");
        // The object is inactive while the component is added, so it does not wake until leagues
        // is filled. Waking with an empty list would load the shipped tuning instead.
        go->SetActive(false);
        auto* settings = go->AddComponent<LeagueSettings>();
        for (int l = 0; l < 3; ++l) settings->leagues.push_back(MarkedLeague(l));
        go->SetActive(true);
        return settings;
    }

    World world_;
};

TEST_F(LeagueSettingsTest, GetSettingFollowsTheCampaignPosition) {
    LeagueSettings* settings = MarkedSettings();
    ASSERT_EQ(LeagueSettings::Instance(), settings);
    struct Case {
        int league, zone, wins;
        int players;
    };
    // Row {1, 4, 1} reads league 1, zone 4, arena 1: 100 + 40 + 1 = 141. League 3 clamps to 2,
    // giving 200 + 10 + 2 = 212, and league -2 clamps to 0, giving 1.
    const Case cases[] = {
        {0, 0, 0, 0},   {0, 3, 2, 32},  {1, 4, 1, 141},
        {2, 2, 0, 220},
        {3, 1, 2, 212},   // every league completed: replays use the last league's tuning
        {99, 4, 2, 242},  // a damaged "league" clamps the same way
        {-2, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // The league is stored before the reset so that the manager created next reads it.
        Services::Store().SetInt("league", c.league);
        Managers::ResetAll();
        LeagueManager& m = LeagueManager::Instance();
        m.SetActiveZone(c.zone);
        m.PrepareForBattle();
        // No row has more than two wins, so the run stays inside its zone and the number of wins
        // equals the arena index.
        for (int i = 0; i < c.wins; ++i) m.NextStage();
        EXPECT_EQ(settings->GetSetting().players, c.players) << c.league << "/" << c.zone << "/" << c.wins;
    }
}

TEST_F(LeagueSettingsTest, PositionsOutsideTheTuningClamp) {
    LeagueSettings* settings = MarkedSettings();
    // Zone 9 and arena 9 clamp to the last indexes, 4 and 2, which gives 42. The negative pair
    // below clamps to 0 and 0, leaving the 100 of league 1.
    EXPECT_EQ(settings->SettingFor(0, 9, 9).players, 42);
    EXPECT_EQ(settings->SettingFor(1, -1, -1).players, 100);
    settings->leagues[2] = LeagueSettings::Setting{};  // a league without zones has nothing to return
    // Clamping cannot help when a list is empty, so the result is a default ArenaSetting; the same
    // holds below with no leagues at all.
    EXPECT_EQ(settings->SettingFor(2, 2, 0), ArenaSetting{});
    settings->leagues.clear();
    EXPECT_EQ(settings->SettingFor(0, 0, 0), ArenaSetting{});
}

TEST_F(LeagueSettingsTest, TheZoneListIsBuiltOnceZoneOneFirst) {
    const LeagueSettings::Setting s = MarkedLeague(1);
    const auto& zones = s.Settings();
    ASSERT_EQ(zones.size(), 5u);
    EXPECT_EQ(zones[0][0].players, 100);
    EXPECT_EQ(zones[4][2].players, 142);
    // The same address on the second call shows that the list is kept and not rebuilt.
    EXPECT_EQ(&s.Settings(), &zones);
}

TEST_F(LeagueSettingsTest, AnEmptySceneLoadsTheShippedTuning) {
    // Here the object is active and leagues is empty when the component wakes, which is what
    // triggers loading the shipped tuning.
    auto* settings = world_.Create("LeagueSettings")->AddComponent<LeagueSettings>();
    EXPECT_TRUE(settings->ContentErrors().empty());
    ASSERT_EQ(settings->leagues.size(), 3u);
    EXPECT_EQ(settings->GetSetting().players, 8);
}

TEST_F(LeagueSettingsTest, CurrentPrefersTheSceneAndFallsBackToTheShippedTuning) {
    EXPECT_EQ(LeagueSettings::Current().players, 8) << "no scene instance: the shipped file";
    LeagueManager::Instance().SetActiveZone(2);
    LeagueManager::Instance().PrepareForBattle();
    EXPECT_EQ(LeagueSettings::Current().players, 10);  // bronze zone 3, first arena
    // The position is still league 0, zone 2, arena 0, so the marked tuning answers 20 where the
    // shipped one gave 10. Only the source has changed.
    MarkedSettings();
    EXPECT_EQ(LeagueSettings::Current().players, 20);
}

TEST_F(LeagueSettingsTest, ASecondCopyRemovesItself) {
    LeagueSettings* first = MarkedSettings();
    GameObject* second = world_.Create("LeagueSettings (2)");
    second->AddComponent<LeagueSettings>();
    EXPECT_EQ(LeagueSettings::Instance(), first);
    // The lookup waits for the end of the frame, by which time the second object must be gone from
    // the world; the first has to remain.
    world_.EndOfFrame();
    EXPECT_EQ(world_.Find("LeagueSettings (2)"), nullptr);
    EXPECT_NE(world_.Find("LeagueSettings"), nullptr);
}

}  // namespace
}  // namespace vd
