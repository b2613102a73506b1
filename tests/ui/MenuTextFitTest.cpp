// Every text of every menu screen and pop-up fits its box at the largest text size, in all six
// languages, laid out with the real fonts as both apps do.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "core/Managers.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiSystem.h"
#include "frontend/menu/ItemScreen.h"
#include "frontend/menu/KeyBindingsScreen.h"
#include "frontend/menu/KeyCapturePrompt.h"
#include "frontend/menu/MenuController.h"
#include "frontend/menu/MenuSceneBuilder.h"
#include "frontend/menu/NotEnoughCoins.h"
#include "frontend/menu/Screen.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/HarfBuzzTextShaper.h"
#include "progression/ItemDisplayName.h"
#include "progression/Language.h"
#include "progression/Preferences.h"
#include "support/GameFixture.h"

namespace vd {
namespace {

// Walks the whole menu in each language at text scale 1.5 and reports every visible text that
// overflows its box. For each language the test builds a new world, opens the screens and pop-ups
// through the menu controller, and checks each one after a frame has run. Frame feeds empty input,
// steps the world and rebuilds the draw lists, and Overflowing then reads the laid-out elements,
// so a text changed by the test is measured only after the next Frame.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLargestText = 1.5f;

// These are catalogue names; the test passes them through ItemDisplayName before showing them.
std::vector<std::string> ItemNames(bool weapons) {
    std::vector<std::string> names;
    if (weapons) {
        for (const WeaponData& w : WeaponsData::Catalogue().data) names.push_back(w.name);
    } else {
        for (const CharacterData& c : CharactersData::Catalogue().data) names.push_back(c.name);
    }
    return names;
}

class MenuTextFitTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        SceneManager::ResetForTests();
        TextShaper::Install(std::make_shared<HarfBuzzTextShaper>(std::make_shared<FontLibrary>()));
        UIText::textScale = kLargestText;
    }
    void TearDown() override {
        // The world goes first, while the shaper and the base fixture its objects were built with
        // are still in place.
        world.reset();
        UIText::textScale = 1.0f;
        TextShaper::Install(nullptr);
        SceneManager::ResetForTests();
        GameFixture::TearDown();
    }
    void Frame() {
        UiFrameInput input;
        ui().Feed(input);
        world->Frame(kFrame);
        ui().BuildDrawLists();
    }
    UiSystem& ui() { return world->System<UiSystem>(); }
    // Takes a path below the menu's root and gives null if the root, the object or the component
    // is not there.
    template <typename T>
    T* Get(const std::string& path) {
        GameObject* root = world->Find(MenuSceneBuilder::kRoot);
        Transform* t = root ? root->transform().Find(path) : nullptr;
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    // The texts shown now that overflow their box even at the smallest size.
    std::vector<std::string> Overflowing() {
        std::vector<std::string> out;
        for (const UiSystem::Element& e : ui().elements()) {
            const auto* t = e.object->GetComponent<UIText>();
            if (!t || t->text.empty() || !ui().IsVisible(e) || t->fits()) continue;
            // The text's size is reported beside its box's, so a failure shows in which direction
            // it overflows and by how much.
            const glm::vec2 size = t->shaped()->size;
            out.push_back(UiSystem::PathOf(*e.object) + " \"" + t->text + "\" " + std::to_string(size.x) + "x" +
                          std::to_string(size.y) + " px in " + std::to_string(e.screenRect.width()) + "x" +
                          std::to_string(e.screenRect.height()));
        }
        return out;
    }
    // Held by pointer because each language builds its own world and drops it before the next one.
    std::unique_ptr<World> world;
};

TEST_F(MenuTextFitTest, EveryScreenFitsItsTextsAtTheLargestSizeInEveryLanguage) {
    for (const char* code : {"EN", "RU", "TH", "JA", "KO", "CH-s"}) {
        Managers::ResetAll();
        Language::SetOverride(code);
        Preferences::Instance().SetDeathMatchCount(1);
        Preferences::Instance().SetRewardDate(clock->LocalNow());  // the daily reward pop-up opens
        world = std::make_unique<World>();
        // Language and preferences must be set by now, since the first check expects the daily
        // reward pop-up to be open already.
        MenuSceneBuilder::Build(*world);
        Frame();
        MenuController* menu = MenuController::Find(*world);
        ASSERT_NE(menu, nullptr);
        // Failures are added without stopping, so one run lists the overflows of all screens and
        // languages.
        auto check = [&](const std::string& what) {
            Frame();
            for (const std::string& t : Overflowing()) ADD_FAILURE() << code << ", " << what << ": " << t;
        };
        check("daily reward");
        // The first step back closes the pop-up, the second, from the main menu, asks about
        // leaving, and ExitPressed(false) declines. The loop below thus starts from the main menu.
        menu->NavigateBack();
        check("main menu");
        menu->NavigateBack();
        check("leave confirmation");
        menu->ExitPressed(false);
        for (const char* name : {"Mode", "Quests", "Characters", "Weapons", "Leagues", "Settings", "Controls"}) {
            auto* screen = Get<Screen>(std::string("Safe/") + name);
            ASSERT_NE(screen, nullptr) << name;
            // Paired with the NavigateBack that ends the loop body, so the next screen is again
            // opened from the main menu.
            menu->NavigateForward(screen);
            check(name);
            if (std::string(name) == "Characters" || std::string(name) == "Weapons") {
                // the selected item's name over the panels: every item's, the longest included
                auto* items = Get<ItemScreen>(std::string("Safe/") + name);
                ASSERT_NE(items, nullptr);
                const std::string before = items->itemName->text;
                for (const std::string& item : ItemNames(std::string(name) == "Weapons")) {
                    // Writing the label directly tries every name without having to select each
                    // item; the original text is put back after the loop.
                    items->itemName->text = ItemDisplayName::Of(item);
                    check(std::string(name) + ", " + item);
                }
                items->itemName->text = before;
            }
            if (std::string(name) == "Characters") {
                Get<NotEnoughCoins>("NotEnoughCoins")->Show();
                check("not enough coins");
                Get<NotEnoughCoins>("NotEnoughCoins")->Close();
            }
            if (std::string(name) == "Controls") {
                Get<KeyBindingsScreen>("Safe/Controls")->Choose(InputBindings::Action::Ability3, 1);
                check("key prompt");
                // Closes only the key prompt; the Controls screen stays open for the message
                // check.
                menu->NavigateBack();
                // The longest message the line under the rows can show.
                Get<KeyBindingsScreen>("Safe/Controls")->Bind(InputBindings::Action::Attack, 1, "3");
                check("key bindings message");
            }
            menu->NavigateBack();
        }
        // Destroys the world before the next round resets the managers; menu and the screen
        // pointers die with it.
        world.reset();
    }
    Language::SetOverride("");
}

}  // namespace
}  // namespace vd
