/*
 * Builds a scene that shows the interface widgets side by side, entirely in code. Register ties
 * Build to the scene's name; Build creates the camera, the canvas and the safe area, then lets
 * four functions fill the left, middle, right and bottom parts through the shared Builder helper.
 * Those functions also store references in one GalleryController, which afterwards refreshes the
 * texts that report presses, page, stick and turn. The controller must therefore exist before the
 * parts are built.
 */
#include "frontend/UiGallery.h"

#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiJoystick.h"
#include "engine/ui/UiLayoutGroup.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiTextInput.h"
#include "engine/ui/UiWrappingList.h"
#include "frontend/menu/MenuUiBuilder.h"
#include "frontend/widgets/CharacterRotation.h"
#include "frontend/widgets/DetailsController.h"
#include "frontend/widgets/ImageSwitcher.h"
#include "frontend/widgets/InfiniteScrollSnap.h"
#include "frontend/widgets/SafeAreaController.h"
#include "frontend/widgets/ScrollScale.h"
#include "frontend/widgets/ScrollTabs.h"
#include "frontend/widgets/SpritesHolder.h"
#include "progression/Language.h"
#include "progression/LocalizedText.h"
#include "progression/Localization.h"

namespace vd {
namespace {

// Colours (RGBA 0..1).
const glm::vec4 kBackground{0.08f, 0.09f, 0.12f, 1.0f};
const glm::vec4 kPanel{0.16f, 0.18f, 0.24f, 1.0f};
const glm::vec4 kBar{0.05f, 0.06f, 0.08f, 1.0f};
const glm::vec4 kButton{0.22f, 0.47f, 0.85f, 1.0f};
const glm::vec4 kTrack{0.3f, 0.32f, 0.38f, 1.0f};
const glm::vec4 kFill{0.93f, 0.73f, 0.1f, 1.0f};
const glm::vec4 kHealth{0.3f, 0.8f, 0.35f, 1.0f};
const glm::vec4 kField{0.1f, 0.11f, 0.15f, 1.0f};
const glm::vec4 kMuted{0.75f, 0.78f, 0.85f, 1.0f};
const glm::vec4 kIcon{0.92f, 0.93f, 0.96f, 1.0f};

constexpr float kTitleSize = 56.0f;
constexpr float kButtonTextSize = 44.0f;
constexpr float kBodySize = 32.0f;
// The floor for best-fit text; Label lowers it for a text that asks for a smaller size.
constexpr float kMinTextSize = 28.0f;
// Negative is down. The columns pass -kColumnTop to TopLeft, which expects a distance downwards
// and turns it negative again.
constexpr float kColumnTop = -130.0f;  // below the title
constexpr int kCarouselPages = 5;
constexpr int kTabs = 4;
constexpr int kRows = 12;
// The width of the tab view. Grid positions, the scroll targets of the tab buttons and the tab
// ranges are all multiples of it, so they have to change together.
constexpr float kTabWidth = 640.0f;
constexpr float kCooldownFill = 0.35f;
// Used for both the health bar and the vertical gauge.
constexpr float kHealthFill = 0.7f;
constexpr float kSwitchSeconds = 0.8f;
constexpr float kVolumeStart = 0.6f;
constexpr int kNameLength = 16;

// Each entry serves twice: as the icon's file name under "icons/" and as the translation key of
// the ability's text.
const char* const kCarouselAbilities[kCarouselPages] = {"ability_ember_bolt", "ability_frost_lance",
                                                       "ability_skull_crack", "ability_blade_storm",
                                                       "ability_wolf_lunge"};
// In tab order: the index of a key is also the index of its grid and its range.
const char* const kTabKeys[kTabs] = {"common", "rare", "epic", "legendary"};
const char* const kTabIcons[] = {"icons/item_sword", "icons/item_axe", "icons/item_hammer", "icons/item_spear",
                                 "icons/item_dagger", "icons/item_helmet"};
// Given to the SpritesHolder and also walked by the controller, so a name the controller asks for
// is one the holder has.
const char* const kItemPictures[] = {"icons/item_sword", "icons/item_axe", "icons/item_hammer"};
const char* const kRunes[] = {"icons/rune_armor", "icons/rune_damage", "icons/rune_haste", "icons/rune_minor_heal"};

class Builder {
public:
    // Keeps a reference to the world, so a builder must not outlive it; Build uses one as a local.
    explicit Builder(World& world) : world_(world) {}

