// Pointer routing, clicks and drags, focus navigation, and the elements' answers to them.

#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFocusScope.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiJoystick.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiTextInput.h"

namespace vd::test {
namespace {

// Records the pointer events an object receives.
class Recorder : public Component, public UiEventHandler {
public:
    explicit Recorder(UiEventMask m) : mask(m) {}
    UiEventMask mask;
    std::string log;
    UiEventMask UiEvents() const override { return mask; }
    void OnPointerEnter(UiPointerData&) override { log += "enter "; }
    void OnPointerExit(UiPointerData&) override { log += "exit "; }
    void OnPointerDown(UiPointerData&) override { log += "down "; }
    void OnPointerUp(UiPointerData&) override { log += "up "; }
    void OnPointerClick(UiPointerData&) override { log += "click "; }
    void OnBeginDrag(UiPointerData&) override { log += "begin "; }
    void OnDrag(UiPointerData&) override { log += "drag "; }
    void OnEndDrag(UiPointerData&) override { log += "end "; }
};

UiButton* AddButton(UiFixture& f, const std::string& name, glm::vec2 pos, int* clicks) {
    GameObject* go = f.AddImage(name, nullptr, {0, 1}, pos, {100, 50});
    go->GetComponent<RectTransform>()->pivot = {0, 1};
    auto* b = go->AddComponent<UiButton>();
    b->onClick.Add([clicks] { ++*clicks; });
    return b;
}

TEST(UiEvents, TheTopMostTargetTakesTheClickAndAParentTheDrag) {
    UiFixture f;
    GameObject* panel = f.AddImage("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 600});
    auto* panelLog = panel->AddComponent<Recorder>(UiEvent::BeginDrag | UiEvent::Drag | UiEvent::EndDrag |
                                                   UiEvent::PointerClick);
    GameObject* item = f.AddImage("Item", panel, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* itemLog = item->AddComponent<Recorder>(UiEvent::PointerDown | UiEvent::PointerUp | UiEvent::PointerClick |
                                                 UiEvent::PointerEnter | UiEvent::PointerExit);
    // A text on top that is not a raycast target lets the pointer through.
    GameObject* label = f.Add("Label", item, {0.5f, 0.5f}, {0, 0}, {200, 100});
    label->AddComponent<UIText>()->text = "Hi";

    const glm::vec2 c = f.CenterOf(*item);
    f.Tap(c);
    EXPECT_EQ(itemLog->log, "enter down up click ");
    EXPECT_EQ(panelLog->log, "");

    itemLog->log.clear();
    f.Down(c);
    f.MoveTo(c + glm::vec2(5, 0));   // under the drag threshold: still a press
    f.MoveTo(c + glm::vec2(40, 0));  // a drag: the panel takes it, the item is released unclicked
    f.Up(c + glm::vec2(40, 0));
    EXPECT_EQ(itemLog->log, "down up ");
    EXPECT_EQ(panelLog->log, "begin drag end ");

    itemLog->log.clear();
    f.MoveTo({10, 10});  // the mouse leaves
    EXPECT_EQ(itemLog->log, "exit ");
}

TEST(UiEvents, EachFingerIsItsOwnPointer) {
    UiFixture f;
    int left = 0;
    int right = 0;
    UiButton* a = AddButton(f, "A", {100, -100}, &left);
    UiButton* b = AddButton(f, "B", {1500, -100}, &right);
    const glm::vec2 pa = f.CenterOf(a->gameObject());
    const glm::vec2 pb = f.CenterOf(b->gameObject());
    f.Down(pa, 0);
    f.Down(pb, 1);
    EXPECT_TRUE(a->pressed());
    EXPECT_TRUE(b->pressed());
    f.Up(pb, 1);
    f.Up(pa + glm::vec2(300, 0), 0);  // released elsewhere: no click
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 1);
    EXPECT_FALSE(a->hovered());  // a lifted finger hovers nothing
}

TEST(UiEvents, DisabledButtonsTakeThePressButDoNothing) {
    UiFixture f;
    int clicks = 0;
    UiButton* b = AddButton(f, "B", {100, -100}, &clicks);
    b->interactable = false;
    f.Tap(f.CenterOf(b->gameObject()));
    EXPECT_EQ(clicks, 0);
    f.Frame();
    EXPECT_EQ(b->look(), UiSelectable::Look::Disabled);
    EXPECT_FLOAT_EQ(b->GetComponent<UiImage>()->tint.a, b->disabledTint.a);
}

TEST(UiEvents, ArrowsMoveTheFocusAndSubmitPresses) {
    UiFixture f;
    int clicks[4] = {};
    // A 2×2 grid of buttons.
    UiButton* b[4] = {AddButton(f, "TL", {100, -100}, &clicks[0]), AddButton(f, "TR", {400, -100}, &clicks[1]),
                      AddButton(f, "BL", {100, -400}, &clicks[2]), AddButton(f, "BR", {400, -400}, &clicks[3])};
    f.ui().Layout();
    f.Nav(UiNavigation::Down);  // nothing selected: the first one takes the focus
    EXPECT_EQ(f.ui().selected(), b[0]);
    f.Nav(UiNavigation::Right);
    EXPECT_EQ(f.ui().selected(), b[1]);
    f.Nav(UiNavigation::Down);
    EXPECT_EQ(f.ui().selected(), b[3]);
    f.Nav(UiNavigation::Down);  // nothing further down: the focus stays
    EXPECT_EQ(f.ui().selected(), b[3]);
    f.Nav(UiNavigation::Submit);
    EXPECT_EQ(clicks[3], 1);
    f.Nav(UiNavigation::Next);  // Tab wraps round in drawing order
    EXPECT_EQ(f.ui().selected(), b[0]);
    // A hidden button is skipped.
    b[1]->gameObject().SetActive(false);
    f.ui().Layout();
    f.Nav(UiNavigation::Right);
    EXPECT_EQ(f.ui().selected(), b[3]);
    // The focus ring is drawn around the selected element.
    f.ui().BuildDrawLists();
    EXPECT_EQ(f.canvas->drawList().quads.back().color, UiSystem::kFocusRingColor);
}

// A pop-up takes the focus however it opened, but its focus ring shows only for a player
// working the keys or the pad: one opened by a tap shows none until a key is used.
TEST(UiEvents, AFocusRingShowsOnlyForKeysAndThePad) {
    auto ringShown = [](UiFixture& f) {
        f.ui().BuildDrawLists();
        const auto& quads = f.canvas->drawList().quads;
        return std::any_of(quads.begin(), quads.end(),
                           [](const UiQuad& q) { return q.color == UiSystem::kFocusRingColor; });
    };
    enum class Opened { ByTap, ByKeys };
    for (const Opened how : {Opened::ByTap, Opened::ByKeys}) {
        SCOPED_TRACE(how == Opened::ByTap ? "tap" : "keys");
        UiFixture f;
        int opens = 0, presses = 0;
        UiButton* open = AddButton(f, "Open", {100, -100}, &opens);
        GameObject* popUp = f.AddImage("PopUp", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 400});
        popUp->AddComponent<UiFocusScope>();
        UiButton* ok = AddButton(f, "Ok", {100, -100}, &presses);
        ok->transform().SetParent(&popUp->transform(), false);
        AddButton(f, "Cancel", {500, -100}, &presses)->transform().SetParent(&popUp->transform(), false);
        popUp->SetActive(false);
        open->onClick.Add([popUp] { popUp->SetActive(true); });
        f.ui().Layout();
        if (how == Opened::ByTap) {
            f.Tap(f.CenterOf(open->gameObject()));
        } else {
            f.Nav(UiNavigation::Down);
            f.Nav(UiNavigation::Submit);
        }
        ASSERT_TRUE(popUp->activeSelf());
        f.ui().Layout();
        EXPECT_EQ(f.ui().selected(), ok);  // the focus is inside either way, for a key pressed later
        EXPECT_EQ(ringShown(f), how == Opened::ByKeys);
        f.Nav(UiNavigation::Right);  // the player takes the keys: the ring shows where the focus is
        EXPECT_TRUE(ringShown(f));
        f.Down(f.CenterOf(ok->gameObject()));  // and a press of the pointer hides it again
        EXPECT_FALSE(ringShown(f));
    }
    {
        // at launch, a pop-up that opens by itself (the consent question) has the focus on its
        // first button but shows no ring until the player presses a key or the pad
        SCOPED_TRACE("launch");
        UiFixture f;
        int presses = 0;
        GameObject* popUp = f.AddImage("PopUp", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 400});
        popUp->AddComponent<UiFocusScope>();
        UiButton* accept = AddButton(f, "Accept", {100, -100}, &presses);
        accept->transform().SetParent(&popUp->transform(), false);
        f.ui().Layout();
        EXPECT_EQ(f.ui().selected(), accept);
        EXPECT_FALSE(f.ui().focusVisible());
        EXPECT_FALSE(ringShown(f));
        f.Feed({UiKeyPressEvent{}});  // any key or pad button, a swing or a move too
        EXPECT_TRUE(ringShown(f));
        EXPECT_EQ(f.ui().selected(), accept) << "the press only shows where the focus is";
    }
}

TEST(UiEvents, BackGoesToTheBackKeyService) {
    UiFixture f;
    EXPECT_FALSE(Input::BackKeyDown());
    f.Nav(UiNavigation::Back);
    EXPECT_TRUE(Input::BackKeyDown());
}

TEST(UiEvents, SlidersTakeLeftAndRightButNotUpAndDown) {
    UiFixture f;
    int other = 0;
    UiButton* below = AddButton(f, "Below", {100, -400}, &other);
    GameObject* go = f.AddImage("Slider", nullptr, {0, 1}, {100, -100}, {400, 40});
    go->GetComponent<RectTransform>()->pivot = {0, 1};
    auto* slider = go->AddComponent<UiSlider>();
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    float seen = -1;
    slider->onValueChanged.Add([&](float v) { seen = v; });
    GameObject* fill = f.AddImage("Fill", go, {0, 0}, {0, 0}, {0, 0});
    slider->fillRect = fill->GetComponent<RectTransform>();
    f.ui().Layout();
    slider->Select();
    f.Nav(UiNavigation::Right);
    f.Nav(UiNavigation::Right);
    EXPECT_FLOAT_EQ(slider->value(), 2);
    EXPECT_FLOAT_EQ(seen, 2);
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.2f);
    // A press sets the value where it lands (three quarters along: 7.5 rounds to 8).
    const UiPixelRect r = go->GetComponent<RectTransform>()->screenRect();
    f.Down({r.min.x + r.width() * 0.75f, (r.min.y + r.max.y) / 2});
    EXPECT_FLOAT_EQ(slider->value(), 8);
    f.Up({r.min.x + r.width() * 0.75f, (r.min.y + r.max.y) / 2});
    f.Nav(UiNavigation::Down);
    EXPECT_EQ(f.ui().selected(), below);
}

