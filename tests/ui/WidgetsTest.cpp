// The game's small widgets on the headless tree: the carousel, tab headers, page scaling, the
// safe area, the showcase rotation, the image switcher, the sprite holder and the details panel.

#include <gtest/gtest.h>

#include <limits>

#include "UiFixture.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiWrappingList.h"
#include "frontend/widgets/CharacterRotation.h"
#include "frontend/widgets/DetailsController.h"
#include "frontend/widgets/ImageSwitcher.h"
#include "frontend/widgets/InfiniteScrollSnap.h"
#include "frontend/widgets/SafeAreaController.h"
#include "frontend/widgets/ScrollScale.h"
#include "frontend/widgets/ScrollTabs.h"
#include "frontend/widgets/SpritesHolder.h"

namespace vd::test {
namespace {

// A full-screen carousel of five pages on a 1080-pixel-wide window.
struct Carousel {
    // Five pages give four gaps between them, so one page is 1 / (5 - 1) = 0.25 of the normalized
    // scroll range; the 0.25 factors in the tests rest on this count.
    static constexpr int kPages = 5;
    UiFixture f;
    InfiniteScrollSnap* snap = nullptr;
    UiScrollView* scroll = nullptr;
    GameObject* pages[kPages] = {};
    // Pages in the order OnCompleteEvent hands them over. These are wrapped indices 0 to 4, unlike
    // currentPage, which keeps counting past both ends.
    std::vector<int> reported;