    // Creates an object under the parent, or at the top level when the parent is null. The
    // RectTransform is added here, which is why the code below uses GetComponent<RectTransform>()
    // without a null test.
    GameObject* Node(const std::string& name, GameObject* parent) {
        GameObject* go = world_.Create(name, parent ? &parent->transform() : nullptr);
        go->AddComponent<RectTransform>();
        return go;
    }
    // A node placed by its top-left corner below and right of its parent's top-left.
    GameObject* TopLeft(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size) {
        GameObject* go = Node(name, parent);
        auto* rt = go->GetComponent<RectTransform>();
        // Anchors and pivot meet in the top-left corner, where y grows upwards, so the downward
        // distance is negated: {150, 410} becomes {150, -410}.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 1.0f};
        rt->anchoredPosition = {at.x, -at.y};
        rt->sizeDelta = size;
        return go;
    }
    UiImage* Image(GameObject* go, const glm::vec4& color, const std::string& sprite = "") {
        auto* image = go->AddComponent<UiImage>();
        image->color = color;
        image->sprite = sprite;
        // The panel sprite needs its corner border to be drawn in slices; other sprites keep the
        // image's default.
        if (sprite == MenuLook::kPanelSprite) image->sliceBorder = MenuLook::kPanelCorner;  // as the menus draw it
        return image;
    }
    // A text filling its object, translated from `key` when the label starts.
    UIText* Label(GameObject* go, const std::string& key, float size, UIText::HAlign align = UIText::HAlign::Center) {
        auto* text = go->AddComponent<UIText>();
        text->fontSize = size;
        // Keeps the lower limit from exceeding the wanted size: 32 gives 28, while a size of 20
        // would give 20.
        text->minFontSize = std::min(size, kMinTextSize);
        text->bestFit = true;
        text->hAlign = align;
        // An empty key adds no LocalizedText. That is meant for texts whose content comes from
        // elsewhere, such as the controller's four readouts or the typed name.
        if (!key.empty()) go->AddComponent<LocalizedText>()->key = key;
        return text;
    }
    GameObject* LabelChild(GameObject* parent, const std::string& key, float size) {
        GameObject* go = Node("Label", parent);
        // Fills the parent with a margin of 8. The object is returned so a caller can change the
        // margin, as the tab headers do, or reach its text and tokens.
        go->GetComponent<RectTransform>()->Stretch(8.0f);
        Label(go, key, size);
        return go;
    }
    UiButton* Button(GameObject* go, const std::string& key) {
        Image(go, kButton, "ui/button");
        auto* button = go->AddComponent<UiButton>();
        // Without a key the button has no label child, so callers passing an empty key must not
        // look for one.
        if (!key.empty()) LabelChild(go, key, kButtonTextSize)->GetComponent<UIText>()->outlineWidth = 2.0f;
        return button;
    }

private:
    World& world_;
};

// The gallery's own wiring: the texts that follow what the player does.
class GalleryController : public Component {
public:
    // These references are filled in by the Build functions. Most uses test them first, so a part
    // left out of the gallery just leaves its readout unchanged.
    Ref<UiButton> play;
    Ref<UIText> pressed;
    Ref<UIText> page;
    Ref<InfiniteScrollSnap> carousel;
    Ref<UIText> stick;
    Ref<UiJoystick> joystick;
    Ref<UIText> turn;
    Ref<GameObject> model;
    Ref<SpritesHolder> picture;
    Ref<ScrollTabs> tabs;

