// Rectangles from anchors, offsets, pivots and scales; canvas scaling; layout groups.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UiLayoutGroup.h"
#include "engine/ui/UiMask.h"

namespace vd::test {
namespace {

// Checks layout and drawing against rectangles worked out by hand. Each test builds a small tree
// on a fresh fixture, runs Layout or BuildDrawLists, and only then reads the results, because
// changes to the tree show up after such a pass. Screen rectangles are in pixels with y growing
// downwards from the top left, while anchors and anchored positions have y growing upwards, so
// anchor {0, 1} is the top left and a negative y offset moves down.
void ExpectRect(const UiPixelRect& r, float x0, float y0, float x1, float y1) {
    EXPECT_NEAR(r.min.x, x0, 1e-3f);
    EXPECT_NEAR(r.min.y, y0, 1e-3f);
    EXPECT_NEAR(r.max.x, x1, 1e-3f);
    EXPECT_NEAR(r.max.y, y1, 1e-3f);
}

TEST(UiLayout, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    UiFixture f;
    // A 200×100 box anchored top-right, pivot top-right, 20 in from each edge.
    GameObject* box = f.Add("Box", nullptr, {1, 1}, {-20, -20}, {200, 100});
    // A child stretched inside it with a 10-unit inset.
    GameObject* inner = f.Add("Inner", box, {0, 0}, {0, 0}, {0, 0});
    inner->GetComponent<RectTransform>()->Stretch(10);
    f.ui().Layout();
    // On the 1920-pixel-wide screen the right edge is 1920 - 20 = 1900 and the left one 1900 - 200
    // = 1700; the y offset of -20 puts the top at 20.
    ExpectRect(box->GetComponent<RectTransform>()->screenRect(), 1700, 20, 1900, 120);
    ExpectRect(inner->GetComponent<RectTransform>()->screenRect(), 1710, 30, 1890, 110);
}

TEST(UiLayout, ScreenCanvasScalesByTheSmallerFactor) {
    struct Case {
        glm::ivec2 screen;
        float scale;
        float canvasWidth;  // canvas units across the window
    };
    // The scale is the smaller of width / 1920 and height / 1080. For 1024x768 these are 0.533 and
    // 0.711, so the width wins and the canvas stays 1920 units wide; for 2340x1080 they are 1.219
    // and 1, so the canvas widens to 2340.
    const Case cases[] = {
        {{1920, 1080}, 1.0f, 1920.0f},
        {{960, 540}, 0.5f, 1920.0f},
        {{2340, 1080}, 1.0f, 2340.0f},  // a 19.5:9 phone: wider canvas, same height
        {{1024, 768}, 1024.0f / 1920.0f, 1920.0f},  // 4:3: the width decides
    };
    for (const Case& c : cases) {
        UiFixture f;
        f.ui().SetScreen(c.screen);
        GameObject* right = f.Add("Right", nullptr, {1, 0.5f}, {0, 0}, {100, 100});
        f.ui().Layout();
        EXPECT_NEAR(f.canvas->scaleFactor(), c.scale, 1e-5f) << c.screen.x;
        const UiPixelRect r = right->GetComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(r.max.x, static_cast<float>(c.screen.x), 1e-2f) << c.screen.x;  // stays at the edge
        EXPECT_NEAR(r.width(), 100.0f * c.scale, 1e-2f) << c.screen.x;
        EXPECT_NEAR(f.root->GetComponent<RectTransform>()->localRect().width(), c.canvasWidth, 1e-2f);
    }
}

TEST(UiLayout, ScaleShrinksTowardsThePivot) {
    UiFixture f;
    GameObject* page = f.Add("Page", nullptr, {0, 1}, {0, 0}, {400, 200});
    page->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    page->GetComponent<RectTransform>()->anchoredPosition = {200, -100};
    page->transform().SetLocalScale(glm::vec3(0.5f));
    f.ui().Layout();
    // The pivot sits at pixel (200, 100). Half scale turns 400x200 into 200x100 around it, giving
    // 100 to 300 across and 50 to 150 down.
    ExpectRect(page->GetComponent<RectTransform>()->screenRect(), 100, 50, 300, 150);
    EXPECT_FLOAT_EQ(page->GetComponent<RectTransform>()->pixelScale().x, 0.5f);
}

TEST(UiLayout, InactiveObjectsAreNotLaidOutAndMasksClipChildren) {
    UiFixture f;
    GameObject* view = f.AddImage("View", nullptr, {0, 1}, {100, -100}, {200, 200});
    view->GetComponent<RectTransform>()->pivot = {0, 1};
    view->AddComponent<UiMask>();
    GameObject* item = f.AddImage("Item", view, {0, 1}, {150, 0}, {100, 100});
    item->GetComponent<RectTransform>()->pivot = {0, 1};
    GameObject* hidden = f.AddImage("Hidden", nullptr, {0.5f, 0.5f}, {0, 0}, {10, 10});
    hidden->SetActive(false);
    f.ui().Layout();
    EXPECT_EQ(f.ui().ElementOf(*hidden), nullptr);
    const auto* e = f.ui().ElementOf(*item);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->clipped);
    // The clip is the mask's whole rectangle, not its overlap with the item, which spans 250 to
    // 350 across.
    ExpectRect(e->clip, 100, 100, 300, 300);
    // The part outside the viewport takes no pointer.
    EXPECT_EQ(f.ui().Raycast({280, 150}), item);
    // This point is inside the item's own rectangle but past the mask's right edge at 300.
    EXPECT_EQ(f.ui().Raycast({320, 150}), nullptr);
}

TEST(UiLayout, GroupsPlaceChildrenAndFitTheirContent) {
    UiFixture f;
    GameObject* list = f.Add("List", nullptr, {0, 1}, {0, 0}, {300, 0});
    list->GetComponent<RectTransform>()->pivot = {0, 1};
    auto* group = list->AddComponent<UiLayoutGroup>();
    group->kind = UiLayoutGroup::Kind::Vertical;
    group->padding = {10, 10, 20, 20};
    group->spacing = 5;
    // The group sets the rows' width to the list's 300 less 10 of padding on each side, so their
    // own 50 is replaced; their height of 40 stays.
    group->controlChildSize = true;
    group->fitContent = true;
    GameObject* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = f.Add("Row" + std::to_string(i), list, {0.5f, 0.5f}, {0, 0}, {50, 40});
    rows[1]->SetActive(false);  // skipped, leaves no gap
    f.ui().Layout();
    // The layout pass writes the fitted height back to the list: top padding, two active rows with
    // one gap between them, and bottom padding, 125 in all.
    EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->sizeDelta.y, 20 + 40 + 5 + 40 + 20);
    ExpectRect(rows[0]->GetComponent<RectTransform>()->screenRect(), 10, 20, 290, 60);
    // The last row starts one gap below the first, at 60 + 5, as if the inactive one did not
    // exist.
    ExpectRect(rows[2]->GetComponent<RectTransform>()->screenRect(), 10, 65, 290, 105);