TEST(UiEvents, ScrollViewsDragClampAndCoast) {
    UiFixture f;
    GameObject* view = f.AddImage("View", nullptr, {0, 1}, {0, 0}, {400, 300});
    view->GetComponent<RectTransform>()->pivot = {0, 1};
    view->AddComponent<UiMask>();
    auto* scroll = view->AddComponent<UiScrollView>();
    scroll->horizontal = false;
    GameObject* content = f.Add("Content", view, {0, 1}, {0, 0}, {400, 1300});
    content->GetComponent<RectTransform>()->pivot = {0, 1};
    scroll->content = content->GetComponent<RectTransform>();
    f.Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);  // at the top
    // Dragging down at the top: clamped.
    f.Down({200, 100});
    f.MoveTo({200, 200});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    // Dragging up 100 + 250 units of the 1000 that scroll (what was clamped is not owed).
    f.MoveTo({200, 100});
    f.MoveTo({200, -150});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.65f, 1e-4f);
    f.Frame();  // the drag's speed over the frame
    f.MoveTo({200, -200});
    f.Frame();
    f.Up({200, -200});
    const float released = scroll->verticalNormalizedPosition();
    for (int i = 0; i < 10; ++i) f.Frame();
    EXPECT_LT(scroll->verticalNormalizedPosition(), released);  // it coasts on
    for (int i = 0; i < 600; ++i) f.Frame();
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));  // and stops
    EXPECT_GE(scroll->verticalNormalizedPosition(), 0.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 1000.0f, 1e-3f);
}