    void Start() override {
        const Localization& l = Localization::Instance();
        // These four have no LocalizedText, so nobody else gives them the current language's font.
        // Read once at start.
        for (UIText* t : {pressed.get(), page.get(), stick.get(), turn.get()}) {
            if (!t) continue;
            t->font = l.GetFontAsset().resource;
            t->fontFile = l.GetFontAsset().path;
            t->language = Language::ISO();
        }
        if (UiButton* b = play.get()) b->onClick.Add([this] { ShowNextPicture(); });
        if (InfiniteScrollSnap* c = carousel.get()) {
            // Subscribed before InitScroll, so a page completion raised during that call is
            // already counted.
            c->OnCompleteEvent.Add([this](int p) { shownPage_ = p; });
            c->InitScroll(0);
        }
        // Puts the first picture up at once, since the image is built without a sprite; the first
        // press of Play then moves on to the second.
        ShowNextPicture();
    }

    void Update() override {
        const Localization& l = Localization::Instance();
        // The readouts are polled and rewritten each frame instead of listening for changes. Both
        // the text and the widget it reports on must exist.
        if (UIText* t = pressed.get(); t && play) t->text = l.Translate("gallery_pressed", {play->pressCount()});
        if (UIText* t = page.get(); t && carousel) {
            // Pages count from 0 inside and from 1 on screen: page 0 of five is passed as 1 and 5.
            t->text = l.Translate("gallery_page", {shownPage_ + 1, carousel->totalPages});
        }
        if (UIText* t = stick.get(); t && joystick) {
            const glm::vec2 a = joystick->axes();
            t->text = l.Translate("gallery_stick", {Fixed(a.x), Fixed(a.y)});
        }
        if (UIText* t = turn.get(); t && model) {
            const float yaw = model->transform().eulerAngles().y;
            // Rounded, not cut off: a yaw of 89.6 shows as 90.
            t->text = l.Translate("gallery_turn", {static_cast<int>(std::lround(yaw))});
        }
    }

private:
    // One decimal, so 0.26 becomes "0.3". snprintf cuts off a text longer than the buffer instead
    // of writing past it.
    static std::string Fixed(float v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
        return buf;
    }
    void ShowNextPicture() {
        constexpr int kCount = static_cast<int>(std::size(kItemPictures));
        // The counter goes up after use and wraps by the remainder: with three pictures, four
        // calls give 0, 1, 2 and 0.
        const int i = picturesShown_++ % kCount;
        if (SpritesHolder* h = picture.get()) h->ApplySprite(SpritesHolder::NameOf(kItemPictures[i]));
    }
    int shownPage_ = 0;
    int picturesShown_ = 0;
};

void BuildLeft(Builder& b, GameObject* safe, GalleryController& g) {
    // The column starts 130 below the top of the safe area. Its width of 560 less the padding of
    // 30 on both sides leaves the 500 its children use.
    GameObject* left = b.TopLeft("Left", safe, {60, -kColumnTop}, {560, 880});
    b.Image(left, kPanel, "ui/panel");
    // The group places the children, which is why they are created at {0, 0}; their order of
    // creation is their order from top to bottom. Heights of 552, seven gaps of 22 and 60 of
    // padding make 766 of the 880 available, so there is room for 114 more.
    auto* column = left->AddComponent<UiLayoutGroup>();
    column->kind = UiLayoutGroup::Kind::Vertical;
    column->padding = {30, 30, 30, 30};
    column->spacing = 22;
    column->controlChildSize = true;

    GameObject* play = b.TopLeft("Play", left, {0, 0}, {500, 110});
    g.play = b.Button(play, "gallery_play");
    GameObject* locked = b.TopLeft("Locked", left, {0, 0}, {500, 110});
    // Shows how a button looks and behaves when it cannot be pressed.
    b.Button(locked, "gallery_locked")->interactable = false;
    GameObject* count = b.TopLeft("Pressed", left, {0, 0}, {500, 50});
    // No key: the controller writes the press count here.
    g.pressed = b.Label(count, "", kBodySize, UIText::HAlign::Left);

    GameObject* volumeLabel = b.TopLeft("VolumeLabel", left, {0, 0}, {500, 50});
    b.Label(volumeLabel, "gallery_volume", kBodySize, UIText::HAlign::Left);
    GameObject* volume = b.TopLeft("Volume", left, {0, 0}, {500, 56});
    b.Image(volume, kTrack);
    auto* slider = volume->AddComponent<UiSlider>();
    GameObject* fill = b.Node("Fill", volume);
    // Fill and handle let the pointer through to the track below them, where the slider sits.
    b.Image(fill, kFill)->raycastTarget = false;
    fill->GetComponent<RectTransform>()->SetOffsets({0, 0}, {0, 0});
    GameObject* handle = b.Node("Handle", volume);
    b.Image(handle, kIcon, "icons/star")->raycastTarget = false;
    handle->GetComponent<RectTransform>()->SetOffsets({-30, -6}, {30, 6});
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    // Set once the fill and handle are connected, so the starting value has both to act on.
    slider->SetValue(kVolumeStart);

    GameObject* name = b.TopLeft("Name", left, {0, 0}, {500, 90});
    b.Image(name, kField, "ui/panel");
    // The field works on three children built below: the typed text, the hint and the caret.
    auto* field = name->AddComponent<UiTextInput>();
    field->maxLength = kNameLength;
    GameObject* typed = b.Node("Text", name);
    typed->GetComponent<RectTransform>()->Stretch(18.0f);
    field->textComponent = b.Label(typed, "", kBodySize, UIText::HAlign::Left);
    // Best fit could change the letter size while the player types; turned off, the text keeps one
    // size.
    field->textComponent->bestFit = false;
    GameObject* hint = b.Node("Placeholder", name);
    // The same margin as the typed text, so the hint stands where the typing will begin.
    hint->GetComponent<RectTransform>()->Stretch(18.0f);
    field->placeholder = b.Label(hint, "gallery_name_hint", kBodySize, UIText::HAlign::Left);
    field->placeholder->color = kMuted;
    GameObject* caret = b.Node("Caret", name);
    b.Image(caret, kIcon)->raycastTarget = false;
    // Hidden at first; the field receives its rect below.
    caret->SetActive(false);
    field->caret = caret->GetComponent<RectTransform>();

    GameObject* healthLabel = b.TopLeft("HealthLabel", left, {0, 0}, {500, 50});
    b.Label(healthLabel, "gallery_health", kBodySize, UIText::HAlign::Left);
    GameObject* bar = b.TopLeft("HealthBar", left, {0, 0}, {500, 36});
    b.Image(bar, kTrack)->raycastTarget = false;
    GameObject* health = b.Node("Fill", bar);
    health->GetComponent<RectTransform>()->Stretch();
    UiImage* h = b.Image(health, kHealth);
    // The image covers the whole bar and is drawn in part, 0.7 of its width, unlike the slider,
    // which is handed a separate rect for its fill.
    h->fillMethod = UiFillMethod::Horizontal;
    h->fillAmount = kHealthFill;
    h->raycastTarget = false;
}

void BuildMiddle(Builder& b, GameObject* safe, GalleryController& g) {
    // The columns stand 40 apart: the left one ends at 60 + 560 = 620 and this one begins at 660.
    // It ends at 1300, and the right one begins at 1340.
    GameObject* middle = b.TopLeft("Middle", safe, {660, -kColumnTop}, {640, 760});

    // The carousel: five full-width pages, endless, snapping.
    GameObject* view = b.TopLeft("Carousel", middle, {0, 0}, {640, 380});
    b.Image(view, kPanel, "ui/panel");
    // Cuts off the pages that lie outside the view.
    view->AddComponent<UiMask>();
    auto* scroll = view->AddComponent<UiScrollView>();
    scroll->vertical = false;
    // Without inertia a released drag does not glide on, which leaves the final movement to the
    // snapping.
    scroll->inertia = false;
    GameObject* content = b.Node("Content", view);
    scroll->content = content->GetComponent<RectTransform>();
    for (int i = 0; i < kCarouselPages; ++i) {
        // Pages get neither position nor size here; that is left to the list and snap components,
        // which are added after the loop, when the pages exist.
        GameObject* pageObject = b.Node("Page" + std::to_string(i), content);
        b.Image(pageObject, glm::vec4(0.0f));  // takes the pointer, draws nothing
        pageObject->AddComponent<UiButton>();
        GameObject* icon = b.Node("Icon", pageObject);
        icon->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0, -20}, {170, 170});
        // The picture must not take the pointer from the page behind it, which carries the button.
        b.Image(icon, kIcon, std::string("icons/") + kCarouselAbilities[i])->raycastTarget = false;
        GameObject* label = b.Node("Name", pageObject);
        label->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0, 12}, {600, 170});
        UIText* name = b.Label(label, kCarouselAbilities[i], kBodySize);
        name->wrap = true;
        name->outlineWidth = 2.0f;
    }
    view->AddComponent<UiWrappingList>();
    g.carousel = view->AddComponent<InfiniteScrollSnap>();
    GameObject* pageText = b.TopLeft("PageNumber", middle, {0, 390}, {640, 50});
    g.page = b.Label(pageText, "", kBodySize);

    // Tab headers over a sideways list of item grids, one grid per tab.
    GameObject* tabView = b.TopLeft("TabView", middle, {0, 580}, {640, 180});
    b.Image(tabView, kPanel, "ui/panel");
    tabView->AddComponent<UiMask>();
    auto* tabScroll = tabView->AddComponent<UiScrollView>();
    tabScroll->vertical = false;
    // One row as wide as four views, 2560, holding the grids side by side.
    GameObject* pagesRow = b.TopLeft("Content", tabView, {0, 0}, {kTabWidth * kTabs, 180});
    auto* pageScale = tabView->AddComponent<ScrollScale>();
    (void)pageScale;
    for (int t = 0; t < kTabs; ++t) {
        // The grids start 640 apart but are 1280 by 360, twice the view both ways, so they stand
        // next to each other without overlapping only when drawn at half size.
        GameObject* grid = b.TopLeft("Grid" + std::to_string(t), pagesRow, {kTabWidth * static_cast<float>(t), 0},
                                     {kTabWidth * 2.0f, 360});
        auto* layout = grid->AddComponent<UiLayoutGroup>();
        layout->kind = UiLayoutGroup::Kind::Grid;
        // Six cells in one row would need 960 + 280 + 80 = 1320 of the 1280 available, while five
        // need 1104. Two rows take 10 + 160 + 10 + 160 + 10 = 350 of the height of 360.
        layout->cellSize = {160, 160};
        layout->spacing = 56;
        layout->lineSpacing = 10;
        layout->padding = {40, 40, 10, 10};
        for (int i = 0; i < 6; ++i) {
            GameObject* cell = b.Node("Item" + std::to_string(i), grid);
            // Shifts the icons by one per tab so the grids differ: tab 0 starts with the sword,
            // tab 1 with the axe and ends with the sword.
            b.Image(cell, kIcon, kTabIcons[(i + t) % std::size(kTabIcons)])->raycastTarget = false;
        }
    }
    // Two rows of two headers, so the longest names fit in every language.
    GameObject* header = b.TopLeft("Tabs", middle, {0, 450}, {640, 120});
    auto* tabs = header->AddComponent<ScrollTabs>();
    tabs->scrollView = tabScroll;
    auto* headerRow = header->AddComponent<UiLayoutGroup>();
    headerRow->kind = UiLayoutGroup::Kind::Grid;
    headerRow->columns = 2;
    // Two columns fill the header exactly, 316 + 8 + 316 = 640, and so do two rows, 56 + 8 + 56 =
    // 120.
    headerRow->cellSize = {316, 56};
    headerRow->spacing = 8;
    headerRow->lineSpacing = 8;
    for (int t = 0; t < kTabs; ++t) {
        GameObject* tab = b.TopLeft("Tab" + std::to_string(t), header, {0, 0}, {316, 56});
        b.Image(tab, kBar, "ui/button");
        auto* button = tab->AddComponent<UiButton>();
        const float position = kTabWidth * static_cast<float>(t);
        // A plain pointer, kept by the click handler. The ScrollTabs sits on the tab's parent;
        // removing it while the tabs stay would leave the handlers pointing at nothing.
        ScrollTabs* owner = tabs;
        // The position is captured by value because it belongs to this turn of the loop: 0, 640,
        // 1280 or 1920.
        button->onClick.Add([owner, position] { owner->SwitchTab(position); });
        b.LabelChild(tab, kTabKeys[t], kBodySize)->GetComponent<RectTransform>()->Stretch(2.0f);
        // A tab owns the stretch from half a view before its position to half a view after. The
        // ranges are -1 to 320, 320 to 960, 960 to 1600, and from 1600 with no upper bound given.
        // The first begins below zero so that position 0 lies inside it.
        const float from = t == 0 ? -1.0f : position - kTabWidth / 2.0f;
        tabs->ranges.push_back(t == kTabs - 1 ? Range{from} : Range{from, position + kTabWidth / 2.0f});
    }
    g.tabs = tabs;
}

