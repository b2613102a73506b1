// The gallery scene on the headless tree: every element can be reached with the focus keys
// alone, its texts fit their boxes, and its widgets answer.

#include <gtest/gtest.h>

#include <set>

#include "UiFixture.h"
#include "core/Managers.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiSelectable.h"
#include "frontend/UiGallery.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/HarfBuzzTextShaper.h"
#include "progression/Language.h"

namespace vd::test {
namespace {

// Checks the gallery scene by driving the UI as a player would and reading back its selection,
// visibility and text fit. The constructor installs the text shaper before building the scene,
// then sets the screen and feeds empty input on both sides of one world frame, so a test starts
// with a settled tree. Feed hands events straight to the UI system without advancing the world.
struct Gallery {
    World world;
    explicit Gallery(bool realFonts = false) {
        Time::Reset();
        TextShaper::Install(realFonts ? std::make_shared<HarfBuzzTextShaper>(std::make_shared<FontLibrary>()) : nullptr);
        UiGallery::Build(world);
        ui().SetScreen({1920, 1080});
        Feed({});
        world.Frame(1.0f / 60.0f);
        Feed({});
    }
    UiSystem& ui() { return world.System<UiSystem>(); }
    void Feed(std::vector<UiInputEvent> events) {
        UiFrameInput in;
        in.events = std::move(events);
        ui().Feed(in);
    }
};

TEST(UiGallery, TheFocusKeysAloneReachEveryElement) {
    Gallery g;
    const auto all = g.ui().NavigableSelectables();
    ASSERT_GE(all.size(), 20u);
    std::set<UiSelectable*> reached;
    std::vector<UiSelectable*> todo;
    g.Feed({UiNavigationEvent{UiNavigation::Down}});  // nothing selected: the first one
    ASSERT_NE(g.ui().selected(), nullptr);
    todo.push_back(g.ui().selected());
    reached.insert(g.ui().selected());
    // Up, down, left and right from every element reached so far.
    while (!todo.empty()) {
        UiSelectable* from = todo.back();
        todo.pop_back();
        for (UiNavigation d : {UiNavigation::Up, UiNavigation::Down, UiNavigation::Left, UiNavigation::Right}) {
            // The previous direction may have moved the selection, so each of the four tries
            // starts again from the same element.
            g.ui().Select(from);
            // Selecting can scroll a list, so positions are laid out afresh before the key is
            // judged.
            g.ui().Layout();
            g.Feed({UiNavigationEvent{d}});
            UiSelectable* to = g.ui().selected();
            // Only a first visit is queued, so loops in the navigation still let the search end.
            if (to && reached.insert(to).second) todo.push_back(to);
        }
    }
    for (UiSelectable* s : all) {
        EXPECT_TRUE(reached.count(s)) << UiSystem::PathOf(s->gameObject()) << " cannot be reached";
    }
}

TEST(UiGallery, MovingTheFocusOntoAHiddenRowScrollsItIntoView) {
    Gallery g;
    GameObject* last = g.ui().FindByPath("UiGallery/Safe/Right/List/Content/Row11");
    ASSERT_NE(last, nullptr);
    const UiSystem::Element* e = g.ui().ElementOf(*last);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(g.ui().IsVisible(*e));
    g.ui().Select(last->GetComponent<UiSelectable>());
    // Looked up again so the checks read the rectangle and clip that hold after the scroll.
    e = g.ui().ElementOf(*last);
    EXPECT_TRUE(g.ui().IsVisible(*e));
    // A row cut off by the list's edge fails here; the 0.01 absorbs rounding.
    EXPECT_TRUE(e->clip.Intersect(e->screenRect).height() >= e->screenRect.height() - 0.01f);
}

TEST(UiGallery, EveryTextFitsItsBoxInEveryLanguage) {
    for (const char* code : {"EN", "RU", "TH", "JA", "KO", "CH-s"}) {
        Managers::ResetAll();
        // Set before the scene is built, so its texts are made in this language.
        Language::SetOverride(code);
        Gallery g(true);
        g.ui().BuildDrawLists();
        for (const UiSystem::Element& e : g.ui().elements()) {
            const auto* t = e.object->GetComponent<UIText>();
            if (!t || t->text.empty() || !g.ui().IsVisible(e)) continue;
            EXPECT_TRUE(t->fits()) << code << ": " << UiSystem::PathOf(*e.object) << " \"" << t->text << "\"";
        }
    }
    // The override and the shaper outlive the scene, so both are put back for later tests.
    Language::SetOverride("");
    Managers::ResetAll();
    TextShaper::Install(nullptr);
}

}  // namespace
}  // namespace vd::test
