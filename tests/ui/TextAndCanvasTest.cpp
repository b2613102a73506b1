// Text boxes (alignment, wrapping, best fit, shaping only on change), the world-space canvas,
// the wheel, and the script player's timing.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/Camera.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiScript.h"
#include "engine/ui/UiScrollView.h"

namespace vd::test {
namespace {

// The built-in shaper: every Latin letter is half an em wide, lines 1.2 em apart.
UIText* AddText(UiFixture& f, const std::string& text, glm::vec2 size) {
    GameObject* go = f.Add("Text", nullptr, {0, 1}, {0, 0}, size);
    go->GetComponent<RectTransform>()->pivot = {0, 1};
    auto* t = go->AddComponent<UIText>();
    t->text = text;
    t->fontSize = 40;
    return t;
}

TEST(UiText, AlignsWrapsAndShrinksToFit) {
    UiFixture f;
    UIText* t = AddText(f, "abcd", {400, 100});  // 80 wide, 48 tall at 40
    t->hAlign = UIText::HAlign::Right;
    t->vAlign = UIText::VAlign::Bottom;
    f.ui().BuildDrawLists();
    const UiDrawList& list = f.canvas->drawList();
    ASSERT_EQ(list.runs.size(), 1u);
    EXPECT_FLOAT_EQ(list.glyphs[0].position.x, 400.0f - 80.0f);
    EXPECT_FLOAT_EQ(t->textOrigin().y, 100.0f - 48.0f);
    EXPECT_TRUE(t->fits());

    struct Case {
        const char* text;
        bool wrap;
        bool bestFit;
        float shown;  // font size drawn
        bool fits;
        size_t lines;
    };
    const Case cases[] = {
        {"aaaa bbbb cccc", false, false, 40, false, 1},  // 280 wide in a 200 box: overflows
        {"aaaa bbbb cccc", true, false, 40, true, 2},    // wraps into two lines of 80 + 80
        {"aaaaaaaaaaaaaaaa", false, true, 28, false, 1},  // best fit stops at the minimum (224 at 28)
        {"aaaaaaaaaa", false, true, 40, true, 1},        // 200 wide: fits as it is
        {"aaaaaaaaaaa", false, true, 36, true, 1},       // 220 at 40; 198 at 36
    };
    for (const Case& c : cases) {
        UiFixture g;
        UIText* u = AddText(g, c.text, {200, 100});
        u->wrap = c.wrap;
        u->bestFit = c.bestFit;
        u->minFontSize = 28;
        g.ui().BuildDrawLists();
        EXPECT_FLOAT_EQ(u->shownFontSize(), c.shown) << c.text;
        EXPECT_EQ(u->fits(), c.fits) << c.text << " at " << u->shownFontSize();
        ASSERT_NE(u->shaped(), nullptr);
        EXPECT_EQ(u->shaped()->lines.size(), c.lines) << c.text;
    }
}

TEST(UiText, IsShapedOnlyWhenItChanges) {
    UiFixture f;
    UIText* t = AddText(f, "Kills 3", {400, 100});
    f.ui().BuildDrawLists();
    const auto once = t->shapeCount();
    for (int i = 0; i < 10; ++i) f.ui().BuildDrawLists();
    EXPECT_EQ(t->shapeCount(), once);
    t->text = "Kills 4";
    f.ui().BuildDrawLists();
    EXPECT_EQ(t->shapeCount(), once + 1);
    t->color = {1, 0, 0, 1};  // a colour is not a reason to shape again
    f.ui().BuildDrawLists();
    EXPECT_EQ(t->shapeCount(), once + 1);
    f.ui().SetScreen({960, 540});  // a new scale is
    f.ui().BuildDrawLists();
    EXPECT_EQ(t->shapeCount(), once + 2);
}

TEST(UiCanvas, AWorldCanvasSitsOnItsPointAndHidesBehindTheCamera) {
    UiFixture f;
    GameObject* cam = f.world.Create("Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->AddComponent<Camera>();
    GameObject* target = f.world.Create("Fighter");
    target->transform().SetLocalPosition({0, 0, 10});
    GameObject* plate = f.world.Create("Plate");
    auto* rt = plate->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 50};
    rt->pivot = {0.5f, 0.0f};  // its bottom edge on the point
    auto* c = plate->AddComponent<Canvas>();
    c->renderMode = Canvas::RenderMode::WorldSpace;
    c->follow = target;
    c->followOffset = {0, 0, 0};
    c->referenceDistance = 5;
    f.ui().Layout();
    EXPECT_TRUE(c->visible());
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);  // twice as far as the reference: half size
    const UiPixelRect r = rt->screenRect();
    EXPECT_NEAR((r.min.x + r.max.x) / 2, 960.0f, 1e-2f);
    EXPECT_NEAR(r.max.y, 540.0f, 1e-2f);
    EXPECT_NEAR(r.width(), 100.0f, 1e-2f);
    target->transform().SetLocalPosition({0, 0, -3});
    f.ui().Layout();
    EXPECT_FALSE(c->visible());
    EXPECT_EQ(f.ui().ElementOf(*plate), nullptr);
}

// A plate keeps clear of a band along the window's top (the HUD's top bar) and of the screen
// elements it is given (a pause button in the corner, a kill feed row below it, on a canvas that
// draws over it): it slides below them while it would slide less than its height in all, and
// hides once it would have to slide further. An element that is not laid out takes no room.
TEST(UiCanvas, AWorldCanvasKeepsOutOfTheBandAndTheElementsItIsGiven) {
    UiFixture f;
    f.ui().SetScreen({1920, 1080});
    f.canvas->sortOrder = 10;  // the HUD draws over the plates, and is laid out before them all the same
    GameObject* pause = f.AddImage("Pause", nullptr, {1, 1}, {0, 0}, {200, 200});      // x 1720.., y 0..200
    GameObject* row = f.AddImage("Row", nullptr, {1, 1}, {0, -230}, {600, 50});        // x 1320.., y 230..280
    GameObject* cam = f.world.Create("Camera");
    cam->SetTag(Camera::kMainCameraTag);
    auto* camera = cam->AddComponent<Camera>();
    GameObject* plate = f.world.Create("Plate");
    auto* rt = plate->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 50};
    rt->pivot = {0.5f, 0.0f};
    auto* c = plate->AddComponent<Canvas>();
    c->renderMode = Canvas::RenderMode::WorldSpace;
    c->keepBelowTop = 128;
    c->keepClearOf = {Ref<RectTransform>(pause->GetComponent<RectTransform>()),
                      Ref<RectTransform>(row->GetComponent<RectTransform>())};
    struct Case {
        float pointX, pointY;  // window pixels (y down) where the plate's point projects
        bool rowShown;
        bool visible;
        float bottom;          // the plate's lower edge then (window pixels, y down)
    };
    const Case cases[] = {
        {960, 600, true, true, 600},   {960, 178, true, true, 178},   {960, 150, true, true, 178},
        {960, 129, true, true, 178},   {960, 70, true, false, 0},     {960, -40, true, false, 0},
        {1500, 190, true, true, 190},  // between the band and the row, clear of the button
        {1500, 300, true, true, 330},  // its top in the row: below it
        {1500, 240, true, false, 0},   // more than its height into the row
        {1800, 220, false, true, 250}, // under the button's lower edge: below it
        {1800, 220, true, false, 0},   // ... and then below the row under it: too far in all
        {1800, 400, true, true, 400},  // clear of both
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.pointX) + "," + std::to_string(k.pointY) + (k.rowShown ? " row" : ""));
        row->SetActive(k.rowShown);
        // the world point that projects onto the window point at 10 units in front of the camera
        c->worldPosition = camera->ViewportToWorldPoint({k.pointX / 1920.0f, 1.0f - k.pointY / 1080.0f, 10.0f});
        f.ui().Layout();
        EXPECT_EQ(c->visible(), k.visible);
        if (k.visible) {
            EXPECT_NEAR(rt->screenRect().max.y, k.bottom, 0.5f);
            EXPECT_TRUE(rt->screenRect().Intersect(pause->GetComponent<RectTransform>()->screenRect()).Empty());
            // the plate's elements are drawn in the plate canvas's place, under the HUD
            EXPECT_LT(f.ui().ElementOf(*plate) - f.ui().elements().data(), f.ui().ElementOf(*pause) - f.ui().elements().data());
        }
    }
    c->keepBelowTop = 0;  // no band and nothing to keep clear of: the plate sits on its point
    c->keepClearOf.clear();
    c->worldPosition = camera->ViewportToWorldPoint({0.5f, 1.0f - 70.0f / 1080.0f, 10.0f});
    f.ui().Layout();
    ASSERT_TRUE(c->visible());
    EXPECT_NEAR(rt->screenRect().max.y, 70.0f, 0.5f);
}

