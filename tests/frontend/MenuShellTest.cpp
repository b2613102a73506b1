#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "arena/ArenaController.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiTextInput.h"
#include "frontend/LoadingScreen.h"
#include "frontend/menu/DailyRewardScreen.h"
#include "frontend/menu/MenuController.h"
#include "frontend/menu/MenuSceneBuilder.h"
#include "frontend/menu/MenuScreen.h"
#include "frontend/menu/ModeScreen.h"
#include "frontend/menu/OutlineEffect.h"
#include "frontend/menu/QuestScreen.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"
#include "support/GameFixture.h"

namespace vd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The menu scene built into a world of its own, run for a frame so its start sequence ran.
class MenuShellTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        SceneManager::ResetForTests();
    }
    void TearDown() override {
        world.reset();
        SceneManager::ResetForTests();
        GameFixture::TearDown();
    }
    MenuController& Open() {
        world = std::make_unique<World>();
        MenuSceneBuilder::Build(*world);
        world->Frame(kFrame);
        MenuController* menu = MenuController::Find(*world);
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    template <typename T>
    T* ScreenOf(const char* name) {
        GameObject* root = world->Find(MenuSceneBuilder::kRoot);
        Transform* t = root ? root->transform().Find(std::string("Safe/") + name) : nullptr;
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    // A player who already played a death match and whose daily reward is due.
    void RewardDue() {
        Preferences::Instance().SetDeathMatchCount(1);
        Preferences::Instance().SetRewardDate(clock->LocalNow());
    }
    std::unique_ptr<World> world;
};

TEST_F(MenuShellTest, ANewPlayerStartsOnTheMainMenuWithAGeneratedNickThatIsKept) {
    MenuController& menu = Open();
    ASSERT_EQ(menu.screenStack.size(), 1u) << "no daily reward before the first match";
    EXPECT_EQ(menu.Top(), menu.menuScreen.get());
    const std::string nick = Preferences::Instance().GetNick();
    EXPECT_TRUE(std::regex_match(nick, std::regex("Player#[0-9]{3,4}"))) << nick;
    const int number = std::stoi(nick.substr(7));
    EXPECT_GE(number, MenuScreen::kNickNumberMin);
    EXPECT_LE(number, MenuScreen::kNickNumberMax);
    auto* main = static_cast<MenuScreen*>(menu.menuScreen.get());
    EXPECT_EQ(main->nickInput->text(), nick);
    EXPECT_EQ(main->rank->text, "1 rank");
    EXPECT_EQ(main->rankProgress->text, "0 / 100");

    // The next launch shows the same nick; an emptied one is made again.
    Relaunch();
    EXPECT_EQ(MenuScreen::EnsureNick(), nick);
    main->nickInput->SetText("");
    main->OnNickChanged();
    EXPECT_EQ(Preferences::Instance().GetNick(), "");
    EXPECT_NE(MenuScreen::EnsureNick(), "");
}

TEST_F(MenuShellTest, TheDailyRewardOpensOverTheMainMenuAndBackClosesItThenAsksToLeave) {
    RewardDue();
    MenuController& menu = Open();
    ASSERT_EQ(menu.screenStack.size(), 2u);
    EXPECT_EQ(menu.Top(), menu.dailyReward.get());
    EXPECT_TRUE(menu.menuScreen->IsActive) << "the main menu stays shown under the pop-up";
    EXPECT_TRUE(menu.dailyReward->IsOver);

    menu.NavigateBack();
    EXPECT_EQ(menu.screenStack.size(), 1u);
    EXPECT_FALSE(menu.dailyReward->IsActive);
    EXPECT_FALSE(menu.exitDialog->activeSelf());
    menu.NavigateBack();
    EXPECT_TRUE(menu.exitDialog->activeSelf());
    menu.NavigateBack();
    EXPECT_TRUE(menu.exitDialog->activeSelf()) << "back again leaves the confirmation open";
    EXPECT_EQ(menu.screenStack.size(), 1u);
}

TEST_F(MenuShellTest, CollectingTheDailyRewardClosesThePopUpAndLeavesTheMainMenuOnTop) {
    RewardDue();
    MenuController& menu = Open();
    static_cast<DailyRewardScreen*>(menu.dailyReward.get())->Collect();
    EXPECT_EQ(menu.screenStack.size(), 1u);
    EXPECT_EQ(menu.Top(), menu.menuScreen.get());
    EXPECT_EQ(Preferences::Instance().GetRewardDay(), 1);
}

TEST_F(MenuShellTest, AFullScreenOverAPopUpHidesBothAndBackBringsBothBack) {
    RewardDue();
    MenuController& menu = Open();
    Screen* quests = ScreenOf<QuestScreen>("Quests");
    ASSERT_NE(quests, nullptr);
    menu.NavigateForward(quests);
    EXPECT_TRUE(quests->IsActive);
    EXPECT_FALSE(menu.dailyReward->IsActive);
    EXPECT_FALSE(menu.menuScreen->IsActive);
    EXPECT_FALSE(menu.character->activeSelf()) << "no showcase on the quest screen";

    menu.NavigateBack();
    EXPECT_FALSE(quests->IsActive);
    EXPECT_TRUE(menu.dailyReward->IsActive);
    EXPECT_TRUE(menu.menuScreen->IsActive);
    EXPECT_TRUE(menu.character->activeSelf());
}

TEST_F(MenuShellTest, ReplaceDropsTheReplacedScreen) {
    MenuController& menu = Open();
    Screen* quests = ScreenOf<QuestScreen>("Quests");
    Screen* mode = ScreenOf<ModeScreen>("Mode");
    menu.NavigateForward(mode);
    menu.NavigateReplace(quests);
    ASSERT_EQ(menu.screenStack.size(), 2u);
    EXPECT_FALSE(mode->IsActive);
    menu.NavigateBack();
    EXPECT_EQ(menu.screenStack.size(), 1u);
    EXPECT_TRUE(menu.menuScreen->IsActive);
    EXPECT_FALSE(quests->IsActive);
}

TEST_F(MenuShellTest, TheLeagueOpensFromTheFifthRank) {
    for (const std::int32_t rank : {0, 3, 4, 7}) {
        Preferences::Instance().SetRank(rank);
        Relaunch();
        MenuController& menu = Open();
        auto* mode = ScreenOf<ModeScreen>("Mode");
        menu.NavigateForward(mode);
        const bool open = rank >= 4;
        EXPECT_EQ(mode->battleRoyaleBtn->interactable, open) << rank;
        EXPECT_EQ(mode->battleRoyaleLockText->gameObject().activeSelf(), !open) << rank;
        EXPECT_FALSE(menu.character->activeSelf()) << "no showcase on the mode screen";
        EXPECT_FALSE(menu.outlineEffect->enabled) << "the outline is off while the mode screen shows";
        menu.NavigateBack();
        EXPECT_TRUE(menu.outlineEffect->enabled);
    }
}

TEST_F(MenuShellTest, ADeathMatchRaisesItsCounterReportsTheStartAndLoadsAnArenaBehindThePanel) {
    MenuController& menu = Open();
    ArenaController::mode = ArenaController::Mode::League;
    menu.StartDeathMatch();
    EXPECT_EQ(ArenaController::mode, ArenaController::Mode::DeathMatch);
    EXPECT_EQ(Preferences::Instance().GetDeathMatchCount(), 1);
    ASSERT_FALSE(analytics->events.empty());
    const AnalyticsEvent& start = analytics->events.back();
    EXPECT_EQ(start.name, "player_battle_start");
    const AnalyticsEvent expected = AnalyticsEvent{"player_battle_start", {}}
                                        .Add("game_mode", "death_match")
                                        .Add("weapon", "Common_Sword1")
                                        .Add("weapon_level", std::int64_t{0})
                                        .Add("skin", "Common_Warrior")
                                        .Add("skin_level", std::int64_t{0})
                                        .Add("battle_count", std::int64_t{1})
                                        .Add("account_level", std::int64_t{1});
    EXPECT_EQ(start, expected);
    EXPECT_GE(analytics->sends, 1);
    ASSERT_TRUE(menu.loadingScreen);
    EXPECT_TRUE(menu.loadingScreen->gameObject().activeSelf());
    const std::string scene = menu.loadingScreen->screenName;
    EXPECT_EQ(scene.rfind("Arena_", 0), 0u) << scene;
    menu.StartDeathMatch();
    EXPECT_EQ(Preferences::Instance().GetDeathMatchCount(), 2);
}

}  // namespace
}  // namespace vd
