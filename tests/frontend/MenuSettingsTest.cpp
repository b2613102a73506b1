// The settings that outlive a launch (quality, text size, key bindings) and the keyboard and
// gamepad focus of the pop-ups, on the headless menu tree.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Graphics.h"
#include "core/Input.h"
#include "core/InputBindings.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiSystem.h"
#include "frontend/menu/KeyBindingsScreen.h"
#include "frontend/menu/KeyCapturePrompt.h"
#include "frontend/menu/MenuController.h"
#include "frontend/menu/MenuSceneBuilder.h"
#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "frontend/menu/ItemScreenLayout.h"
#include "frontend/menu/MenuScreen.h"
#include "frontend/menu/SettingsScreen.h"
#include "frontend/widgets/FoldAnimation.h"
#include "progression/Preferences.h"
#include "support/GameFixture.h"

namespace vd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Action = InputBindings::Action;

// Builds the whole menu tree in a fresh World for each test and steps it one frame at a time.
// `menu` and whatever At or Get return point into that World without owning anything, so they must
// be looked up again once the World is replaced.
class MenuSettingsTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        SceneManager::ResetForTests();
        world = std::make_unique<World>();
        MenuSceneBuilder::Build(*world);
        // The first frame lets the new tree start before the tests look at its screens and focus.
        Frame();
        menu = MenuController::Find(*world);
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        // The World goes first, while the global state its objects may use is still in place. Text
        // scale and key capture are static and would otherwise carry over into the next test.
        world.reset();
        SceneManager::ResetForTests();
        UIText::textScale = 1.0f;
        Input::SetKeyCapture(false);
        GameFixture::TearDown();
    }
    UiSystem& ui() { return world->System<UiSystem>(); }
    // One frame as the platform runs it: this frame's UI events, the world, the drawing's layout.
    void Frame(std::vector<UiInputEvent> events = {}) {
        UiFrameInput input;
        input.events = std::move(events);
        ui().Feed(input);
        world->Frame(kFrame);
        // The frame's input is closed only after the world has run, so a key given before Frame
        // can still be seen by the screens.
        Input::EndFrame();
        ui().BuildDrawLists();
    }
    // One navigation step takes one whole frame, so its effect can be checked as soon as this
    // returns.
    void Press(UiNavigation n) { Frame({UiNavigationEvent{n}}); }
    // Paths here start below the root: "Safe/Main/Settings" finds the object that SelectedName
    // reports as "Menu/Safe/Main/Settings".
    GameObject* At(const std::string& path) {
        GameObject* root = world->Find(MenuSceneBuilder::kRoot);
        Transform* t = root ? root->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    template <typename T>
    T* Get(const std::string& path) {
        // Null when either the object or the component is missing, so a wrong path looks the same
        // as a missing component.
        GameObject* o = At(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    std::string SelectedName() {
        UiSelectable* s = ui().selected();
        return s ? UiSystem::PathOf(s->gameObject()) : std::string("(none)");
    }
    std::unique_ptr<World> world;
    MenuController* menu = nullptr;
};

TEST_F(MenuSettingsTest, APopUpTakesTheFocusKeepsTheKeysToItselfAndGivesTheFocusBack) {
    auto* settingsButton = Get<UiButton>("Safe/Main/Settings");
    ASSERT_NE(settingsButton, nullptr);
    // Puts the focus in a known place, so that its return after the pop-up can be checked.
    ui().Select(settingsButton);
    // Back on the main menu opens the leave confirmation: its first button has the focus.
    menu->NavigateBack();
    Frame();
    ASSERT_TRUE(menu->exitDialog->activeSelf());
    EXPECT_EQ(SelectedName(), "Menu/Exit/Panel/Stay");
    // Arrows (the d-pad alike) move only between its two buttons, never onto the menu beneath.
    for (UiNavigation n : {UiNavigation::Up, UiNavigation::Down, UiNavigation::Left, UiNavigation::Next}) {
        Press(n);
        // rfind with position 0 can match only at the start of the path, so
        // "Menu/Safe/Main/Settings" gives npos and fails.
        EXPECT_NE(SelectedName().rfind("Menu/Exit/Panel/", 0), std::string::npos) << SelectedName();
    }
    // The loop above does not say which of the two buttons ends up focused, so Right and then Left
    // settle it before Enter is pressed.
    Press(UiNavigation::Right);
    EXPECT_EQ(SelectedName(), "Menu/Exit/Panel/Leave");
    Press(UiNavigation::Left);
    EXPECT_EQ(SelectedName(), "Menu/Exit/Panel/Stay");
    // Enter (A) presses the pop-up's button: it closes, and the focus is back where it was.
    Press(UiNavigation::Submit);
    EXPECT_FALSE(menu->exitDialog->activeSelf());
    EXPECT_EQ(menu->Top(), menu->menuScreen.get());
    EXPECT_EQ(SelectedName(), "Menu/Safe/Main/Settings");
}

TEST_F(MenuSettingsTest, TheDailyRewardPopUpAnswersEnterNotTheMenuBeneath) {
    // The reward falls due, and the scene starts again (as it does after a match).
    Preferences::Instance().SetDeathMatchCount(1);
    // Dated to the fixture clock's present moment, so the reward is already due when the menu is
    // built again.
    Preferences::Instance().SetRewardDate(clock->LocalNow());
    // The new World is made before the old one is destroyed by the assignment. From here `menu`
    // points at a destroyed object until Find runs again below.
    world = std::make_unique<World>();
    MenuSceneBuilder::Build(*world);
    Frame();
    menu = MenuController::Find(*world);
    ASSERT_EQ(menu->Top(), menu->dailyReward.get());
    EXPECT_EQ(SelectedName(), "Menu/DailyReward/Panel/Collect");
    Press(UiNavigation::Down);
    Press(UiNavigation::Right);
    EXPECT_EQ(SelectedName(), "Menu/DailyReward/Panel/Collect") << "nothing beneath the pop-up takes the focus";
    // Only a rise from this value is checked, so the test does not depend on the size of the
    // reward.
    const int coins = Preferences::Instance().GetCoins();
    Press(UiNavigation::Submit);
    EXPECT_GT(Preferences::Instance().GetCoins(), coins);
    EXPECT_EQ(menu->Top(), menu->menuScreen.get());
    // If the same Enter also reached the button beneath, a second screen would be on the stack.
    EXPECT_EQ(menu->screenStack.size(), 1u) << "Enter collected; no screen of the main menu opened";
}

TEST_F(MenuSettingsTest, QualityAndTextSizeApplyAtOnceAndAreKeptForTheNextLaunch) {
    auto* settings = Get<SettingsScreen>("Safe/Settings");
    ASSERT_NE(settings, nullptr);
    menu->NavigateForward(settings);
    settings->SetQuality(GraphicsQuality::High);
    EXPECT_EQ(Services::Graphics().Quality(), GraphicsQuality::High);
    // The setting is a percentage while the text uses a factor, so 150 becomes 1.5.
    settings->SetTextScale(150);
    EXPECT_FLOAT_EQ(UIText::textScale, 1.5f);
    Frame();
    auto* title = Get<UIText>("Safe/Settings/Title");
    ASSERT_NE(title, nullptr);
    // Scaling changes only the size shown; fontSize keeps the size the title was built with, so
    // scales do not pile up on each other.
    EXPECT_GT(title->shownFontSize(), title->fontSize) << "the shown text grew at once";
    settings->SetTextScale(130);  // not a choice
    EXPECT_FLOAT_EQ(UIText::textScale, 1.5f);

    Relaunch();
    // With no override given, the start value comes from the stored preference, here 150. An
    // override is returned for this start without being written back.
    EXPECT_EQ(SettingsScreen::StartTextScale(std::nullopt), 150);
    EXPECT_EQ(SettingsScreen::StartTextScale(125), 125) << "--text-scale wins for the run";
    EXPECT_EQ(Preferences::Instance().GetTextScale(), 150) << "and is not kept";
    // The preference stores what it is given; the check against the allowed choices happens on
    // reading. So 130 is stored, yet the start value is 100.
    Preferences::Instance().SetTextScale(130);
    EXPECT_EQ(SettingsScreen::StartTextScale(std::nullopt), 100) << "a stored value that is no choice reads as 100";
}

TEST_F(MenuSettingsTest, RebindingThroughTheKeyPromptSwapsRefusesAndCancels) {
    auto* controls = Get<KeyBindingsScreen>("Safe/Controls");
    ASSERT_NE(controls, nullptr);
    menu->NavigateForward(controls);
    // Goes through one whole rebinding: Choose opens the prompt and turns capture on, the next key
    // is handed over, and the frame after it closes the prompt. It returns the message shown on
    // the controls screen, which tells a swap from a refusal. Slot 0 is an action's first key and
    // slot 1 its second.
    auto press = [&](Action action, int slot, const std::string& key) {
        controls->Choose(action, slot);
        EXPECT_EQ(menu->Top(), controls->prompt.get());
        EXPECT_TRUE(Input::KeyCaptureOn());
        // The prompt gets a frame of its own before the key arrives, as it would with a real key
        // press.
        Frame();
        Input::CaptureKey(key);  // what the platform does with the next key
        Frame();
        EXPECT_FALSE(Input::KeyCaptureOn());
        EXPECT_EQ(menu->Top(), controls) << "the prompt closed after " << key;
        return controls->message->text;
    };
    // W was Move up's first key, so the two actions trade: Attack takes W, and Move up gets
    // Attack's old Space in the same slot while its second key, Up, stays.
    EXPECT_EQ(press(Action::Attack, 0, "W"), "Swapped: Attack is now on W, Move up on Space");
    EXPECT_EQ(InputBindings::Instance().Keys(Action::MoveUp), (std::vector<std::string>{"Space", "Up"}));
    // Rows are indexed by the action's enum value, so the order of the rows has to follow the
    // order of the enum.
    EXPECT_EQ(controls->rows[static_cast<size_t>(Action::Attack)].keys[0]->text, "W");
    // A refused key closes the prompt as well, but the action keeps the key it had, here "1".
    EXPECT_EQ(press(Action::Ability1, 0, "F11"), "F11 switches fullscreen: choose another key");
    EXPECT_EQ(InputBindings::Instance().KeyAt(Action::Ability1, 0), "1");
    // Escape closes the prompt and changes nothing.
    const std::string before = InputBindings::Instance().ToJson();
    press(Action::Ability2, 1, "Escape");
    EXPECT_EQ(InputBindings::Instance().ToJson(), before);
    // Kept for the next launch; "Defaults" puts everything back.
    Relaunch();
    EXPECT_EQ(InputBindings::Instance().KeyAt(Action::Attack, 0), "W");
    controls->ResetToDefaults();
    // Both the bindings and the labels on the screen must go back, so the key and its shown text
    // are checked separately.
    EXPECT_EQ(InputBindings::Instance().Keys(Action::Attack), InputBindings::DefaultKeys(Action::Attack));
    EXPECT_EQ(controls->rows[static_cast<size_t>(Action::Attack)].keys[0]->text, "Space");
}

TEST_F(MenuSettingsTest, BackOnTheKeyPromptClosesItWithoutCapturingMore) {
    auto* controls = Get<KeyBindingsScreen>("Safe/Controls");
    menu->NavigateForward(controls);
    controls->Choose(Action::Attack, 0);
    Frame();
    EXPECT_EQ(SelectedName(), "Menu/KeyPrompt/Panel/Cancel") << "the prompt has the focus";
    // Back arrives as the cancel key and not through CaptureKey, so it must close the prompt even
    // though no key was captured.
    Input::PressCancelKey();  // the gamepad's B
    Frame();
    EXPECT_EQ(menu->Top(), controls);
    // Capture has to end together with the prompt; left on, it would take the next key press as
    // well.
    EXPECT_FALSE(Input::KeyCaptureOn());
}

TEST_F(MenuSettingsTest, TheStatListFoldsOutAndBackInAFifthOfASecond) {
    // The cast is unchecked and relies on the menu's first screen being a MenuScreen.
    auto* main = static_cast<MenuScreen*>(menu->menuScreen.get());
    auto* fold = Get<FoldAnimation>("Safe/Main/StatPanel");
    ASSERT_NE(fold, nullptr);
    EXPECT_FALSE(fold->gameObject().activeSelf());
    main->StatsPressed(fold);
    EXPECT_EQ(main->statListState, "StatListShow");
    EXPECT_TRUE(fold->gameObject().activeSelf()) << "it shows at once, folded";
    // Two frames are about 0.033 s, roughly a sixth of the fold's fifth of a second, so the list
    // must be neither shut nor fully open.
    Frame();
    Frame();
    const float early = fold->openness();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 1.0f);
    for (int i = 0; i < 12; ++i) Frame();  // 0.22 s in all
    EXPECT_FLOAT_EQ(fold->openness(), 1.0f);
    EXPECT_FLOAT_EQ(fold->transform().localScale().y, 1.0f);

    // The same call closes an open list; there is no separate one for hiding it.
    main->StatsPressed(fold);
    EXPECT_EQ(main->statListState, "StatListHide");
    Frame();
    Frame();
    // The object stays active until the fold has finished, since switching it off at once would
    // cut the movement short.
    EXPECT_TRUE(fold->gameObject().activeSelf()) << "still folding back";
    EXPECT_LT(fold->openness(), 1.0f);
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_FALSE(fold->gameObject().activeSelf()) << "folded away, it takes no presses";
}

TEST_F(MenuSettingsTest, EveryCharacterAndWeaponHasAnIconOfItsOwn) {
    // A set keeps one copy of equal paths, so two items sharing an icon would make the final count
    // too small.
    std::set<std::string> icons;
    for (const CharacterData& c : CharactersData::Catalogue().data) {
        const std::string icon = ItemScreenLayout::IconOf(CellItem::Type::Character, c.name);
        // The path must be the icon folder followed by the item's exact name; any other path is
        // taken to mean that the item has no icon of its own.
        EXPECT_EQ(icon, ItemScreenLayout::kItemIconFolder + c.name) << "no icon drawn for " << c.name;
        icons.insert(icon);
    }
    for (const WeaponData& w : WeaponsData::Catalogue().data) {
        const std::string icon = ItemScreenLayout::IconOf(CellItem::Type::Weapon, w.name);
        EXPECT_EQ(icon, ItemScreenLayout::kItemIconFolder + w.name) << "no icon drawn for " << w.name;
        icons.insert(icon);
    }
    // Characters and weapons are counted together, so adding an item to either catalogue changes
    // this number.
    EXPECT_EQ(icons.size(), 35u);
    // The carousel shows them.
    auto* cell = Get<CellItem>("Safe/Characters/Carousel/Content/Viking");
    ASSERT_NE(cell, nullptr);
    // The path is written out in full here, so this check also notices a change to the icon folder
    // itself, which the comparisons above would follow.
    EXPECT_EQ(cell->defaultSprite, "icons/items/Viking");
}

}  // namespace
}  // namespace vd