TEST(UiScrollView, TheWheelScrollsTheListUnderThePointer) {
    UiFixture f;
    GameObject* view = f.AddImage("View", nullptr, {0, 1}, {0, 0}, {400, 300});
    view->GetComponent<RectTransform>()->pivot = {0, 1};
    auto* scroll = view->AddComponent<UiScrollView>();
    GameObject* content = f.Add("Content", view, {0, 1}, {0, 0}, {400, 900});
    content->GetComponent<RectTransform>()->pivot = {0, 1};
    scroll->content = content->GetComponent<RectTransform>();
    f.ui().Layout();
    f.Feed({UiWheelEvent{{200, 150}, {0, -2}}});  // towards the user: further down the list
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 2 * UiScrollView::kDefaultWheelStep, 1e-3f);
    f.Feed({UiWheelEvent{{800, 800}, {0, -2}}});  // not over the list: nothing moves
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 2 * UiScrollView::kDefaultWheelStep, 1e-3f);
}

// Records what the player hands over, frame by frame.
class Recording : public UiScriptSink {
public:
    std::vector<std::string> log;
    int frame = 0;
    void Pointer(const UiPointerEvent& e) override {
        static const char* phases[] = {"down", "move", "up", "cancel"};
        log.push_back(std::to_string(frame) + " " + phases[static_cast<int>(e.phase)] + " " +
                      std::to_string(static_cast<int>(e.position.x)));
    }
    void Key(const std::string& n) override { log.push_back(std::to_string(frame) + " key " + n); }
    void Pad(const std::string& n) override { log.push_back(std::to_string(frame) + " pad " + n); }
    void Text(const std::string& t) override { log.push_back(std::to_string(frame) + " text " + t); }
    void Stick(glm::vec2 a) override { log.push_back(std::to_string(frame) + " stick " + std::to_string(static_cast<int>(a.x))); }
    std::string Screenshot(const std::string& p) override {
        log.push_back(std::to_string(frame) + " shot " + p);
        return {};
    }
};

