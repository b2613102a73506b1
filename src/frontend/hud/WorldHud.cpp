/*
 * Draws the labels that hang over things in the arena: fighter plates, floating combat numbers,
 * rune timers, chest bars and vendor names. A periodic scan collects the components that hold the
 * values, and LateUpdate copies those values onto world-space canvases. The canvases are pooled by
 * kind: each frame hands out slots from the front, builds a new one only when the pool is used up,
 * and hides the slots left over. A slot therefore belongs to no particular fighter or chest, and
 * whatever differs between owners has to be written again every frame.
 */
#include "frontend/hud/WorldHud.h"

#include <algorithm>
#include <string>
#include <utility>

#include "arena/PlayerUi.h"
#include "combat/ChestIndicator.h"
#include "combat/NpcUi.h"
#include "combat/RuneIndicator.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiImage.h"
#include "frontend/hud/HudCanvas.h"
#include "progression/LocalizedText.h"

namespace vd {
namespace {

const glm::vec4 kTrack{0.05f, 0.05f, 0.07f, 0.8f};
const glm::vec4 kHealth{0.35f, 0.85f, 0.35f, 1.0f};
const glm::vec4 kOutline{0.0f, 0.0f, 0.0f, 0.9f};
const glm::vec4 kChest{0.95f, 0.75f, 0.2f, 1.0f};
const glm::vec4 kTimer{0.85f, 0.9f, 1.0f, 1.0f};
const glm::vec4 kVendorName{1.0f, 0.86f, 0.45f, 1.0f};  // warm, apart from the fighters' record colours
constexpr glm::vec2 kVendorNameSize{320.0f, 48.0f};
constexpr float kVendorNameTextSize = 32.0f;
constexpr glm::vec2 kPlateSize{240.0f, 64.0f};
constexpr glm::vec2 kNumberSize{220.0f, 70.0f};
constexpr glm::vec2 kChestBarSize{170.0f, 20.0f};
constexpr float kNickSize = 28.0f;
constexpr float kNumberTextSize = 44.0f;
constexpr float kOutlineWidth = 3.0f;
constexpr float kNumberScaleStep = 0.1f;  // a floating number's scale moves in steps of this
constexpr float kPlateDistance = 14.0f;  // world units from the camera at which a plate shows at its size

// Creates a UI object with its RectTransform already in place, which the callers fetch and use
// without a null check. A null parent puts the object at the root of the world.
GameObject* Node(World& world, const std::string& name, GameObject* parent) {
    GameObject* go = world.Create(name, parent ? &parent->transform() : nullptr);
    go->AddComponent<RectTransform>();
    return go;
}

UIText* Text(GameObject& go, float size) {
    auto* text = go.AddComponent<UIText>();
    text->fontSize = size;
    // The floor for best fit is 20, or the text's own size when that is smaller, so the minimum
    // can't exceed the font size.
    text->minFontSize = std::min(size, 20.0f);
    text->bestFit = true;
    text->outlineWidth = kOutlineWidth;
    text->outlineColor = kOutline;
    go.AddComponent<LocalizedText>();  // the active language's font
    return text;
}

// Accepts null, and calls SetActive only on a real change, so callers may ask for the same state
// every frame. It compares the object's own flag, not whether its parents are active.
void Show(GameObject* object, bool on) {
    if (object && object->activeSelf() != on) object->SetActive(on);
}

}  // namespace

// The list has to be stored before any label is built, because AnchoredCanvas gives it to each
// canvas at creation. Labels are built later, in LateUpdate.
WorldHud* WorldHud::Place(World& world, std::vector<Ref<RectTransform>> taken) {
    GameObject* root = world.Create(kName);
    auto* hud = root->AddComponent<WorldHud>();
    hud->taken_ = std::move(taken);
    return hud;
}

// Shared base of all the label kinds: a canvas under this HUD's object, with the distance and
// keep-out settings in one place. The caller adds the contents, and LateUpdate sets the world
// position.
Canvas* WorldHud::AnchoredCanvas(const std::string& name, glm::vec2 size) {
    GameObject* root = Node(world(), name, &gameObject());
    root->GetComponent<RectTransform>()->sizeDelta = size;
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->referenceDistance = kPlateDistance;
    canvas->keepBelowTop = HudCanvas::kTopBarBottom;  // never under the top bar's counters
    canvas->keepClearOf = taken_;                      // nor under the pause button or the kill feed
    return canvas;
}

void WorldHud::Rescan() {
    // Without a component added or removed since the last walk it would find the same ones
    // (those of objects destroyed since read as gone).
    const std::uint64_t version = world().componentsVersion();
    if (version == scannedVersion_) return;
    // Stored before the walk. Building labels adds components too, so the next scan that comes due
    // after new labels were made walks the world again.
    scannedVersion_ = version;
    fighters_.clear();
    runes_.clear();
    chests_.clear();
    vendors_.clear();
    for (GameObject* object : world().Objects()) {
        if (auto* vendor = object->GetComponent<NpcUi>()) vendors_.emplace_back(vendor);
        if (auto* ui = object->GetComponent<PlayerUi>()) fighters_.emplace_back(ui);
        if (auto* rune = object->GetComponent<RuneIndicator>()) runes_.emplace_back(rune);
        if (auto* chest = object->GetComponent<ChestIndicator>()) chests_.emplace_back(chest);
    }
}

// Builds one pool slot: the nick, and a health track with the fill as its child so that it draws
// over the track. The index only makes the object's name; text, colour and fill amount come from
// LateUpdate.
WorldHud::Plate WorldHud::MakePlate(int index) {
    Canvas* canvas = AnchoredCanvas("Plate" + std::to_string(index), kPlateSize);
    GameObject& root = canvas->gameObject();
    GameObject* nick = Node(world(), "Nick", &root);
    nick->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, 0.0f}, {kPlateSize.x, 36.0f});
    UIText* nickText = Text(*nick, kNickSize);
    GameObject* track = Node(world(), "Health", &root);
    track->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 4.0f}, {160.0f, 16.0f});
    track->AddComponent<UiImage>()->color = kTrack;
    GameObject* fill = Node(world(), "Fill", track);
    fill->GetComponent<RectTransform>()->Stretch(2.0f);
    auto* fillImage = fill->AddComponent<UiImage>();
    fillImage->color = kHealth;
    fillImage->fillMethod = UiFillMethod::Horizontal;
    return Plate{Ref<Canvas>(canvas), Ref<UIText>(nickText), Ref<UiImage>(fillImage)};
}