void BuildRight(Builder& b, GameObject* safe, GalleryController& g) {
    GameObject* right = b.TopLeft("Right", safe, {1340, -kColumnTop}, {520, 760});

    // A vertical list of rows that scrolls with inertia.
    GameObject* list = b.TopLeft("List", right, {0, 0}, {520, 380});
    b.Image(list, kPanel, "ui/panel");
    list->AddComponent<UiMask>();
    auto* scroll = list->AddComponent<UiScrollView>();
    scroll->horizontal = false;
    // Height 0 is a placeholder: fitContent below lets the rows set it. Twelve rows of 72, eleven
    // gaps of 12 and 40 of padding come to 1036, well over the view's 380, so there is something
    // to scroll.
    GameObject* content = b.TopLeft("Content", list, {0, 0}, {520, 0});
    auto* rows = content->AddComponent<UiLayoutGroup>();
    rows->kind = UiLayoutGroup::Kind::Vertical;
    rows->padding = {20, 20, 20, 20};
    rows->spacing = 12;
    rows->controlChildSize = true;
    rows->fitContent = true;
    scroll->content = content->GetComponent<RectTransform>();
    for (int i = 0; i < kRows; ++i) {
        GameObject* row = b.TopLeft("Row" + std::to_string(i), content, {0, 0}, {480, 72});
        b.Image(row, kBar, "ui/button");
        row->AddComponent<UiButton>();
        GameObject* label = b.LabelChild(row, "gallery_row", kBodySize);
        // The rows share one key and differ by this token, counted from 1. Set while building,
        // before the label translates itself at its start.
        label->GetComponent<LocalizedText>()->tokens = {std::to_string(i + 1)};
    }

    // Fills: a radial cooldown sweep over an ability icon, a vertical gauge, a cycling rune,
    // and an item picture chosen by name (the Play button shows the next one).
    GameObject* cooldown = b.TopLeft("Cooldown", right, {0, 410}, {130, 130});
    b.Image(cooldown, kIcon, "icons/ability_battle_roar")->raycastTarget = false;
    GameObject* sweep = b.Node("Sweep", cooldown);
    sweep->GetComponent<RectTransform>()->Stretch();
    // Black at 0.6 opacity, so the icon stays visible under the swept part.
    UiImage* s = b.Image(sweep, glm::vec4(0.0f, 0.0f, 0.0f, 0.6f));
    s->fillMethod = UiFillMethod::Radial360;
    s->fillOrigin = 2;
    // 0.35 of a full turn covers 126 degrees.
    s->fillAmount = kCooldownFill;
    s->raycastTarget = false;
    GameObject* gauge = b.TopLeft("Gauge", right, {150, 410}, {40, 130});
    b.Image(gauge, kTrack)->raycastTarget = false;
    GameObject* level = b.Node("Fill", gauge);
    level->GetComponent<RectTransform>()->Stretch();
    UiImage* v = b.Image(level, kFill);
    v->fillMethod = UiFillMethod::Vertical;
    // 0.7 of the gauge's height of 130 fills 91.
    v->fillAmount = kHealthFill;
    v->raycastTarget = false;
    GameObject* rune = b.TopLeft("Rune", right, {210, 410}, {130, 130});
    // Built without a sprite, since the switcher below holds the list it cycles through.
    b.Image(rune, kIcon)->raycastTarget = false;
    auto* switcher = rune->AddComponent<ImageSwitcher>();
    switcher->sprites.assign(std::begin(kRunes), std::end(kRunes));
    switcher->animationTime = kSwitchSeconds;
    GameObject* picture = b.TopLeft("Picture", right, {360, 410}, {130, 130});
    // Also built without a sprite; the controller chooses the first one when it starts.
    b.Image(picture, kIcon)->raycastTarget = false;
    auto* holder = picture->AddComponent<SpritesHolder>();
    holder->sprites.assign(std::begin(kItemPictures), std::end(kItemPictures));
    g.picture = holder;

    // Hover (or focus) shows the details panel.
    GameObject* info = b.TopLeft("Info", right, {0, 600}, {90, 90});
    // Left as a pointer target, unlike the pictures above, because hovering and pressing both
    // depend on it.
    b.Image(info, kIcon, "icons/quest");
    // Keys and pads reach it too: pressing it shows or hides the panel.
    auto* infoButton = info->AddComponent<UiButton>();
    GameObject* details = b.TopLeft("Details", right, {100, 590}, {420, 150});
    // Display only, so an open panel does not catch the pointer.
    b.Image(details, kBar, "ui/panel")->raycastTarget = false;
    GameObject* detailsText = b.Node("Text", details);
    detailsText->GetComponent<RectTransform>()->Stretch(14.0f);
    b.Label(detailsText, "gallery_details", kMinTextSize)->wrap = true;
    // Closed until it is hovered or pressed.
    details->SetActive(false);
    info->AddComponent<DetailsController>()->details = details;
    // The handler captures a Ref, not the plain pointer, so a press after the panel is gone does
    // nothing.
    Ref<GameObject> shown = details;
    infoButton->onClick.Add([shown] {
        // Flips the object's own active flag, so a press also closes a panel that hovering has
        // opened.
        if (GameObject* d = shown.get()) d->SetActive(!d->activeSelf());
    });
}