TEST(UiScript, StepsRunInTimeOrder) {
    const auto parsed = UiScript::Parse(
        "# a comment\n\ntap 10 20\nwait 0.05\ndrag 0 0 90 0 0.05\nstick 1 0 0.05\nkey Tab\npad A\n"
        "text \"say \\\"hi\\\"\"\nscreenshot a.png\n",
        "t.txt");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.steps.size(), 8u);
    UiFixture f;
    UiScriptPlayer player(parsed.steps, "t.txt");
    Recording sink;
    for (sink.frame = 0; sink.frame < 20 && !player.finished(); ++sink.frame) {
        ASSERT_TRUE(player.BeforeFrame(1.0f / 60.0f, f.ui(), sink));
    }
    const std::vector<std::string> expected = {
        "0 down 10", "1 up 10",                                          // a tap spans two frames
        "5 down 0",  "6 move 30", "7 move 60", "8 move 90", "8 up 90",   // after 3 frames of waiting
        "9 stick 1", "12 stick 0",                                       // held three frames
        "12 key Tab", "13 pad A", "14 text say \"hi\"", "15 shot a.png",  // one frame each
    };
    EXPECT_EQ(sink.log, expected);
    EXPECT_TRUE(player.finished());
}

TEST(UiScript, BadLinesAreNamed) {
    const char* bad[] = {"tap", "drag 1 2", "key Pause", "pad Z", "stick 2 0 1", "text hi", "text \"open",
                         "wait -1", "expect-text"};
    for (const char* line : bad) {
        const auto parsed = UiScript::Parse(std::string("wait 1\n") + line + "\n", "s.txt");
        EXPECT_TRUE(parsed.steps.empty()) << line;
        EXPECT_EQ(parsed.error.rfind("s.txt:2: ", 0), 0u) << parsed.error;
    }
}

}  // namespace
}  // namespace vd::test