    Carousel() {
        // Must match the SetScreen below: Feed passes f.screen with every batch of events, so the
        // fixture's default would hand over a 1920-pixel-wide window again at the first pointer
        // event.
        f.screen = {1080, 608};
        f.ui().SetScreen(f.screen);
        GameObject* view = f.AddImage("Carousel", nullptr, {0, 0}, {0, 0}, {0, 0});
        view->GetComponent<RectTransform>()->Stretch();
        view->AddComponent<UiMask>();
        scroll = view->AddComponent<UiScrollView>();
        scroll->vertical = false;
        scroll->inertia = false;
        GameObject* content = f.Add("Content", view, {0, 0}, {0, 0}, {0, 0});
        scroll->content = content->GetComponent<RectTransform>();
        for (int i = 0; i < kPages; ++i) {
            pages[i] = f.AddImage("Page" + std::to_string(i), content, {0, 0}, {0, 0}, {0, 0});
            pages[i]->AddComponent<UiButton>();
        }
        view->AddComponent<UiWrappingList>();
        snap = view->AddComponent<InfiniteScrollSnap>();
        // The callback keeps this pointer, so a Carousel has to stay where it was built; the tests
        // hold it as a local and never copy or move it.
        snap->OnCompleteEvent.Add([this](int p) { reported.push_back(p); });
        f.ui().Layout();
        snap->InitScroll(0);
        // Drops anything reported during setup, so that a test sees only the pages its own moves
        // lead to.
        reported.clear();
    }
    // Drags from the middle by `dx` pixels in `steps` moves, one frame apart.
    void Swipe(float dx, int steps) {
        const glm::vec2 start{540, 300};
        f.Down(start);
        // A frame runs after each move, so steps also sets how long the drag lasts: 3 steps are
        // 0.05 s, 20 steps about 0.33 s. The last move already reaches start + dx, and the release
        // at the same point adds no distance.
        for (int i = 1; i <= steps; ++i) {
            f.MoveTo(start + glm::vec2(dx * static_cast<float>(i) / static_cast<float>(steps), 0));
            f.Frame();
        }
        f.Up(start + glm::vec2(dx, 0));
    }
    // Two seconds of frames, which has to be longer than any snap under test.
    void Settle() { f.Frames(120); }
    float PageLeft(int i) {
        // Lays out first, because screenRect would otherwise still hold the place from before the
        // last scroll change.
        f.ui().Layout();
        return pages[i]->GetComponent<RectTransform>()->screenRect().min.x;
    }
};

TEST(InfiniteScrollSnap, AQuickSwipeMovesOnePageAndReportsIt) {
    Carousel c;
    EXPECT_FLOAT_EQ(c.snap->step, 0.25f);
    c.Swipe(-100, 3);  // 100 pixels in three frames (0.05 s)
    c.Settle();
    EXPECT_EQ(c.snap->currentPage, 1);
    ASSERT_FALSE(c.reported.empty());
    EXPECT_EQ(c.reported.back(), 1);
    EXPECT_NEAR(c.scroll->horizontalNormalizedPosition(), 0.25f, 0.01f);
    EXPECT_FALSE(c.snap->isScrolling);
}

TEST(InfiniteScrollSnap, SlowOrLongDragsSnapToTheNearestPage) {
    struct Case {
        const char* what;
        float dx;
        int steps;
        int page;
    };
    // Half a page is 540 pixels and 0.4 of the screen is 432. The 500-pixel drag lies between the
    // two on purpose: too long to count as a quick swipe, too short to reach the next page, so it
    // falls back to page 0. Taken as a swipe it would end on page 1.
    const Case cases[] = {
        {"slow, past half a page", -700, 20, 1},
        {"slow, short of half a page", -400, 20, 0},
        {"quick but longer than 0.4 of the screen", -500, 3, 0},
        {"shorter than the quick-swipe minimum", -40, 3, 0},
        {"slow to the right, past half a page", 700, 20, -1},
    };
    for (const Case& k : cases) {
        Carousel c;
        c.Swipe(k.dx, k.steps);
        c.Settle();
        EXPECT_EQ(c.snap->currentPage, k.page) << k.what;
        // The position is not clamped to 0..1: page -1 rests at -0.25.
        EXPECT_NEAR(c.scroll->horizontalNormalizedPosition(), 0.25f * static_cast<float>(k.page), 0.01f) << k.what;
        EXPECT_EQ(c.snap->accumulatedSwipe, 0.0f) << k.what;
    }
}

TEST(InfiniteScrollSnap, PagesWrapAtBothEnds) {
    Carousel c;
    // Pairs of running page and wrapped page. Negative pages need care, since -6 % 5 is -1 in C++;
    // one more 5 brings it to the expected 4.
    const int cases[][2] = {{-1, 4}, {-5, 0}, {-6, 4}, {5, 0}, {7, 2}, {3, 3}};
    for (const auto& k : cases) EXPECT_EQ(c.snap->GetRelativePage(k[0]), k[1]) << k[0];

    c.snap->MoveLeft();  // from the first page to the left: the last one
    c.Settle();
    // The running page goes below zero while the event reports the wrapped one, so -1 and 4 name
    // the same page.
    EXPECT_EQ(c.snap->currentPage, -1);
    EXPECT_EQ(c.reported.back(), 4);
    // The scroll range is four pages, 4 * 1080 = 4320 pixels, so stopping 0.002 short leaves the
    // page up to 8.64 pixels off; hence the tolerance of 10.
    EXPECT_NEAR(c.PageLeft(4), 0.0f, 10.0f);  // the last page stands in the view (a snap stops 0.002 short)
    // Six moves lead from page -1 to page 5. Each one has to settle before the next, or the next
    // would be dropped.
    for (int i = 0; i < 6; ++i) {
        c.snap->MoveRight();
        c.Settle();
    }
    EXPECT_EQ(c.snap->currentPage, 5);
    EXPECT_EQ(c.reported.back(), 0);  // past the last page: the first one again
    EXPECT_NEAR(c.PageLeft(0), 0.0f, 10.0f);
    // A move asked for while a snap runs is ignored.
    c.snap->MoveRight();
    c.snap->MoveRight();
    c.Settle();
    // One step on from 5; had the second call counted, this would be 7.
    EXPECT_EQ(c.snap->currentPage, 6);
}

TEST(InfiniteScrollSnap, StartsOnAPageAndMovesWithTheFocusKeys) {
    Carousel c;
    // Replaces the start on page 0 made by the constructor; page 2 stands at 2 * 0.25 = 0.5.
    c.snap->InitScroll(2);
    EXPECT_EQ(c.snap->currentPage, 2);
    EXPECT_NEAR(c.scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);
    // The focus has to be on the page in view before the key arrives, as the navigation starts
    // from the selected button.
    c.pages[2]->GetComponent<UiButton>()->Select();
    c.f.Nav(UiNavigation::Right);
    c.Settle();
    EXPECT_EQ(c.reported.back(), 3);
    EXPECT_EQ(c.f.ui().selected(), c.pages[3]->GetComponent<UiButton>());  // the focus follows to the page in view
}

TEST(ScrollTabs, TheTabWhoseRangeHoldsTheScrollIsGold) {
    UiFixture f;
    GameObject* view = f.Add("View", nullptr, {0, 0}, {0, 0}, {800, 400});
    auto* scroll = view->AddComponent<UiScrollView>();
    GameObject* content = f.Add("Content", view, {0, 1}, {0, 0}, {4000, 400});
    scroll->content = content->GetComponent<RectTransform>();
    GameObject* header = f.Add("Tabs", nullptr, {0.5f, 1}, {0, 0}, {800, 100});
    auto* tabs = header->AddComponent<ScrollTabs>();
    tabs->scrollView = scroll;
    UIText* texts[4];
    for (int i = 0; i < 4; ++i) {
        GameObject* tab = f.Add("Tab" + std::to_string(i), header, {0, 0}, {0, 0}, {100, 100});
        texts[i] = tab->AddComponent<UIText>();
    }
    // The last two ranges keep the default max; the fourth header's range holds everything.
    tabs->ranges = {Range{-1, 500}, Range{500, 1000}, Range{1000}, Range{-1}};
    const glm::vec4 gold{237 / 255.0f, 187 / 255.0f, 25 / 255.0f, 1};
    struct Case {
        float x;
        int lit;  // -1: none
    };
    // The size of the offset is what counts, not its sign: -700 falls in 500..1000, and 2500
    // lights the third tab just as -3000 does. 1000 is the edge of two ranges and inside neither.
    // The fourth tab is expected to stay white throughout, although its range holds all these
    // values.
    const Case cases[] = {{0, 0}, {-700, 1}, {-1000, -1} /* strictly inside only */, {-3000, 2}, {2500, 2}};
    for (const Case& k : cases) {
        content->GetComponent<RectTransform>()->anchoredPosition.x = k.x;
        f.Frame();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(texts[i]->color, i == k.lit ? gold : glm::vec4(1)) << k.x << " tab " << i;
    }
    // Takes a distance to scroll, not a tab index: 1200 ends with the content at x = -1200. The
    // glide starts from 2500, where the last case left the content.
    tabs->SwitchTab(1200);
    tabs->SwitchTab(0);  // ignored while the first glide runs
    f.Frames(120);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.x, -1200, 1.0f);
    EXPECT_FALSE(tabs->isScrolling);
}

TEST(ScrollScale, PagesStartAtHalfSize) {
    UiFixture f;
    GameObject* view = f.Add("List", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 400});
    auto* scroll = view->AddComponent<UiScrollView>();
    GameObject* content = f.Add("Content", view, {0, 1}, {0, 0}, {1600, 400});
    scroll->content = content->GetComponent<RectTransform>();
    GameObject* a = f.Add("A", content, {0, 0}, {0, 0}, {10, 10});
    GameObject* b = f.Add("B", content, {0, 0}, {0, 0}, {10, 10});
    view->AddComponent<ScrollScale>();
    f.Frame();
    // Both pages are compared exactly, so the half size must be set outright by the first frame
    // and not eased towards.
    EXPECT_EQ(a->transform().localScale(), glm::vec3(0.5f));
    EXPECT_EQ(b->transform().localScale(), glm::vec3(0.5f));
}

