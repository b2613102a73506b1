/*
 * Checks the menu by building its scene into a World and calling the controllers directly, with no
 * input events or drawing. Each test first puts the player's state into the progression
 * singletons, then calls Open, which builds the scene and runs one frame so that the start
 * sequence sees that state. From there the tests move through MenuController's screen stack or
 * call a screen's own handlers. They then read the results from the scene objects, from
 * Preferences and the other managers, and from the fixture's recorded analytics events.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "arena/ArenaController.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiTextInput.h"
#include "frontend/QualityColor.h"
#include "frontend/LoadingScreen.h"
#include "frontend/menu/CharacterScreen.h"
#include "frontend/menu/CellItem.h"
#include "frontend/menu/DailyRewardCell.h"
#include "frontend/menu/DailyRewardScreen.h"
#include "frontend/menu/ItemScreenLayout.h"
#include "engine/ui/UiImage.h"
#include "frontend/menu/LeagueScreen.h"
#include "frontend/menu/LeagueZone.h"
#include "frontend/widgets/InfiniteScrollSnap.h"
#include "progression/LeagueManager.h"
#include "progression/CurrencyManager.h"
#include "frontend/menu/MenuController.h"
#include "frontend/menu/MenuSceneBuilder.h"
#include "frontend/menu/MenuScreen.h"
#include "frontend/menu/ModeScreen.h"
#include "frontend/menu/NotEnoughCoins.h"
#include "frontend/menu/OutlineEffect.h"
#include "frontend/menu/QuestScreen.h"
#include "progression/ArmoryManager.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"
#include "support/GameFixture.h"

namespace vd {
namespace {

// One frame at 60 frames a second; Open advances the world by a single step of this length.
constexpr float kFrame = 1.0f / 60.0f;

// The menu scene built into a world of its own, run for a frame so its start sequence ran.
class MenuShellTest : public testing_support::GameFixture {
protected:
    // SceneManager is reached through static calls, so its state would outlive a test. It is reset
    // before and after each one.
    void SetUp() override {
        GameFixture::SetUp();
        SceneManager::ResetForTests();
    }
    // The world goes first, so that its objects are destroyed while the fixture's services are
    // still in place; the base class is torn down last.
    void TearDown() override {
        world.reset();
        SceneManager::ResetForTests();
        GameFixture::TearDown();
    }
    // Preferences, coins and league progress must be set before this call, because the start
    // sequence runs inside the one frame here. A second call replaces the world, so references and
    // screen pointers from an earlier call are no longer valid.
    MenuController& Open() {
        world = std::make_unique<World>();
        MenuSceneBuilder::Build(*world);
        world->Frame(kFrame);
        MenuController* menu = MenuController::Find(*world);
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // Looks the screen up by its path below the menu root, for example "Safe/Quests", and takes
    // the component from that object. A missing root or child gives null, which the caller can
    // assert on.
    template <typename T>
    T* ScreenOf(const char* name) {
        GameObject* root = world->Find(MenuSceneBuilder::kRoot);
        Transform* t = root ? root->transform().Find(std::string("Safe/") + name) : nullptr;
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    // A player who already played a death match and whose daily reward is due.
    void RewardDue() {
        // Both values are needed: without a played match the reward stays closed whatever its
        // date. The date is the fixture clock's present time, so the reward is due at once. Call
        // this before Open.
        Preferences::Instance().SetDeathMatchCount(1);
        Preferences::Instance().SetRewardDate(clock->LocalNow());
    }
    // Owns the scene; the controller returned by Open and the screens from ScreenOf live inside
    // it.
    std::unique_ptr<World> world;
};

TEST_F(MenuShellTest, ANewPlayerStartsOnTheMainMenuWithAGeneratedNickThatIsKept) {
    MenuController& menu = Open();
    ASSERT_EQ(menu.screenStack.size(), 1u) << "no daily reward before the first match";
    EXPECT_EQ(menu.Top(), menu.menuScreen.get());
    const std::string nick = Preferences::Instance().GetNick();
    ASSERT_EQ(nick.rfind("Player#", 0), 0u) << nick;
    // "Player#" has seven characters, so a length of 10 or 11 means three or four digits, as in
    // "Player#123".
    ASSERT_GE(nick.size(), 10u) << nick;
    ASSERT_LE(nick.size(), 11u) << nick;
    for (size_t i = 7; i < nick.size(); ++i) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(nick[i]))) << nick;
    // The digits start at index 7, right after the '#', so "Player#123" gives 123, which must lie
    // within the generator's own bounds.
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
    // The world was not rebuilt by the relaunch, so main is still the same screen. OnNickChanged
    // stores the empty text as it is; only EnsureNick puts a generated nick in its place.
    main->nickInput->SetText("");
    main->OnNickChanged();
    EXPECT_EQ(Preferences::Instance().GetNick(), "");
    EXPECT_NE(MenuScreen::EnsureNick(), "");
}

TEST_F(MenuShellTest, TheDailyRewardOpensOverTheMainMenuAndBackClosesItThenAsksToLeave) {
    RewardDue();
    MenuController& menu = Open();
    // The main menu is at the bottom and the daily reward on top. IsOver marks the reward as a
    // pop-up, which is why the screen below it stays active.
    ASSERT_EQ(menu.screenStack.size(), 2u);
    EXPECT_EQ(menu.Top(), menu.dailyReward.get());
    EXPECT_TRUE(menu.menuScreen->IsActive) << "the main menu stays shown under the pop-up";
    EXPECT_TRUE(menu.dailyReward->IsOver);

    // The first back takes the stack from 2 to 1. The second finds only the main menu, which is
    // not popped, and opens the exit dialog instead. The third changes nothing.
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

// The days that give an item show that item: its own icon and name, and its quality in the
// quality's colour; the coin days show coins.
TEST_F(MenuShellTest, TheDailyRewardShowsTheItemsOfItsDaysByTheirOwnIconAndName) {
    RewardDue();
    MenuController& menu = Open();
    struct Day {
        int day;
        const char* item;  // null: coins
        const char* name;
    };
    // One day of each kind: coins, a character and a weapon. "Axe1" with the name "Battle Axe"
    // shows that the icon path is built from the item's id while the label uses its display name;
    // for "Barbarian" the two are the same.
    const Day days[] = {{0, nullptr, ""}, {1, "Barbarian", "Barbarian"}, {3, "Axe1", "Battle Axe"}};
    for (const Day& d : days) {
        SCOPED_TRACE(d.day);
        const Transform* at = menu.dailyReward->gameObject().transform().Find("Panel/Day" + std::to_string(d.day));
        ASSERT_NE(at, nullptr);
        const auto* cell = at->gameObject().GetComponent<DailyRewardCell>();
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->special && cell->itemImage && cell->itemName);
        // The item part and the coin part exclude each other, so a cell shows one of them and
        // hides the other.
        EXPECT_EQ(cell->special->activeSelf(), d.item != nullptr);
        EXPECT_EQ(cell->coins->activeSelf(), d.item == nullptr);
        if (!d.item) continue;
        EXPECT_EQ(cell->itemImage->sprite, std::string(ItemScreenLayout::kItemIconFolder) + d.item);
        EXPECT_EQ(cell->itemName->text, d.name);
        EXPECT_FALSE(cell->qualityText->text.empty());
        const ArmoryManager& armory = ArmoryManager::Instance();
        // The id alone does not tell a character from a weapon, so the character table is asked
        // first. "Barbarian" is found there; "Axe1" is not, and its quality comes from the weapon
        // table.
        const Quality quality = armory.GetCharacterData(d.item) ? armory.GetCharacterData(d.item)->quality
                                                                 : armory.GetWeaponData(d.item)->quality;
        EXPECT_EQ(cell->qualityText->color, QualityColor(quality));
    }
}

TEST_F(MenuShellTest, CollectingTheDailyRewardClosesThePopUpAndLeavesTheMainMenuOnTop) {
    RewardDue();
    MenuController& menu = Open();
    // Collect alone must close the pop-up and move the reward day on to 1; the test makes no
    // navigation call itself.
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
    // The stack is now main menu, daily reward, quests. The quest screen is not a pop-up, so
    // everything below it is hidden, including the main menu that the pop-up had left visible.
    menu.NavigateForward(quests);
    EXPECT_TRUE(quests->IsActive);
    EXPECT_FALSE(menu.dailyReward->IsActive);
    EXPECT_FALSE(menu.menuScreen->IsActive);
    EXPECT_FALSE(menu.character->activeSelf()) << "no showcase on the quest screen";

    // Removing the full screen must bring back two screens, not just the new top, because the top
    // is a pop-up that shows the main menu beneath it.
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
    // The stack goes from main and mode to main and quests, so its size stays 2. Back then leads
    // to the main menu and not to the mode screen.
    menu.NavigateReplace(quests);
    ASSERT_EQ(menu.screenStack.size(), 2u);
    EXPECT_FALSE(mode->IsActive);
    menu.NavigateBack();
    EXPECT_EQ(menu.screenStack.size(), 1u);
    EXPECT_TRUE(menu.menuScreen->IsActive);
    EXPECT_FALSE(quests->IsActive);
}

TEST_F(MenuShellTest, TheLeagueOpensFromTheFifthRank) {
    // Ranks are stored from zero, so 4 is the fifth rank. 3 and 4 lie on either side of the limit;
    // 0 and 7 lie well away from it.
    for (const std::int32_t rank : {0, 3, 4, 7}) {
        Preferences::Instance().SetRank(rank);
        // The relaunch comes after the rank is stored and before the menu is built, so each round
        // starts like a new launch at that rank. Open makes a new world, so menu and mode are
        // fetched again in every round.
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
    // The mode is static and may already be DeathMatch, so it is set to the other value first;
    // otherwise the check below could pass without StartDeathMatch setting it.
    ArenaController::mode = ArenaController::Mode::League;
    menu.StartDeathMatch();
    EXPECT_EQ(ArenaController::mode, ArenaController::Mode::DeathMatch);
    EXPECT_EQ(Preferences::Instance().GetDeathMatchCount(), 1);
    ASSERT_FALSE(analytics->events.empty());
    // This refers into the events vector, so it is read only before the second StartDeathMatch
    // below, which may add an event and move the elements.
    const AnalyticsEvent& start = analytics->events.back();
    EXPECT_EQ(start.name, "player_battle_start");
    // The whole event is compared, names, values and order together. A battle_count of 1 means the
    // counter was raised before the event was filled in. Item levels start at 0, while the account
    // level starts at 1.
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
    // rfind with position 0 can match only at the start, so this tests the prefix. The rest of the
    // name is left open because the test does not fix which arena is picked.
    EXPECT_EQ(scene.rfind("Arena_", 0), 0u) << scene;
    menu.StartDeathMatch();
    EXPECT_EQ(Preferences::Instance().GetDeathMatchCount(), 2);
}

TEST_F(MenuShellTest, TheLeagueMapOpensOnTheDueZoneAndOnlyThatZoneStarts) {
    // Zones count from zero here: with 2 passed, zones 0 and 1 are done, 2 is due and 3 is still
    // locked. The map therefore opens on page 2.
    LeagueManager::Instance().SetZonePassed(2);
    MenuController& menu = Open();
    auto* leagues = ScreenOf<LeagueScreen>("Leagues");
    ASSERT_NE(leagues, nullptr);
    menu.NavigateForward(leagues);
    EXPECT_FALSE(menu.character->activeSelf()) << "no showcase on the league screen";
    EXPECT_EQ(leagues->leagueTitle->text, "Bronze league");
    EXPECT_EQ(leagues->scrollSnap->GetRelativePage(), 2);
    // zone gives the indicator object that StartBattle expects, which is child z of the indicator
    // row. marker gives the LeagueZone component, which sits on that object's first child.
    auto zone = [&](int z) { return &leagues->zoneIndicators->transform().children()[z]->gameObject(); };
    auto marker = [&](int z) { return zone(z)->transform().children()[0]->gameObject().GetComponent<LeagueZone>(); };
    EXPECT_TRUE(marker(1)->passed->activeSelf());
    EXPECT_TRUE(marker(2)->active->activeSelf());
    EXPECT_EQ(marker(2)->progress->text, "0 / 3");
    EXPECT_TRUE(marker(3)->locked->activeSelf());

    // The locked zone is tried first, while the league counter is still 0, so a wrongly accepted
    // start would show in the count.
    leagues->StartBattle(zone(3));
    EXPECT_EQ(Preferences::Instance().GetLeagueCount(), 0) << "a locked zone does not start";
    leagues->StartBattle(zone(2));
    EXPECT_EQ(ArenaController::mode, ArenaController::Mode::League);
    EXPECT_EQ(Preferences::Instance().GetLeagueCount(), 1);
    // Scene names and analytics count zones from one: index 2 becomes zone 3, and its first battle
    // is arena 1, giving "Arena_3_1".
    EXPECT_EQ(menu.loadingScreen->screenName, "Arena_3_1");
    const AnalyticsEvent& start = analytics->events.back();
    ASSERT_EQ(start.name, "player_battle_start");
    // The parameters are checked by position, so their order matters. The size is asserted first
    // because the lines below index up to 8. A value is equal only if its type matches too, hence
    // the explicit std::string and std::int64_t.
    ASSERT_EQ(start.parameters.size(), 10u);
    EXPECT_EQ(start.parameters[0], (std::pair<std::string, AnalyticsValue>{"game_mode", std::string("league")}));
    EXPECT_EQ(start.parameters[2], (std::pair<std::string, AnalyticsValue>{"zone", std::int64_t{3}}));
    EXPECT_EQ(start.parameters[3], (std::pair<std::string, AnalyticsValue>{"arena", std::int64_t{1}}));
    EXPECT_EQ(start.parameters[8], (std::pair<std::string, AnalyticsValue>{"battle_count", std::int64_t{1}}));
}

TEST_F(MenuShellTest, TheCarouselWrapsRoundAndTheChoiceIsSavedOnlyWhenUsable) {
    MenuController& menu = Open();
    auto* screen = ScreenOf<CharacterScreen>("Characters");
    ASSERT_NE(screen, nullptr);
    menu.NavigateForward(screen);
    ASSERT_TRUE(screen->selectedCell);
    EXPECT_EQ(screen->selectedCell->gameObject().name, "Warrior");
    InfiniteScrollSnap& carousel = *screen->carousel;
    const int pages = carousel.totalPages;
    // With more than two pages, the last page is neither the first one nor its right-hand
    // neighbour, so the wrap checks below can tell the directions apart.
    ASSERT_GT(pages, 2);
    // One page left of the first is the last; one right of the last is the first.
    EXPECT_EQ(carousel.GetRelativePage(-1), pages - 1);
    EXPECT_EQ(carousel.GetRelativePage(pages), 0);
    screen->OnScrollEvent(pages - 1);
    const std::string last = screen->selectedCell->gameObject().name;
    EXPECT_NE(last, "Warrior");
    screen->OnScrollEvent(pages + 5);  // no cell has that page: ignored
    EXPECT_EQ(screen->selectedCell->gameObject().name, last);
    // Exactly the selected cell has full scale; the others, including the Warrior cell selected
    // before, must be back at the unselected scale.
    for (Transform* t : screen->items->transform().children()) {
        auto* cell = t->gameObject().GetComponent<CellItem>();
        EXPECT_FLOAT_EQ(t->localScale().x, cell == screen->selectedCell.get() ? 1.0f : CellItem::kUnselectedScale);
    }

    // A usable pick (Warrior) then a locked one: leaving keeps the usable one.
    screen->OnScrollEvent(0);
    // Takes the first character that needs a rank above 0, which a new player does not have yet.
    CellItem* locked = nullptr;
    for (Transform* t : screen->items->transform().children()) {
        const CharacterData* r = ArmoryManager::Instance().GetCharacterData(t->gameObject().name);
        if (!locked && r && r->rank > 0) locked = t->gameObject().GetComponent<CellItem>();
    }
    ASSERT_NE(locked, nullptr);
    // A locked pick can still be looked at, but shows only the rank it needs: no buy button and no
    // upgrade panel.
    screen->OnItemEvent(locked);
    EXPECT_TRUE(screen->requiredRank->gameObject().activeSelf());
    EXPECT_FALSE(screen->buyBtn->gameObject().activeSelf());
    EXPECT_FALSE(screen->upgradePanel->activeSelf());
    // Leaving the screen is what saves the choice. The locked character is still selected here,
    // yet the stored one stays Warrior.
    menu.NavigateBack();
    EXPECT_EQ(Preferences::Instance().GetCharacter(), "Warrior");
}

TEST_F(MenuShellTest, BuyingWithTooFewCoinsOpensTheOfferAndChangesNothing) {
    // One coin short: the Sheriff costs 1000, as the later purchase with 999 + 1 coins leaves
    // exactly 0.
    CurrencyManager::Instance().AddCoins(999, "test", "test");
    MenuController& menu = Open();
    auto* screen = ScreenOf<CharacterScreen>("Characters");
    menu.NavigateForward(screen);
    for (Transform* t : screen->items->transform().children()) {
        if (t->gameObject().name == "Sheriff") screen->OnItemEvent(t->gameObject().GetComponent<CellItem>());
    }
    // The loop does nothing if no cell has that name, so the selection is asserted before Buy acts
    // on it.
    ASSERT_EQ(screen->selectedCell->gameObject().name, "Sheriff");
    EXPECT_TRUE(screen->buyBtn->gameObject().activeSelf());
    screen->Buy();
    EXPECT_TRUE(menu.notEnoughCoins->gameObject().activeSelf());
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 999);
    EXPECT_FALSE(ArmoryManager::Instance().GetCharacterData("Sheriff")->isOpened);
    // The back key closes the offer first; the screen stays.
    menu.notEnoughCoins->Close();
    CurrencyManager::Instance().AddCoins(1, "test", "test");
    // The same call now succeeds: it takes the coins, opens the character and shows the upgrade
    // panel in place of the offer.
    screen->Buy();
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 0);
    EXPECT_TRUE(ArmoryManager::Instance().GetCharacterData("Sheriff")->isOpened);
    EXPECT_TRUE(screen->upgradePanel->activeSelf());
    menu.NavigateBack();
    // Now that it is bought, the selected character is usable, so leaving the screen stores it.
    EXPECT_EQ(Preferences::Instance().GetCharacter(), "Sheriff");
}

}  // namespace
}  // namespace vd