void BuildBottom(Builder& b, GameObject* safe, GalleryController& g, GameObject* model) {
    // The stick: a touch zone at the bottom left, the base floats to where the thumb lands.
    GameObject* zone = b.Node("Stick", safe);
    // Centred 150 left of the middle and 340 wide, it covers -320 to 20; the showcase covers 40 to
    // 340, which leaves 20 between the two touch areas.
    zone->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {-150, 20}, {340, 160});
    // Almost clear, but kept as a pointer target: this image is the area that receives the thumb.
    b.Image(zone, glm::vec4(1.0f, 1.0f, 1.0f, 0.06f));
    auto* stick = zone->AddComponent<UiJoystick>();
    stick->radius = 60.0f;
    stick->feedInput = false;  // the gallery only shows the axes
    GameObject* base = b.Node("Base", zone);
    base->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -20}, {110, 110});
    b.Image(base, kIcon, "icons/joystick_base")->raycastTarget = false;
    // A child of the base, so it travels along when the base moves to the touch.
    GameObject* thumb = b.Node("Thumb", base);
    thumb->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {64, 64});
    b.Image(thumb, kIcon, "icons/joystick_thumb")->raycastTarget = false;
    stick->base = base->GetComponent<RectTransform>();
    stick->thumb = thumb->GetComponent<RectTransform>();
    g.joystick = stick;
    GameObject* stickText = b.Node("StickText", zone);
    stickText->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0, 0}, {340, 48});
    g.stick = b.Label(stickText, "", kMinTextSize);

    // The showcase: dragging across it turns the (unseen) model.
    GameObject* showcase = b.Node("Showcase", safe);
    showcase->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {190, 20}, {300, 160});
    // Faint like the stick's zone, and likewise the surface that catches the drag.
    b.Image(showcase, glm::vec4(1.0f, 1.0f, 1.0f, 0.06f));
    // The drag turns the model's transform, and the controller reads the yaw back from it for the
    // text.
    showcase->AddComponent<CharacterRotation>()->target = model;
    GameObject* turnText = b.Node("TurnText", showcase);
    turnText->GetComponent<RectTransform>()->Stretch(10.0f);
    g.turn = b.Label(turnText, "", kMinTextSize);
    g.turn->wrap = true;
    g.model = model;
}

}  // namespace