TEST(UiEvents, TextFieldsTakeUtf8AndImeText) {
    UiFixture f;
    GameObject* go = f.AddImage("Field", nullptr, {0, 1}, {100, -100}, {600, 60});
    auto* field = go->AddComponent<UiTextInput>();
    GameObject* label = f.Add("Text", go, {0, 0}, {0, 0}, {0, 0});
    label->GetComponent<RectTransform>()->Stretch();
    field->textComponent = label->AddComponent<UIText>();
    field->maxLength = 6;
    std::string changed;
    field->onValueChanged.Add([&](const std::string& s) { changed = s; });
    f.Tap(f.CenterOf(*go));
    EXPECT_TRUE(f.ui().textInput().active);
    f.Feed({UiTextEvent{"Añ"}, UiEditingEvent{"日", 1}});
    EXPECT_EQ(field->textComponent->text, "Añ日");  // the composition shows at the caret
    EXPECT_EQ(field->text(), "Añ");
    f.Feed({UiTextEvent{"日本語\nX"}});  // a line break is dropped; the rest is cut at six code points
    EXPECT_EQ(field->text(), "Añ日本語X");
    f.Feed({UiEditKeyEvent{UiEditKey::Backspace}, UiEditKeyEvent{UiEditKey::Home}, UiEditKeyEvent{UiEditKey::Delete}});
    EXPECT_EQ(field->text(), "ñ日本語");
    EXPECT_EQ(changed, "ñ日本語");
    f.Nav(UiNavigation::Right);  // inside the text, right moves the caret
    EXPECT_EQ(field->caretOffset(), 2u);
    f.Nav(UiNavigation::Back);
    f.Tap({1800, 1000});  // a press elsewhere takes the focus away
    EXPECT_FALSE(f.ui().textInput().active);
}