    GameObject* grid = f.Add("Grid", nullptr, {0, 1}, {0, -200}, {250, 300});
    grid->GetComponent<RectTransform>()->pivot = {0, 1};
    auto* g = grid->AddComponent<UiLayoutGroup>();
    g->kind = UiLayoutGroup::Kind::Grid;
    g->cellSize = {100, 50};
    g->spacing = 10;
    g->lineSpacing = 4;
    GameObject* cells[3];
    for (int i = 0; i < 3; ++i) cells[i] = f.Add("Cell" + std::to_string(i), grid, {0.5f, 0.5f}, {0, 0}, {1, 1});
    f.ui().Layout();
    // Two columns fit 250 units; the third cell starts the second row.
    ExpectRect(cells[1]->GetComponent<RectTransform>()->screenRect(), 110, 200, 210, 250);
    // Two columns take 100 + 10 + 100 = 210 units and a third would need 320. The new row starts
    // at 200 + 50 + 4 = 254, so lineSpacing separates rows and spacing separates columns.
    ExpectRect(cells[2]->GetComponent<RectTransform>()->screenRect(), 0, 254, 100, 304);
}

TEST(UiDraw, ImagesFillAndCanvasesDrawInSortOrder) {
    UiFixture f;
    GameObject* bar = f.AddImage("Bar", nullptr, {0, 1}, {0, 0}, {200, 20});
    bar->GetComponent<RectTransform>()->pivot = {0, 1};
    auto* image = bar->GetComponent<UiImage>();
    image->fillMethod = UiFillMethod::Horizontal;
    image->fillAmount = 0.25f;
    image->color = {1, 0, 0, 1};
    GameObject* sweep = f.AddImage("Sweep", nullptr, {0.5f, 0.5f}, {0, 0}, {50, 50});
    sweep->GetComponent<UiImage>()->fillMethod = UiFillMethod::Radial360;
    sweep->GetComponent<UiImage>()->fillAmount = 0.5f;
    GameObject* overlay = f.world.Create("Overlay");
    overlay->AddComponent<RectTransform>();
    // Created last but with a lower order than the fixture's canvas, so it must come first in the
    // draw order.
    overlay->AddComponent<Canvas>()->sortOrder = -1;
    f.ui().BuildDrawLists();
    const auto order = f.ui().CanvasesInDrawOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], overlay->GetComponent<Canvas>());
    const UiDrawList& list = f.canvas->drawList();
    ASSERT_EQ(list.quads.size(), 2u);
    // A quarter of 200 is 50 pixels. The texture range is cut by the same share, so the image is
    // cropped rather than squeezed.
    ExpectRect(list.quads[0].rect, 0, 0, 50, 20);
    EXPECT_FLOAT_EQ(list.quads[0].uvMax.x, 0.25f);
    EXPECT_EQ(list.quads[0].fill.method, UiFillMethod::None);  // already applied
    EXPECT_EQ(list.quads[1].fill.method, UiFillMethod::Radial360);  // left to the renderer
    EXPECT_FLOAT_EQ(list.quads[1].fill.amount, 0.5f);
    image->fillAmount = 0.0f;
    f.ui().BuildDrawLists();
    // The one quad left is the sweep's.
    EXPECT_EQ(f.canvas->drawList().quads.size(), 1u);  // an empty bar draws nothing
}

}  // namespace
}  // namespace vd::test