// Makes the gallery loadable by name, so it has to run before a load of that name is asked for.
void UiGallery::Register() { SceneManager::Register(kName, &UiGallery::Build); }

void UiGallery::Build(World& world) {
    Builder b(world);
    // A camera for the world-space name plate.
    GameObject* cameraObject = world.Create("Camera");
    // The tag marks it as the main camera.
    cameraObject->SetTag(Camera::kMainCameraTag);
    cameraObject->AddComponent<Camera>();
    GameObject* model = world.Create("Model");
    // Just an object with a transform: nothing visible is added to it, and the readout shows its
    // turning.
    model->transform().SetLocalPosition({0.0f, 0.0f, 6.0f});

    // No parent: this is the top of the gallery's own canvas, and the parts below hang from it.
    GameObject* root = b.Node(kName, nullptr);
    root->AddComponent<Canvas>();
    GameObject* background = b.Node("Background", root);
    background->GetComponent<RectTransform>()->Stretch();
    b.Image(background, kBackground)->raycastTarget = false;

    GameObject* topBar = b.Node("TopBar", root);
    b.Image(topBar, kBar)->raycastTarget = false;
    GameObject* bottomBar = b.Node("BottomBar", root);
    b.Image(bottomBar, kBar)->raycastTarget = false;
    GameObject* safe = b.Node("Safe", root);
    safe->GetComponent<RectTransform>()->Stretch();
    auto* area = safe->AddComponent<SafeAreaController>();
    // The bars are children of the root and not of the safe area, so they can cover the strips
    // outside it; the controller gets their rects to work with.
    area->top = topBar->GetComponent<RectTransform>();
    area->botom = bottomBar->GetComponent<RectTransform>();
    for (GameObject* bar : {topBar, bottomBar}) bar->GetComponent<RectTransform>()->SetOffsets({0, 0}, {0, 0});

    GameObject* title = b.Node("Title", safe);
    title->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0, -30}, {1200, 80});
    b.Label(title, "gallery_title", kTitleSize)->outlineWidth = 3.0f;

    // Created before the parts because they write their widgets into it. It lives on the root, so
    // it lasts as long as the gallery does.
    auto* controller = root->AddComponent<GalleryController>();
    BuildLeft(b, safe, *controller);
    BuildMiddle(b, safe, *controller);
    BuildRight(b, safe, *controller);
    BuildBottom(b, safe, *controller, model);

    // A name plate at a world point in front of the camera, facing it.
    GameObject* plate = b.Node("NamePlate", nullptr);
    auto* plateCanvas = plate->AddComponent<Canvas>();
    plateCanvas->renderMode = Canvas::RenderMode::WorldSpace;
    plateCanvas->worldPosition = {5.75f, -3.7f, 8.0f};  // near the bottom right of the view
    // The same 8 as the plate's z above; moving the plate in depth calls for looking at both.
    plateCanvas->referenceDistance = 8.0f;
    plateCanvas->sortOrder = 1;
    plate->GetComponent<RectTransform>()->sizeDelta = {220, 60};
    b.Image(plate, kBar, "ui/panel")->raycastTarget = false;
    GameObject* plateText = b.Node("Text", plate);
    plateText->GetComponent<RectTransform>()->Stretch(6.0f);
    b.Label(plateText, "lvl_n", kMinTextSize)->color = kFill;
    // Fills the number into the translated level text, in place of a real fighter's level.
    plateText->GetComponent<LocalizedText>()->tokens = {"7"};
}

}  // namespace vd