WorldHud::Number WorldHud::MakeNumber(int index) {
    Canvas* canvas = AnchoredCanvas("Number" + std::to_string(index), kNumberSize);
    GameObject* text = Node(world(), "Text", &canvas->gameObject());
    text->GetComponent<RectTransform>()->Stretch();
    return Number{Ref<Canvas>(canvas), Ref<UIText>(Text(*text, kNumberTextSize))};
}

WorldHud::Number WorldHud::MakeTimer(int index) {
    Number timer = MakeNumber(index);
    // Built as a number and then renamed, so "Number0" becomes "RuneTimer0" and can't be confused
    // with the combat numbers' own "Number0".
    timer.canvas->gameObject().name = "RuneTimer" + std::to_string(index);
    // Set once here, since all timers share this colour and LateUpdate writes only their text.
    timer.text->color = kTimer;
    return timer;
}

WorldHud::Plate WorldHud::MakeChestBar(int index) {
    Canvas* canvas = AnchoredCanvas("ChestBar" + std::to_string(index), kChestBarSize);
    canvas->gameObject().AddComponent<UiImage>()->color = kTrack;
    GameObject* fill = Node(world(), "Fill", &canvas->gameObject());
    fill->GetComponent<RectTransform>()->Stretch(3.0f);
    auto* fillImage = fill->AddComponent<UiImage>();
    fillImage->color = kChest;
    fillImage->fillMethod = UiFillMethod::Horizontal;
    // A chest bar reuses Plate with an empty nick reference, so code that handles these slots must
    // not expect a text.
    return Plate{Ref<Canvas>(canvas), {}, Ref<UiImage>(fillImage)};
}

WorldHud::Number WorldHud::MakeVendorName(int index) {
    Canvas* canvas = AnchoredCanvas("VendorName" + std::to_string(index), kVendorNameSize);
    GameObject* text = Node(world(), "Text", &canvas->gameObject());
    text->GetComponent<RectTransform>()->Stretch();
    UIText* label = Text(*text, kVendorNameTextSize);
    label->color = kVendorName;
    return Number{Ref<Canvas>(canvas), Ref<UIText>(label)};
}