TEST(SafeAreaController, FitsThePanelAndTheBars) {
    UiFixture f;
    GameObject* panel = f.Add("Panel", nullptr, {0, 0}, {0, 0}, {0, 0});
    panel->GetComponent<RectTransform>()->Stretch();
    GameObject* top = f.Add("Top", nullptr, {0, 0}, {0, 0}, {0, 0});
    GameObject* bottom = f.Add("Bottom", nullptr, {0, 0}, {0, 0}, {0, 0});
    auto* safe = panel->AddComponent<SafeAreaController>();
    safe->top = top->GetComponent<RectTransform>();
    safe->botom = bottom->GetComponent<RectTransform>();
    f.Frame();  // no cut-outs
    auto* p = panel->GetComponent<RectTransform>();
    EXPECT_EQ(p->anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(p->anchorMax, glm::vec2(1, 1));
    // Anchors count y upwards from the bottom, so a top bar starting at y = 1 has no height, and
    // neither has a bottom bar ending at y = 0.
    EXPECT_EQ(top->GetComponent<RectTransform>()->anchorMin, glm::vec2(0, 1));  // zero height
    EXPECT_EQ(bottom->GetComponent<RectTransform>()->anchorMax, glm::vec2(1, 0));
    // A phone on its side: a notch of 120 pixels on the left, a home bar of 60 at the bottom.
    f.ui().SetScreen({2400, 1080}, {{120, 0}, {2400, 1020}});
    f.Frame();
    // The safe rectangle is in window pixels with y down, the anchors are fractions with y up.
    // Left is 120 / 2400 = 0.05, the lower edge (1080 - 1020) / 1080, and the upper edge stays at
    // 1 because the rectangle starts at y = 0.
    EXPECT_FLOAT_EQ(p->anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(p->anchorMin.y, 60.0f / 1080.0f);
    EXPECT_FLOAT_EQ(p->anchorMax.y, 1.0f);
    EXPECT_FLOAT_EQ(bottom->GetComponent<RectTransform>()->anchorMax.y, 60.0f / 1080.0f);
}

TEST(CharacterRotation, DraggingRightTurnsTheModelTheOtherWay) {
    UiFixture f;
    GameObject* model = f.world.Create("Model");
    GameObject* area = f.AddImage("Showcase", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 800});
    area->AddComponent<CharacterRotation>()->target = model;
    f.Down({960, 540});
    f.MoveTo({1000, 540});  // past the drag threshold: the drag starts here
    // Only the travel after the drag has begun turns the model: 1000 to 1090 is 90 pixels for 90
    // degrees, one degree per pixel. The first 40 pixels are used up by the threshold.
    f.MoveTo({1045, 540});
    f.MoveTo({1090, 540});
    f.Up({1090, 540});
    const glm::quat expected = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared; 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(model->transform().localRotation(), expected)), 1.0f, 1e-5f);
}

