/*
 * Plays the match flow layer through the arena built by MatchFlowFixture: HUD texts, prompts,
 * league progress, scene changes, analytics events and vendor adverts. A test first sets the
 * shared state the match starts from (mode, league position, battle counters), then calls Build,
 * and lets frames pass before it reads a result. Input goes in through Press, key presses or the
 * arena's own actions, and results come out through the widgets, the trace and the recorded
 * events. The order matters: a league is prepared before Build, and RegisterScenes comes before
 * anything that loads a scene. League and zone numbers are counted from 0 on the way in and from 1
 * in events and scene names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/HudImage.h"
#include "arena/HudSlider.h"
#include "arena/sim/InvariantChecker.h"
#include "combat/BonusAdsOfferController.h"
#include "combat/Vendor.h"
#include "combat/StageIndicator.h"
#include "combat/Summary.h"
#include "core/Input.h"
#include "engine/ui/UIText.h"
#include "progression/CurrencyManager.h"
#include "progression/Language.h"
#include "progression/Localization.h"
#include "progression/QuestManager.h"
#include "progression/RankManager.h"
#include "progression/Preferences.h"
#include "support/MatchFlowFixture.h"

namespace vd {
namespace {

using testing_support::MatchFlowFixture;

// Adds two helpers to the fixture: a player record that needs no fighter in the arena, and a
// league position set through the same manager the game reads.
class GameControllerTest : public MatchFlowFixture {
protected:
    // A bot's record for kill feed rows.
    static std::shared_ptr<PlayerInfo> Bot(const std::string& nick, glm::vec4 color) {
        // ShowKill takes records rather than fighters, so a bare PlayerInfo with a nick, a colour
        // and a tag is enough to fill a row.
        auto info = std::make_shared<PlayerInfo>(1, *CharactersData::InitialData().Find("Warrior"),
                                                 *WeaponsData::InitialData().Find("Sword1"));
        info->nick = nick;
        info->color = color;
        info->tag = Player::kBotTag;
        return info;
    }
    // A league run of `league`/`zone` (from 0) prepared, with `won` arenas of it won already.
    static void PrepareLeague(std::int32_t league, std::int32_t zone, std::int32_t won) {
        // The mode is static, so it has to be in place before Build creates the arena that runs
        // under it.
        ArenaController::mode = ArenaController::Mode::League;
        LeagueManager& leagues = LeagueManager::Instance();
        leagues.SetActiveLeague(league);
        leagues.SetZonePassed(zone);
        leagues.SetActiveZone(zone);
        // The league, the passed zones and the active zone are set before the battle is prepared,
        // and the wins are counted after it. PrepareLeague(0, 3, 2) therefore stands at the third
        // arena of the fourth zone.
        leagues.PrepareForBattle();
        for (std::int32_t i = 0; i < won; ++i) leagues.NextStage();
    }
};

TEST_F(GameControllerTest, HudShowsTheRecordAndOpensThePickerForAPendingChoice) {
    Build();
    // Fixes the number that the players label shows in a death match, where no alive count is on
    // screen.
    arena->playersLimit = ArenaController::kMaxFighters;
    Info().Level = 2;
    Info().Xp = 1.0f;
    Info().Kills = 4;
    Info().Coins = 140;
    Run(kFrame);
    EXPECT_EQ(flow->level->text, "LVL 2");
    // At level 2 the bar is full at Level + 1 = 3 xp, so 1 xp fills a third of it.
    EXPECT_FLOAT_EQ(flow->xpBar->value, 1.0f / 3.0f);
    EXPECT_EQ(flow->kills->text, "4");
    EXPECT_EQ(flow->coins->text, "140");
    EXPECT_EQ(flow->players->text, "16");
    EXPECT_FALSE(flow->alive->activeSelf());  // death match
    EXPECT_EQ(flow->weaponImage->sprite, "Sword1");
    EXPECT_FALSE(picker->shown);

    // Nobody calls the picker here. The upgrade count on the record alone makes it open during the
    // next frame.
    Info().Level = 3;
    Info().AvailableUpgrades = 1;
    Run(kFrame);
    EXPECT_EQ(flow->level->text, "LVL 3");
    EXPECT_TRUE(picker->shown);
}

TEST_F(GameControllerTest, LeagueHudShowsTheAliveCount) {
    PrepareLeague(0, 0, 0);
    Build();
    // In a league the label shows the fighters still standing: 20 in the arena less 5 killed gives
    // 15.
    arena->arenaSetting.players = 20;
    arena->killedPlayers = 5;
    Run(kFrame);
    EXPECT_TRUE(flow->alive->activeSelf());
    EXPECT_EQ(flow->players->text, "15");
}

// StreakText picks the entry whose index is the number of earlier kills and stays on the last
// entry once the list runs out.
TEST_F(GameControllerTest, StreakTextFollowsTheKillsBeforeThisOne) {
    const std::vector<std::string> streaks = {"a", "b", "c", "d"};
    struct Case {
        std::int32_t killsBefore;
        const char* text;
    };
    // With four texts the highest index is 3, so 3, 4 and 40 earlier kills share "d". This is the
    // boundary that guards against reading past the end.
    const Case cases[] = {{0, "a"}, {1, "b"}, {3, "d"}, {4, "d"}, {40, "d"}};
    for (const Case& c : cases) EXPECT_EQ(GameController::StreakText(streaks, c.killsBefore), c.text) << c.killsBefore;
    // An empty list has no last entry to fall back on, so the result is an empty text.
    EXPECT_EQ(GameController::StreakText({}, 2), "");
}

// The English list is the yardstick: another language needs the same length, because the number of
// earlier kills is used as an index into whichever list is active.
TEST_F(GameControllerTest, EveryLanguageHasTheSameStreakListStartingWithTheFirstKill) {
    const std::vector<std::string> english = Localization::Instance().TranslateArray(GameController::kStreaksKey);
    // Stops the test here if the list is too short, since the next two lines index into it.
    ASSERT_GE(english.size(), 2u);
    EXPECT_EQ(english[0], "First blood!");
    EXPECT_EQ(english[1], "Double kill!");
    for (const char* code : {"RU", "TH", "JA", "KO", "CH-s"}) {
        Language::SetOverride(code);
        // A new table is made after the override is set, so the check does not depend on the
        // shared instance noticing a language change.
        const Localization table;
        const std::vector<std::string> streaks = table.TranslateArray(GameController::kStreaksKey);
        // Looks into the raw row for the code itself, so a text borrowed from another language
        // cannot pass for a translation.
        EXPECT_EQ(table.dictionary().at(GameController::kStreaksKey).count(code), 1u) << code << " has its own texts";
        EXPECT_EQ(streaks.size(), english.size()) << code;
        for (size_t i = 0; i < streaks.size(); ++i) {
            EXPECT_FALSE(streaks[i].empty()) << code << " " << i;
            EXPECT_NE(streaks[i], english[i]) << code << " " << i << " is translated";
        }
    }
    // The override outlives the loop, and without this line the last code, CH-s, would stay in
    // force after the test body.
    Language::SetOverride("");
}

// While progress cannot be saved the flow layer holds the notice for the HUD, in every
// language; it goes once saving works again.
TEST_F(GameControllerTest, ASaveThatFailsShowsTheNoticeWhileTheProblemLasts) {
    Build();
    world->Frame(kFrame);
    EXPECT_EQ(flow->SaveNotice(), "");
    // Only the store changes here. The flow layer learns of the failure in the next frame, which
    // is why a frame runs before the status is read.
    store->SetFailWrites(true, SaveStatus::DiskFull);
    world->Frame(kFrame);
    EXPECT_EQ(flow->saveStatus(), SaveStatus::DiskFull);
    EXPECT_EQ(flow->SaveNotice(), "Progress could not be saved: the disk is full");
    // The match above went through one cause only, so the rows of the three failure causes are
    // checked in the dictionary directly.
    for (const SaveStatus why : {SaveStatus::DiskFull, SaveStatus::InUse, SaveStatus::Failed}) {
        const std::string key(Preferences::SaveNoticeKey(why));
        for (const char* code : {"EN", "RU", "TH", "JA", "KO", "CH-s"}) {
            // at() throws when the key has no row, so a cause without any notice fails the test
            // too.
            const auto& row = Localization::Instance().dictionary().at(key);
            EXPECT_EQ(row.count(code), 1u) << key << " has no " << code << " text";
        }
    }
    store->SetFailWrites(false);
    world->Frame(kFrame);
    EXPECT_EQ(flow->SaveNotice(), "");
}

// The soak's every-frame check passes a sound match and names the first broken rule.
TEST_F(GameControllerTest, TheInvariantCheckNamesTheFirstBrokenRule) {
    Build();
    InvariantChecker checker;
    world->Frame(kFrame);
    EXPECT_TRUE(checker.Check(*arena)) << checker.failure().value_or("");
    // Puts the current health 5 above the maximum, which breaks the health rule and nothing else.
    Info().CurrentHealth = static_cast<float>(Info().Health) + 5.0f;
    EXPECT_FALSE(checker.Check(*arena));
    ASSERT_TRUE(checker.failure().has_value());
    EXPECT_NE(checker.failure()->find("health"), std::string::npos) << *checker.failure();
    // Health is valid again and a different rule is broken, yet the same checker must still fail
    // and still name health: it keeps its first failure.
    Info().CurrentHealth = 1.0f;
    Info().AvailableUpgrades = -1;
    EXPECT_FALSE(checker.Check(*arena));  // the first failure stays the one reported
    EXPECT_NE(checker.failure()->find("health"), std::string::npos) << *checker.failure();

    // A new checker remembers nothing, so it judges the present state and finds the negative
    // upgrade count.
    InvariantChecker second;
    EXPECT_FALSE(second.Check(*arena));
    EXPECT_NE(second.failure()->find("upgrades"), std::string::npos) << *second.failure();
    // The upgrades are repaired first so that xp is the only broken rule left for the third
    // checker to name.
    Info().AvailableUpgrades = 0;
    // Xp has to stay below Level + 1, the amount that fills the bar, so a value equal to it
    // already counts as broken.
    Info().Xp = static_cast<float>(Info().Level) + 1.0f;
    InvariantChecker third;
    EXPECT_FALSE(third.Check(*arena));
    EXPECT_NE(third.failure()->find("xp"), std::string::npos) << *third.failure();
}

TEST_F(GameControllerTest, StreakShowsOpaqueForASecondThenFadesOut) {
    Build();
    Run(kFrame);
    // ShowStreak reads Kills as the count before the current kill, so 0 gives the text for the
    // first one.
    Info().Kills = 0;
    flow->ShowStreak(Info());
    EXPECT_EQ(flow->streak->text, "First blood!") << "the first kill has a text of its own";
    EXPECT_TRUE(flow->streak->gameObject().activeSelf());
    // The streak stays opaque for one second and fades over the next. At 0.9 s it is untouched,
    // and at 1.4 s a steady fade has brought alpha to about 0.6.
    Run(0.9f);
    EXPECT_FLOAT_EQ(flow->streak->color.a, 1.0f);
    Run(0.5f);
    EXPECT_LT(flow->streak->color.a, 0.7f);
    EXPECT_TRUE(flow->streak->gameObject().activeSelf());
    // a new streak while the last one fades starts over
    Info().Kills = 3;
    flow->ShowStreak(Info());
    EXPECT_EQ(flow->streak->text, "Rampage!");
    EXPECT_FLOAT_EQ(flow->streak->color.a, 1.0f);
    // The clock was restarted by the second streak: 1.9 s after it the text is still active, and
    // at 2.1 s it is gone. Time left over from the first streak would have hidden it sooner.
    Run(1.9f);
    EXPECT_TRUE(flow->streak->gameObject().activeSelf());
    Run(0.2f);
    EXPECT_FALSE(flow->streak->gameObject().activeSelf());
    // 30 earlier kills lie beyond the end of the list, so the last text is shown.
    Info().Kills = 30;
    flow->ShowStreak(Info());
    EXPECT_EQ(flow->streak->text, "Godlike!");
}

TEST_F(GameControllerTest, BackKeyTogglesTheMenuExceptWhileThePlayerIsDown) {
    Build();
    Run(kFrame);
    // A key press is only taken up when a frame runs, so each press here is followed by one.
    Input::PressCancelKey();
    Run(kFrame);
    EXPECT_FALSE(flow->menu->activeSelf()) << "the gamepad's B casts in the arena: it does not open the menu";
    Input::PressBackKey();
    Run(kFrame);
    EXPECT_TRUE(flow->menu->activeSelf());
    Input::PressBackKey();
    Run(kFrame);
    EXPECT_FALSE(flow->menu->activeSelf());

    KillPlayer();
    // Raises the revive prompt directly instead of waiting for the arena to get there after the
    // death.
    arena->ReviveAction();
    EXPECT_EQ(flow->PendingPrompt(), GameController::Prompt::Revive);
    Input::PressBackKey();
    Run(kFrame);
    EXPECT_FALSE(flow->menu->activeSelf());
    // The prompt blocks the menu on both routes, the back key and the on-screen button, and the
    // refused press returns false.
    EXPECT_FALSE(flow->Press("menu"));
}

// Press works by button name and returns false both for a button that is not on screen and for a
// name that does not exist. Callers can rely on a refused press leaving the state alone.
TEST_F(GameControllerTest, WhileTheMatchRunsOnlyTheMenuButtonCanBePressed) {
    Build();
    Run(kFrame);
    for (const char* button : {"revive", "decline", "watch", "close", "double_reward", "continue", "home", "restart",
                               "leave", "no_such_button"}) {
        EXPECT_FALSE(flow->Press(button)) << button << " is not on screen";
    }
    EXPECT_FALSE(flow->menu->activeSelf()) << "a refused press changes nothing";
    // The same button opens and closes the menu, and both presses count as accepted.
    ASSERT_TRUE(flow->Press("menu"));
    EXPECT_TRUE(flow->menu->activeSelf());
    EXPECT_TRUE(flow->Press("menu"));
    EXPECT_FALSE(flow->menu->activeSelf());
}

TEST_F(GameControllerTest, OneReviveThenTheNextDeathGoesStraightToTheLostResult) {
    Build(LocalAdvertising::Outcome::Fill);
    // The revive is paid for with an advert, so one has to be ready before the player dies.
    WaitForAdvert();
    // The menu is opened on purpose before the death, to prove that the revive prompt closes it.
    flow->MenuPressed(true);
    KillPlayer();
    arena->сompletionIsTriggered = true;  // the revive sequence set it
    arena->ReviveAction();
    EXPECT_FALSE(flow->menu->activeSelf());
    ASSERT_TRUE(flow->Press("revive"));
    EXPECT_FALSE(flow->Press("revive"));  // the advert is already on
    // The advert runs over several frames, and the panel goes away only when it has ended.
    ASSERT_TRUE(RunUntil([this] { return !revive->IsShown(); }));
    EXPECT_FALSE(player->IsDead);
    EXPECT_TRUE(arena->Revived);
    // The completion flag has to be cleared by the revive, as the match goes on and must be able
    // to complete later.
    EXPECT_FALSE(arena->сompletionIsTriggered);
    // The watched advert uses up the one revive, and this flag is what sends the second death
    // straight to the result.
    EXPECT_FALSE(flow->allowRevive);
    EXPECT_EQ(trace.revives, std::vector<bool>{true});

    KillPlayer();
    arena->ReviveAction();
    EXPECT_FALSE(revive->IsShown());
    EXPECT_TRUE(result->IsOpened());
    EXPECT_FALSE(result->isWin);
    EXPECT_EQ(flow->PendingPrompt(), GameController::Prompt::Result);
    const auto finish = Events("player_battle_finish");
    ASSERT_EQ(finish.size(), 1u);
    // The single finish event carries the revive taken earlier, so "continue" is 1.
    EXPECT_EQ(std::get<std::int64_t>(Param(finish.front(), "continue")), 1);
}

TEST_F(GameControllerTest, DeclinedReviveOpensTheLostResult) {
    // Declining needs no advert, so the test runs without one on offer and does not wait for it.
    Build(LocalAdvertising::Outcome::NoFill);
    Run(kFrame);
    KillPlayer();
    arena->ReviveAction();
    ASSERT_TRUE(flow->Press("decline"));
    EXPECT_TRUE(result->IsOpened());
    EXPECT_FALSE(result->isWin);
    EXPECT_TRUE(result->homeRestartBtn->activeSelf());
    // The refusal is traced as false, where a revive that was taken is traced as true, and the
    // result is opened once.
    EXPECT_EQ(trace.revives, std::vector<bool>{false});
    EXPECT_EQ(trace.results, 1);
}

TEST_F(GameControllerTest, EveryArenaOfALeagueZoneOffersTheReviveAgain) {
    RegisterScenes();
    PrepareLeague(0, 0, 0);
    Build(LocalAdvertising::Outcome::Fill);
    WaitForAdvert();
    // Keeps hold of the record itself, so that the check after the scene change compares identity
    // and not just equal values.
    const std::shared_ptr<PlayerInfo> carried = player->Info;
    KillPlayer();
    arena->ReviveAction();
    ASSERT_TRUE(flow->Press("revive"));
    ASSERT_TRUE(RunUntil([this] { return !revive->IsShown(); }));
    ASSERT_FALSE(flow->allowRevive);

    // the round is won: the league moves on and the portal is stepped into
    ASSERT_EQ(LeagueManager::Instance().NextStage(), LeagueStatus::NextArena);
    flow->LaunchNextStage();
    EXPECT_TRUE(flow->loadingScreen->gameObject().activeSelf());
    ASSERT_TRUE(RunUntilSceneLoad());
    EXPECT_EQ(loadedScenes.back(), "Arena_1_2");
    EXPECT_EQ(trace.scenes, std::vector<std::string>{"Arena_1_2"});
    Run(kFrame);
    // The fighter in the new arena uses the very same record, so level, kills and coins carry over
    // from arena to arena.
    EXPECT_EQ(player->Info, carried);
    // The right to a revive belongs to the arena and not to the record that is carried along, so
    // it is back.
    EXPECT_TRUE(flow->allowRevive);
    EXPECT_EQ(flow->startArena, 2);
    // The first advert has been used up, and the next offer needs another one to be ready.
    WaitForAdvert();
    KillPlayer();
    arena->ReviveAction();
    EXPECT_EQ(flow->PendingPrompt(), GameController::Prompt::Revive);
}

TEST_F(GameControllerTest, LeaveReportsTheSceneStartPlaceAndPaysNothing) {
    RegisterScenes();
    PrepareLeague(1, 2, 1);  // silver league, third zone, second arena
    Preferences::Instance().SetLeagueCount(6);
    // The flow takes note of the league place at the start of the scene, so the place is prepared
    // before this call.
    Build();
    Run(kFrame);
    // Moves the manager from the second arena to the third. The event must still report the
    // second, where this scene began.
    LeagueManager::Instance().NextStage();  // the league's position moves on during the scene
    Info().Kills = 4;
    Info().Coins = 100;
    // Time comes from the test's clock, so advancing it by 40 seconds gives exactly the 40 in the
    // event.
    clock->Advance(std::chrono::seconds(40));

    flow->Leave();
    const auto finish = Events("player_battle_finish");
    ASSERT_EQ(finish.size(), 1u);
    const AnalyticsEvent& e = finish.front();
    // Keys are compared as an ordered list: adding, dropping or moving a parameter breaks this
    // check.
    EXPECT_EQ(Keys(e), (std::vector<std::string>{"game_mode", "time", "ingame_level", "kills", "weapon",
                                                  "weapon_level", "skin", "skin_level", "exp", "reward_soft",
                                                  "shattered_chest", "damage", "battle_count", "continue",
                                                  "result", "account_level", "league", "zone", "arena"}));
    EXPECT_EQ(std::get<std::string>(Param(e, "result")), "leave");
    EXPECT_EQ(std::get<std::int64_t>(Param(e, "league")), 2);
    EXPECT_EQ(std::get<std::int64_t>(Param(e, "zone")), 3);
    EXPECT_EQ(std::get<std::int64_t>(Param(e, "arena")), 2);
    EXPECT_EQ(std::get<std::int64_t>(Param(e, "time")), 40);
    EXPECT_EQ(std::get<std::int64_t>(Param(e, "exp")), 60);
    // The event reports the coins collected in the match, even though leaving does not put them in
    // the wallet, as the zero balance further down shows.
    EXPECT_EQ(std::get<std::int64_t>(Param(e, "reward_soft")), 100);
    EXPECT_EQ(std::get<std::int64_t>(Param(e, "battle_count")), 6);
    EXPECT_GE(analytics->sends, 1);

    // The event is already recorded before the menu scene loads. What follows checks that neither
    // coins, rank nor quests moved.
    ASSERT_TRUE(RunUntilSceneLoad());
    EXPECT_EQ(loadedScenes.back(), "MenuScreen");
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 0);
    EXPECT_EQ(RankManager::Instance().Progress(), 0);
    EXPECT_EQ(QuestManager::Instance().GetQuestStats(), QuestStats{});
    EXPECT_TRUE(Events(CurrencyManager::kEvent).empty());
}

TEST_F(GameControllerTest, RestartInALeagueStartsTheZoneAgainAtLevelOne) {
    RegisterScenes();
    PrepareLeague(0, 3, 2);  // third arena of the fourth zone
    Preferences::Instance().SetLeagueCount(2);
    Build();
    Run(kFrame);
    // A level above 1 makes it visible at the end that the restart began with a new record.
    Info().Level = 5;
    KillPlayer();
    arena->ReviveAction();
    ASSERT_TRUE(flow->Press("decline"));
    ASSERT_TRUE(flow->Press("restart"));
    flow->Restart();  // a second press waits for the scene change already asked for

    // The count goes from 2 to 3 although Restart ran twice, so the second call neither counted a
    // battle nor, as the single start event shows, reported one.
    EXPECT_EQ(Preferences::Instance().GetLeagueCount(), 3);
    // The carried record is dropped. Otherwise the next arena would pick it up and the player
    // would start again at level 5.
    EXPECT_EQ(LeagueManager::Instance().GetPlayerInfo(), nullptr);
    const auto start = Events("player_battle_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(Keys(start.front()), (std::vector<std::string>{"game_mode", "weapon", "weapon_level", "skin",
                                                             "skin_level", "battle_count", "account_level",
                                                             "league", "zone", "arena"}));
    EXPECT_EQ(std::get<std::int64_t>(Param(start.front(), "battle_count")), 3);
    EXPECT_EQ(std::get<std::int64_t>(Param(start.front(), "zone")), 4);
    // The zone stays the fourth, but the two arenas won in it are forgotten.
    EXPECT_EQ(std::get<std::int64_t>(Param(start.front(), "arena")), 1);

    ASSERT_TRUE(RunUntilSceneLoad());
    EXPECT_EQ(loadedScenes.back(), "Arena_4_1");
    EXPECT_EQ(Info().Level, 1);
}

TEST_F(GameControllerTest, RestartInADeathMatchLoadsAnArenaAndCountsTheBattle) {
    RegisterScenes();
    Preferences::Instance().SetDeathMatchCount(11);
    Build();
    Run(kFrame);
    flow->Restart();
    EXPECT_EQ(Preferences::Instance().GetDeathMatchCount(), 12);
    const auto start = Events("player_battle_start");
    ASSERT_EQ(start.size(), 1u);
    // A league start event has ten parameters. Without league, zone and arena, seven remain.
    EXPECT_EQ(Keys(start.front()).size(), 7u);  // no league numbers
    EXPECT_EQ(std::get<std::string>(Param(start.front(), "game_mode")), "death_match");
    EXPECT_EQ(std::get<std::int64_t>(Param(start.front(), "battle_count")), 12);
    ASSERT_TRUE(RunUntilSceneLoad());
    // A death match may load any arena from this list, so the test asks for membership and not for
    // a fixed name.
    const auto& names = LoadingScreen::GameScreens;
    EXPECT_NE(std::find(names.begin(), names.end(), loadedScenes.back()), names.end());
}

TEST_F(GameControllerTest, StageIndicatorRaisesClearedFlagsThenStopsTheDance) {
    // One arena of the zone is already won, which is why exactly one of the three flags is up
    // below.
    PrepareLeague(0, 1, 1);
    Build();
    Run(kFrame);
    player->Dance();
    arena->StageIndicationAction();
    StageIndicator* stage = flow->stageIndicator.get();
    EXPECT_TRUE(stage->IsShown());
    ASSERT_EQ(stage->flags.size(), 3u);
    EXPECT_TRUE(stage->flags[0]->activeSelf());
    EXPECT_FALSE(stage->flags[1]->activeSelf());
    EXPECT_FALSE(stage->flags[2]->activeSelf());
    // Stops just short of the show time and then steps 0.2 s to just past it, so hiding the panel
    // and ending the dance are both pinned to that moment.
    Run(StageIndicator::kShowTime - 0.1f);
    EXPECT_TRUE(player->IsDancig);
    Run(0.2f);
    EXPECT_FALSE(stage->IsShown());
    EXPECT_FALSE(player->IsDancig);
}

TEST_F(GameControllerTest, KillFeedStacksNewestFirstAndEachRowFadesOnItsOwn) {
    Build();
    Run(kFrame);
    const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
    const glm::vec4 blue{0.0f, 0.0f, 1.0f, 1.0f};
    const auto a = Bot("Ann", red);
    const auto b = Bot("Bob", blue);
    flow->ShowKill(*a, *b);
    // Puts one second between the first row and the two that follow, so that their fades can be
    // told apart.
    Run(1.0f);
    flow->ShowKill(*b, *a);
    flow->ShowKill(Info(), *a);
    // Rows() lists the newest first: the player's kill, then Bob's, then Ann's from a second ago.
    std::vector<SummaryRow*> rows = flow->summary->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->whoText->text, "Hero");
    EXPECT_EQ(rows[1]->whoText->text, "Bob");
    EXPECT_EQ(rows[1]->whoText->color, blue);
    EXPECT_EQ(rows[1]->whomText->text, "Ann");
    EXPECT_EQ(rows[1]->whomText->color, red);
    EXPECT_EQ(rows[2]->whoText->text, "Ann");

    Run(1.5f);  // the first row fades, the others are still opaque
    // Rows are fetched again after time has passed, since the pointers from the earlier call are
    // not owned by the test and a row may have been removed.
    rows = flow->summary->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_LT(rows[2]->alpha, 1.0f);
    EXPECT_FLOAT_EQ(rows[2]->skullImg->color.a, rows[2]->alpha);
    EXPECT_FLOAT_EQ(rows[0]->alpha, 1.0f);
    // The first row is now 3.1 s old and gone, while the other two are 2.1 s old and remain.
    Run(0.6f);
    EXPECT_EQ(flow->summary->Rows().size(), 2u);
    // The remaining two reach 3.1 s together, so both go and the feed is empty.
    Run(1.0f);
    EXPECT_TRUE(flow->summary->Rows().empty());
}

TEST_F(GameControllerTest, TakenPerkReportsSkillUpgrade) {
    Preferences::Instance().SetDeathMatchCount(3);
    Build();
    Run(kFrame);
    Info().Level = 4;
    SessionPerk perk;
    perk.modificator = SessionPerk::Modificator::AttackSpeed;
    // Raises the picker's event directly, so the report is tested without opening the picker or
    // choosing a card.
    picker->perkUpgradeEvent(perk);
    const auto events = Events("skill_upgrade");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Keys(events.front()),
              (std::vector<std::string>{"game_mode", "skill_name", "ingame_level", "battle_count", "account_level"}));
    EXPECT_EQ(std::get<std::string>(Param(events.front(), "skill_name")), "attack_speed");
    EXPECT_EQ(std::get<std::int64_t>(Param(events.front(), "ingame_level")), 4);
    EXPECT_EQ(std::get<std::int64_t>(Param(events.front(), "battle_count")), 3);
    // The event is sent once, right when the perk is taken, without waiting for the match to end.
    EXPECT_EQ(analytics->sends, 1);
}

TEST_F(GameControllerTest, WatchedVendorAdvertsGiveTheirBonusOncePerBonusStage) {
    PrepareLeague(0, 0, 1);
    Build(LocalAdvertising::Outcome::Fill);
    WaitForAdvert();
    // Low health makes the later heal measurable.
    Info().CurrentHealth = 10.0f;

    bonusIsland->VendorOfferAction(Vendor::VendorType::Perk);
    EXPECT_EQ(flow->PendingPrompt(), GameController::Prompt::BonusOffer);
    ASSERT_TRUE(flow->Press("watch"));
    ASSERT_TRUE(RunUntil([this] { return !flow->bonusAdsOfferPerk->IsShown(); }));
    EXPECT_FALSE(flow->allowBonusPerk);
    EXPECT_TRUE(picker->shown);
    EXPECT_FALSE(picker->isAbility);
    // A bonus perk is added to the player's available upgrades, not to the picker's own count of
    // upgrades given by level.
    EXPECT_EQ(picker->upgrades, 0);  // the schedule is untouched
    EXPECT_EQ(Info().AvailableUpgrades, 1);
    // Taking a card spends the bonus upgrade. With none left the picker has no reason to open
    // again.
    picker->Submit(0);
    EXPECT_EQ(Info().AvailableUpgrades, 0);

    // The perk offer used up its advert, so the heal offer has to wait for a new one.
    WaitForAdvert();
    bonusIsland->VendorOfferAction(Vendor::VendorType::Heal);
    ASSERT_TRUE(flow->Press("watch"));
    ASSERT_TRUE(RunUntil([this] { return !flow->bonusAdsOfferHeal->IsShown(); }));
    // The heal offer has its own flag, allowBonusArmor, so using up the perk offer leaves it
    // available.
    EXPECT_FALSE(flow->allowBonusArmor);
    EXPECT_FLOAT_EQ(Info().CurrentHealth, static_cast<float>(Info().Health));

    // stepping up again offers nothing
    bonusIsland->VendorOfferAction(Vendor::VendorType::Perk);
    bonusIsland->VendorOfferAction(Vendor::VendorType::Heal);
    EXPECT_EQ(flow->PendingPrompt(), GameController::Prompt::None);
}

TEST_F(GameControllerTest, DeclinedOrUnwatchedVendorAdvertsOfferAgain) {
    PrepareLeague(0, 0, 1);
    // With this outcome the watch press is accepted and the failure comes afterwards, so no bonus
    // may be given.
    Build(LocalAdvertising::Outcome::Fail);
    WaitForAdvert();
    for (Vendor::VendorType type : {Vendor::VendorType::Perk, Vendor::VendorType::Heal}) {
        SCOPED_TRACE(static_cast<int>(type));
        BonusAdsOfferController* offer =
            type == Vendor::VendorType::Perk ? flow->bonusAdsOfferPerk.get() : flow->bonusAdsOfferHeal.get();
        bonusIsland->VendorOfferAction(type);
        ASSERT_TRUE(flow->Press("watch"));
        // Waits for the end of the advert attempt and not for the panel to close, because after a
        // failure the panel stays open.
        ASSERT_TRUE(RunUntil([offer] { return !offer->IsWaitingForAdvert(); }, 3.0f));
        EXPECT_TRUE(offer->IsShown());  // the advert failed: the panel stays
        ASSERT_TRUE(flow->Press("decline"));
        EXPECT_FALSE(offer->IsShown());
        // Declining must leave the offer available, so the same vendor opens the panel a second
        // time.
        bonusIsland->VendorOfferAction(type);
        EXPECT_TRUE(offer->IsShown());
        ASSERT_TRUE(flow->Press("decline"));
    }
    // Neither the failed adverts nor the declines used up a flag, and no upgrade was handed out.
    EXPECT_TRUE(flow->allowBonusPerk);
    EXPECT_TRUE(flow->allowBonusArmor);
    EXPECT_EQ(Info().AvailableUpgrades, 0);
    EXPECT_FALSE(picker->shown);
}

TEST_F(GameControllerTest, PortalLoadsTheNextArenaOfTheZone) {
    RegisterScenes();
    PrepareLeague(0, 2, 0);
    Build();
    Run(kFrame);
    // Winning the round moves the league to the second arena of the third zone. The portal then
    // loads whatever place the league stands at.
    ASSERT_EQ(LeagueManager::Instance().NextStage(), LeagueStatus::NextArena);
    bonusIsland->NextStageAction();
    ASSERT_TRUE(RunUntilSceneLoad());
    EXPECT_EQ(loadedScenes.back(), "Arena_3_2");
}

}  // namespace
}  // namespace vd