void WorldHud::LateUpdate() {
    if (!world().viewed()) return;  // nothing here but what is drawn
    // The scan is throttled, so a component added between scans gets its label only at a later
    // one. One destroyed in between reads as null and is skipped by the loops below.
    if (Time::time() >= nextScan_) {
        nextScan_ = Time::time() + kRescanSeconds;
        Rescan();
    }
    // These count the slots used so far this frame. They run across all fighters, so the numbers
    // of several fighters share one pool.
    size_t plate = 0;
    size_t number = 0;
    for (const Ref<PlayerUi>& ref : fighters_) {
        const PlayerUi* ui = ref.get();
        if (!ui) continue;
        if (ui->shown && ui->gameObject().activeInHierarchy()) {
            if (plate == plates_.size()) plates_.push_back(MakePlate(static_cast<int>(plate)));
            // Taken after the push_back above, which may move the vector's elements and would
            // leave an earlier reference dangling.
            const Plate& p = plates_[plate++];
            if (Canvas* c = p.canvas.get()) {
                Show(&c->gameObject(), true);
                c->worldPosition = ui->anchor;
            }
            if (UIText* t = p.nick.get()) {
                // The text is assigned only when it differs, while the colour is written every
                // frame because the slot may have served another fighter in the last one.
                if (t->text != ui->nick) t->text = ui->nick;
                t->color = ui->nickColor;
            }
            if (UiImage* f = p.fill.get()) f->fillAmount = ui->healthFill;
        }
        // Outside the check above on purpose of the flow: a fighter whose plate is hidden still
        // has its live numbers drawn.
        for (const FloatingCombatText& flying : ui->numbers()) {
            if (!flying.alive) continue;
            if (number == numbers_.size()) numbers_.push_back(MakeNumber(static_cast<int>(number)));
            const Number& n = numbers_[number++];
            if (Canvas* c = n.canvas.get()) {
                Show(&c->gameObject(), true);
                c->worldPosition = flying.position;
                // in steps, so the growing and shrinking number keeps a handful of text sizes
                const glm::vec3 scale = flying.scale * flying.fontScale;
                // Rounded to the nearest step on each axis: 1.27 becomes 1.3, and anything below
                // 0.05 becomes 0.
                c->gameObject().transform().SetLocalScale(glm::round(scale / kNumberScaleStep) * kNumberScaleStep);
            }
            if (UIText* t = n.text.get()) {
                if (t->text != flying.text) t->text = flying.text;
                t->color = flying.color;
                // The outline fades along with the text: at a text alpha of 0.5 it is 0.9 * 0.5 =
                // 0.45. A negative alpha counts as 0.
                t->outlineColor.a = kOutline.a * std::max(0.0f, flying.color.a);
            }
        }
    }
    size_t timer = 0;
    for (const Ref<RuneIndicator>& ref : runes_) {
        const RuneIndicator* rune = ref.get();
        // A rune with an empty timer text takes no slot, so the slots in use stay contiguous from
        // 0.
        if (!rune || !rune->gameObject().activeInHierarchy() || rune->timer.empty()) continue;
        if (timer == timers_.size()) timers_.push_back(MakeTimer(static_cast<int>(timer)));
        const Number& n = timers_[timer++];
        if (Canvas* c = n.canvas.get()) {
            Show(&c->gameObject(), true);
            c->worldPosition = rune->transform().position();
        }
        if (UIText* t = n.text.get(); t && t->text != rune->timer) t->text = rune->timer;
    }
    size_t bar = 0;
    for (const Ref<ChestIndicator>& ref : chests_) {
        const ChestIndicator* chest = ref.get();
        // Unlike runes and vendors, a chest has no text to test, so every active one gets a bar,
        // whatever its health.
        if (!chest || !chest->gameObject().activeInHierarchy()) continue;
        if (bar == chestBars_.size()) chestBars_.push_back(MakeChestBar(static_cast<int>(bar)));
        const Plate& p = chestBars_[bar++];
        if (Canvas* c = p.canvas.get()) {
            Show(&c->gameObject(), true);
            c->worldPosition = chest->transform().position();
        }
        if (UiImage* f = p.fill.get()) f->fillAmount = chest->health;
    }
    size_t name = 0;
    for (const Ref<NpcUi>& ref : vendors_) {
        const NpcUi* vendor = ref.get();
        // A vendor without a name is passed over before a slot is taken, so no blank label is
        // placed.
        if (!vendor || !vendor->gameObject().activeInHierarchy() || vendor->nick.empty()) continue;
        if (name == vendorNames_.size()) vendorNames_.push_back(MakeVendorName(static_cast<int>(name)));
        const Number& n = vendorNames_[name++];
        if (Canvas* c = n.canvas.get()) {
            Show(&c->gameObject(), true);
            c->worldPosition = vendor->anchor;
        }
        if (UIText* t = n.text.get(); t && t->text != vendor->nick) t->text = vendor->nick;
    }
    // From here on each pool hides what this frame didn't use. With five slots built and three
    // handed out, slots 3 and 4 go inactive and wait for reuse. This has to follow the loops
    // above, whose final counters mark where the unused slots begin.
    for (size_t i = name; i < vendorNames_.size(); ++i) {
        if (Canvas* c = vendorNames_[i].canvas.get()) Show(&c->gameObject(), false);
    }
    for (size_t i = timer; i < timers_.size(); ++i) {
        if (Canvas* c = timers_[i].canvas.get()) Show(&c->gameObject(), false);
    }
    for (size_t i = bar; i < chestBars_.size(); ++i) {
        if (Canvas* c = chestBars_[i].canvas.get()) Show(&c->gameObject(), false);
    }
    for (size_t i = plate; i < plates_.size(); ++i) {
        if (Canvas* c = plates_[i].canvas.get()) Show(&c->gameObject(), false);
    }
    for (size_t i = number; i < numbers_.size(); ++i) {
        if (Canvas* c = numbers_[i].canvas.get()) Show(&c->gameObject(), false);
    }
}

}  // namespace vd