TEST(ImageSwitcher, CyclesFromTheFirstFrame) {
    UiFixture f;
    GameObject* go = f.AddImage("Spinner", nullptr, {0.5f, 0.5f}, {0, 0}, {50, 50});
    auto* sw = go->AddComponent<ImageSwitcher>();
    sw->sprites = {"a", "b", "c"};
    sw->animationTime = 0.5f;
    auto* image = go->GetComponent<UiImage>();
    std::string seen;
    for (int frame = 0; frame < 100; ++frame) {
        f.Frame();
        // Adds a letter only when the sprite changes, which works because the names are single,
        // distinct letters.
        if (seen.empty() || seen.back() != image->sprite[0]) seen += image->sprite;
    }
    EXPECT_EQ(seen, "abca");  // 100 frames reach 1.65 s: a new sprite at 0, 0.5, 1 and 1.5 s
}

TEST(SpritesHolder, ShowsTheSpriteWithTheName) {
    UiFixture f;
    GameObject* go = f.AddImage("Picture", nullptr, {0.5f, 0.5f}, {0, 0}, {50, 50});
    auto* holder = go->AddComponent<SpritesHolder>();
    holder->sprites = {"weapons/Sword", "weapons/Axe"};
    // The name is matched without its folder: "Axe" finds "weapons/Axe".
    holder->ApplySprite("Axe");
    EXPECT_EQ(go->GetComponent<UiImage>()->sprite, "weapons/Axe");
    holder->ApplySprite("Bow");  // none matches: kept
    EXPECT_EQ(go->GetComponent<UiImage>()->sprite, "weapons/Axe");
}

TEST(DetailsController, ShowsDetailsWhileThePointerIsOver) {
    UiFixture f;
    GameObject* item = f.AddImage("Item", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});
    GameObject* details = f.AddImage("Details", nullptr, {0, 0}, {0, 0}, {300, 100});
    // Hidden to begin with, so the first check can pass only if the pointer entering the item
    // showed it.
    details->SetActive(false);
    item->AddComponent<DetailsController>()->details = details;
    f.MoveTo({960, 540});
    EXPECT_TRUE(details->activeSelf());
    // Window y runs down, so this point is near the top left, clear of the item (910..1010 by
    // 490..590) and of the details panel in the bottom left corner.
    f.MoveTo({100, 100});
    EXPECT_FALSE(details->activeSelf());
}

}  // namespace
}  // namespace vd::test