TEST(UiEvents, TheStickFloatsWhereTheThumbLandsWithADeadZone) {
    UiFixture f;
    GameObject* zone = f.AddImage("Zone", nullptr, {0, 0}, {0, 0}, {960, 1080});
    zone->GetComponent<RectTransform>()->pivot = {0, 0};
    zone->GetComponent<UiImage>()->color.a = 0.0f;  // invisible, still takes the pointer
    auto* stick = zone->AddComponent<UiJoystick>();
    GameObject* base = f.AddImage("Base", zone, {0, 0}, {200, 200}, {220, 220});
    GameObject* thumb = f.AddImage("Thumb", base, {0.5f, 0.5f}, {0, 0}, {100, 100});
    stick->base = base->GetComponent<RectTransform>();
    stick->thumb = thumb->GetComponent<RectTransform>();
    stick->radius = 100;
    stick->deadZone = 0.2f;
    f.Frame();
    f.Down({500, 600}, 3);
    EXPECT_EQ(base->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(500, 480));
    f.MoveTo({510, 600}, 3);  // inside the dead zone
    EXPECT_EQ(stick->axes(), glm::vec2(0.0f));
    f.MoveTo({560, 600}, 3);  // 60 of 100: (0.6 − 0.2) / 0.8
    EXPECT_NEAR(stick->axes().x, 0.5f, 1e-5f);
    EXPECT_NEAR(Input::Horizontal(), 0.5f, 1e-5f);
    f.MoveTo({500, 300}, 3);  // far up: clamped to the rim
    EXPECT_NEAR(stick->axes().y, 1.0f, 1e-5f);
    EXPECT_NEAR(thumb->GetComponent<RectTransform>()->anchoredPosition.y, 100.0f, 1e-4f);
    f.Up({500, 300}, 3);
    EXPECT_EQ(stick->axes(), glm::vec2(0.0f));
    EXPECT_EQ(Input::Vertical(), 0.0f);
}

}  // namespace
}  // namespace vd::test

namespace vd::test {
namespace {

// A panel fading away: half drawn, and the taps, the focus keys and Submit pass it by.
TEST(UiEvents, AGroupFadesItsDrawingAndOneNotInteractableLetsEverythingThrough) {
    UiFixture f;
    int behindClicks = 0, panelClicks = 0;
    UiButton* behind = AddButton(f, "Behind", {800, -500}, &behindClicks);
    GameObject* panel = f.Add("Panel", nullptr, {0, 1}, {700, -400}, {400, 300});
    panel->GetComponent<RectTransform>()->pivot = {0, 1};
    auto* group = panel->AddComponent<UiGroup>();
    GameObject* text = f.Add("Label", panel, {0.5f, 0.5f}, {0, 0}, {300, 60});
    auto* label = text->AddComponent<UIText>();
    label->text = "Hi";
    label->outlineWidth = 2.0f;
    UiButton* onPanel = AddButton(f, "Button", {0, 0}, &panelClicks);
    onPanel->transform().SetParent(&panel->transform(), false);
    onPanel->GetComponent<RectTransform>()->Place({0, 1}, {100, -100}, {100, 50});
    onPanel->GetComponent<RectTransform>()->pivot = {0, 1};
    onPanel->GetComponent<UiImage>()->color = {1, 1, 1, 0.8f};

    // open: drawn as it is, takes the tap over the button behind
    group->alpha = 0.5f;
    f.ui().BuildDrawLists();
    const UiDrawList& list = f.canvas->drawList();
    ASSERT_EQ(list.runs.size(), 1u);
    EXPECT_FLOAT_EQ(list.runs[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(list.runs[0].outlineColor.a, 0.5f);
    ASSERT_EQ(list.quads.size(), 2u);  // the button behind, then the one on the panel
    EXPECT_FLOAT_EQ(list.quads[0].color.a, 1.0f);
    EXPECT_FLOAT_EQ(list.quads[1].color.a, 0.4f);
    f.Tap(f.CenterOf(onPanel->gameObject()));
    EXPECT_EQ(panelClicks, 1);

    // closing: the pointer goes through to what is behind, the focus keys skip its button, and
    // Submit on a button it still had selected does nothing
    f.ui().Select(onPanel);
    group->interactable = false;
    const glm::vec2 overlap = f.CenterOf(behind->gameObject());
    f.Tap(overlap);
    EXPECT_EQ(behindClicks, 1);
    f.Nav(UiNavigation::Submit);
    EXPECT_EQ(panelClicks, 1);
    const auto navigable = f.ui().NavigableSelectables();
    EXPECT_EQ(std::count(navigable.begin(), navigable.end(), onPanel), 0);
    group->alpha = 0.0f;
    f.ui().BuildDrawLists();
    EXPECT_TRUE(f.canvas->drawList().runs.empty());
}

}  // namespace
}  // namespace vd::test
