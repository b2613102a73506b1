#include "frontend/hud/HudCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/ArenaController.h"
#include "arena/GameController.h"
#include "arena/HudImage.h"
#include "arena/HudSlider.h"
#include "arena/PlayerController.h"
#include "combat/BonusAdsOfferController.h"
#include "combat/GameResultController.h"
#include "combat/LeagueCompletedController.h"
#include "combat/NpcUi.h"
#include "combat/RankUpController.h"
#include "combat/RankUpWindow.h"
#include "combat/Vendor.h"
#include "combat/WeaponData.h"
#include "combat/CharacterData.h"
#include "combat/ReviveController.h"
#include "combat/SessionUpgrades.h"
#include "combat/StageIndicator.h"
#include "combat/Summary.h"
#include "combat/SummaryRow.h"
#include "combat/ZoneCompletedController.h"
#include "core/Input.h"
#include "engine/GameObject.h"
#include "frontend/QualityColor.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiJoystick.h"
#include "engine/ui/UiSystem.h"
#include "frontend/FadeScreen.h"
#include "frontend/LoadingScreen.h"
#include "frontend/RankRewardCell.h"
#include "frontend/hud/HudSafeArea.h"
#include "frontend/hud/HudView.h"
#include "frontend/hud/PanelMotion.h"
#include "frontend/hud/WorldHud.h"
#include "progression/ArmoryManager.h"
#include "progression/ItemDisplayName.h"
#include "services/AdsLoader.h"
#include "progression/LocalizedText.h"
#include "frontend/menu/ItemScreenLayout.h"

namespace vd {
namespace {

// Colours (RGBA 0..1): light text over the scene with a dark outline, dark panels.
const glm::vec4 kText{0.97f, 0.97f, 0.95f, 1.0f};
const glm::vec4 kOutline{0.0f, 0.0f, 0.0f, 0.9f};
const glm::vec4 kGold{1.0f, 0.84f, 0.3f, 1.0f};
const glm::vec4 kShade{0.04f, 0.05f, 0.08f, 0.72f};    // panels over the scene
const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};         // the scene behind a modal panel
const glm::vec4 kPanel{0.12f, 0.14f, 0.2f, 1.0f};
const glm::vec4 kTrack{0.08f, 0.09f, 0.12f, 0.85f};
const glm::vec4 kXp{0.35f, 0.75f, 1.0f, 1.0f};
const glm::vec4 kRankNow{0.93f, 0.73f, 0.1f, 1.0f};
const glm::vec4 kRankGain{0.45f, 0.95f, 0.45f, 1.0f};
const glm::vec4 kButton{0.22f, 0.47f, 0.85f, 1.0f};
const glm::vec4 kButtonQuiet{0.3f, 0.32f, 0.38f, 1.0f};
const glm::vec4 kButtonAdvert{0.95f, 0.6f, 0.12f, 1.0f};
const glm::vec4 kAttack{0.85f, 0.25f, 0.2f, 0.95f};
const glm::vec4 kAbility{0.16f, 0.2f, 0.3f, 0.9f};
const glm::vec4 kCooldown{0.0f, 0.0f, 0.0f, 0.62f};
const glm::vec4 kIcon{0.95f, 0.95f, 0.97f, 1.0f};
const glm::vec4 kFlagDown{0.4f, 0.42f, 0.48f, 1.0f};
const glm::vec4 kCard{0.16f, 0.19f, 0.28f, 1.0f};
const glm::vec4 kPictureBack{0.62f, 0.66f, 0.76f, 1.0f};  // behind a card's picture, so its dark ink reads
constexpr const char* kPanelSprite = "ui/hud_panel";    // opaque: nothing of the HUD shows through
// Panels are drawn nine-sliced: corners of this size (canvas units) whatever the panel's size,
// so the rounded corners and the rim keep their shape and the middle is one cheap colour.
constexpr float kPanelCorner = 72.0f;
const glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
const glm::vec4 kLoadingBack{0.05f, 0.06f, 0.09f, 1.0f};
const glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kNote{1.0f, 0.62f, 0.5f, 1.0f};    // an advert that did not pay

// Text sizes at the reference resolution.
constexpr float kHudNumberSize = 44.0f;
constexpr float kTitleSize = 60.0f;
constexpr float kButtonTextSize = 40.0f;
constexpr float kBodySize = 34.0f;
constexpr float kMinTextSize = 28.0f;
constexpr float kStreakSize = 72.0f;
constexpr float kOutlineWidth = 3.0f;

// Layout in canvas units.
constexpr float kEdge = 32.0f;               // margin from the screen edges
constexpr float kTopBarHeight = 96.0f;
static_assert(kEdge + kTopBarHeight == HudCanvas::kTopBarBottom, "the plates' band is the top bar");
constexpr float kIconSize = 56.0f;
constexpr float kPauseSize = 140.0f;
constexpr float kAttackSize = 260.0f;        // the largest target
constexpr float kAbilitySize = 160.0f;
constexpr float kArcRadius = 300.0f;         // ability centres from the attack button's centre
constexpr std::array<float, 3> kArcDegrees = {180.0f, 135.0f, 90.0f};  // left, up-left, up
constexpr float kFeedRowHeight = 56.0f;
constexpr float kFeedWidth = 620.0f;
constexpr float kStreakWidth = 1920.0f - 2.0f * (kFeedWidth + kEdge + 24.0f);  // centred, clear of the feed
constexpr float kCardWidth = 440.0f;
constexpr float kCardHeight = 520.0f;
constexpr float kCardGap = 60.0f;
constexpr float kButtonHeight = 140.0f;
constexpr float kButtonTextInset = 26.0f;    // a button's label keeps clear of its rim
constexpr float kButtonWidth = 460.0f;
constexpr float kPanelWidth = 1100.0f;
constexpr float kPanelHeight = 860.0f;
constexpr float kFlagSize = 110.0f;
constexpr float kPi = 3.14159265f;
constexpr int kRewardCells = 4;              // reward cells the rank-up window has room for
constexpr float kRewardCellWidth = 240.0f;  // four and their gaps in the window's width
constexpr float kWideRewardCellWidth = 420.0f;  // one or two cells: room for a long name on two lines
constexpr size_t kWideRewardCells = 2;
constexpr float kRewardCellGap = 30.0f;
constexpr const char* kFadeOutState = "FadeOut";  // the transition panels' fade-out state
constexpr int kAbilitySlots = PlayerController::kSlots;

// `t` is `root` or below it.
bool Within(const Transform& t, const Transform& root) {
    for (const Transform* at = &t; at; at = at->parent()) {
        if (at == &root) return true;
    }
    return false;
}

class Builder {
public:
    Builder(World& world, GameController& flow, HudView& view, HudSafeArea& safe)
        : world_(world), flow_(&flow), view_(view), safe_(safe) {}

    GameObject* Node(const std::string& name, GameObject& parent) {
        GameObject* go = world_.Create(name, &parent.transform());
        go->AddComponent<RectTransform>();
        return go;
    }
    GameObject* Placed(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
        GameObject* go = Node(name, parent);
        go->GetComponent<RectTransform>()->Place(anchor, at, size);
        return go;
    }
    // `go` (whose parent spans the whole screen) kept inside the safe area.
    GameObject* Safe(GameObject* go) {
        safe_.Add(*go->GetComponent<RectTransform>());
        return go;
    }
    GameObject* Filled(const std::string& name, GameObject& parent, float inset = 0.0f) {
        GameObject* go = Node(name, parent);
        go->GetComponent<RectTransform>()->Stretch(inset);
        return go;
    }
    UiImage* Image(GameObject& go, const glm::vec4& color, const std::string& sprite = "") {
        auto* image = go.AddComponent<UiImage>();
        image->color = color;
        image->sprite = sprite;
        image->raycastTarget = false;
        if (sprite == kPanelSprite) image->sliceBorder = kPanelCorner;
        return image;
    }
    UIText* Text(GameObject& go, float size, UIText::HAlign align = UIText::HAlign::Center) {
        auto* text = go.AddComponent<UIText>();
        text->color = kText;
        text->fontSize = size;
        text->minFontSize = std::min(size, kMinTextSize);
        text->bestFit = true;
        text->hAlign = align;
        text->outlineWidth = kOutlineWidth;
        text->outlineColor = kOutline;
        go.AddComponent<LocalizedText>();  // the active language's font; the text comes from the flow
        return text;
    }
    UIText* Label(GameObject& go, const char* key, float size, UIText::HAlign align = UIText::HAlign::Center) {
        UIText* text = Text(go, size, align);
        go.GetComponent<LocalizedText>()->key = key;
        return text;
    }
    UiButton* Button(GameObject& go, const char* key, const glm::vec4& color, std::function<void()> onClick) {
        auto* image = go.AddComponent<UiImage>();
        image->color = color;
        image->sprite = "ui/button";
        auto* button = go.AddComponent<UiButton>();
        button->onClick.Add(std::move(onClick));
        if (key) Label(*Filled("Label", go, kButtonTextInset), key, kButtonTextSize);
        return button;
    }
    UiButton* PressButton(GameObject& go, const char* key, const glm::vec4& color, const char* name) {
        Ref<GameController> flow = flow_;
        return Button(go, key, color, [flow, name] {
            if (GameController* f = flow.get()) f->Press(name);
        });
    }
    // How a modal panel dims the scene behind it: with a dim of its own, or with the one dim
    // that the windows handing over to each other share (SharedDim).
    enum class Dim { Own, Shared };
    // A panel over the whole screen that is shown while `source` is, fading in and out with it.
    GameObject* Modal(const std::string& name, GameObject& parent, Ref<GameObject> source, glm::vec2 size,
                      Dim dim = Dim::Own) {
        return Modal(name, parent, [source] { return source && source->activeInHierarchy(); }, size, dim);
    }
    GameObject* Modal(const std::string& name, GameObject& parent, std::function<bool()> shown, glm::vec2 size,
                      Dim dim = Dim::Own) {
        GameObject* cover = Filled(name, parent);
        // the scene behind takes no taps either way
        Image(*cover, dim == Dim::Own ? kDim : kClear)->raycastTarget = true;
        if (dim == Dim::Shared) sharedDimSources_->push_back(shown);
        GameObject* panel = Safe(Placed("Panel", *cover, {0.5f, 0.5f}, {0.0f, 0.0f}, size));  // the dim covers all
        Image(*panel, kPanel, kPanelSprite);
        FadeWith(*cover, panel, std::move(shown), true);
        return panel;
    }
    // The dim behind the windows that follow one another (the revive offer, the vendors' offers,
    // the result and the zone, league and rank-up windows over it): drawn while any of them is
    // shown, so while one gives way to the next the scene stays as dark as under one, instead
    // of darkening twice over as two fading dims would. Made before those windows, so it lies
    // under them.
    void SharedDim(GameObject& root) {
        GameObject* dim = Filled("Dim", root);
        Image(*dim, kDim);
        FadeWith(*dim, nullptr, [sources = sharedDimSources_] {
            return std::any_of(sources->begin(), sources->end(), [](const std::function<bool()>& shown) { return shown(); });
        }, false);
    }
    // `cover` is drawn while `shown` holds and fades in and out with it (PanelMotion); `moved`
    // takes the motion's slide. With `focusFirst`, keys and the d-pad work it at once: the
    // focus goes onto its first button while it is open.
    void FadeWith(GameObject& cover, GameObject* moved, std::function<bool()> shown, bool focusFirst) {
        auto* group = cover.AddComponent<UiGroup>();
        World* w = &world_;
        Ref<GameObject> coverRef(&cover);
        Ref<RectTransform> movedRef(moved ? moved->GetComponent<RectTransform>() : nullptr);
        const glm::vec2 home = moved ? movedRef->anchoredPosition : glm::vec2(0.0f);
        Ref<UiGroup> groupRef(group);
        auto motion = std::make_shared<PanelMotion>();
        Bind([w, coverRef, movedRef, home, groupRef, shown = std::move(shown), motion, focusFirst] {
            GameObject* c = coverRef.get();
            if (!c) return;
            const PanelMotion::Look look = motion->Advance(shown(), Time::deltaTime());
            if (c->activeSelf() != look.drawn) c->SetActive(look.drawn);
            if (UiGroup* g = groupRef.get()) {
                g->alpha = look.alpha;
                g->interactable = look.interactive;
            }
            if (RectTransform* m = movedRef.get()) m->anchoredPosition = home + glm::vec2(0.0f, look.slide);
            if (!look.drawn) return;
            UiSystem& ui = w->System<UiSystem>();
            const UiSelectable* selected = ui.selected();
            const bool inside = selected && Within(selected->transform(), c->transform());
            if (!look.interactive) {
                if (inside) ui.Select(nullptr);  // a closing panel keeps no focus
                return;
            }
            if (!focusFirst || (inside && selected->gameObject().activeInHierarchy())) return;
            if (auto* first = c->GetComponentInChildren<UiButton>()) ui.Select(first);
        });
        cover.SetActive(false);
    }

    // ---- bindings ----
    void Bind(HudView::Binding binding) { view_.Bind(std::move(binding)); }
    void ShowWith(GameObject& target, Ref<GameObject> source) {
        Ref<GameObject> shown(&target);
        Bind([shown, source] {
            GameObject* s = source.get();
            GameObject* t = shown.get();
            const bool on = s && s->activeInHierarchy();
            if (t && t->activeSelf() != on) t->SetActive(on);
        });
        target.SetActive(false);
    }
    void CopyText(UIText& target, Ref<UIText> source) {
        Ref<UIText> to(&target);
        Bind([to, source] {
            const UIText* s = source.get();
            UIText* t = to.get();
            if (!t) return;
            const std::string& text = s ? s->text : std::string();
            if (t->text != text) t->text = text;
        });
    }
    void CopyFill(UiImage& target, Ref<HudImage> source) {
        Ref<UiImage> to(&target);
        Bind([to, source] {
            if (UiImage* t = to.get()) t->fillAmount = source ? source->fillAmount : 0.0f;
        });
    }

    GameController* flow() const { return flow_.get(); }
    Ref<GameController> flowRef() const { return flow_; }

private:
    World& world_;
    Ref<GameController> flow_;
    HudView& view_;
    HudSafeArea& safe_;
    // what the shared dim is drawn for (the windows made with Dim::Shared)
    std::shared_ptr<std::vector<std::function<bool()>>> sharedDimSources_ =
        std::make_shared<std::vector<std::function<bool()>>>();
};

// The player's control, looked up until the match has placed it and then kept.
class ControlCache {
public:
    explicit ControlCache(World& world) : world_(&world) {}
    PlayerController* Get() {
        if (!control_) control_ = Ref<PlayerController>(world_->FindObjectOfType<PlayerController>());
        return control_.get();
    }

private:
    World* world_;
    Ref<PlayerController> control_;
};

Ref<GameObject> ObjectOf(Component* component) {
    return component ? Ref<GameObject>(&component->gameObject()) : Ref<GameObject>();
}

void BuildTopBar(Builder& make, GameObject& root, GameController& flow) {
    GameObject* bar = make.Node("TopBar", root);
    auto* rt = bar->GetComponent<RectTransform>();
    rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt->pivot = {0.5f, 1.0f};
    rt->SetOffsets({kEdge, -kEdge - kTopBarHeight}, {-kEdge, -kEdge});
    make.Safe(bar);

    GameObject* level = make.Placed("Level", *bar, {0.0f, 0.5f}, {0.0f, 12.0f}, {200.0f, 64.0f});
    make.CopyText(*make.Text(*level, kHudNumberSize, UIText::HAlign::Left), flow.level);
    GameObject* xpTrack = make.Placed("XpBar", *bar, {0.0f, 0.5f}, {0.0f, -34.0f}, {360.0f, 18.0f});
    make.Image(*xpTrack, kTrack);
    GameObject* xpFill = make.Filled("Fill", *xpTrack, 3.0f);
    UiImage* xp = make.Image(*xpFill, kXp);
    xp->fillMethod = UiFillMethod::Horizontal;
    {
        Ref<UiImage> to(xp);
        Ref<HudSlider> source = flow.xpBar;
        make.Bind([to, source] {
            if (UiImage* t = to.get()) t->fillAmount = source ? source->value : 0.0f;
        });
    }

    // kills, coins and (league mode) fighters left, each an icon and a number
    auto counter = [&](const char* name, const char* icon, float x, Ref<UIText> source) {
        GameObject* box = make.Placed(name, *bar, {0.0f, 0.5f}, {x, 0.0f}, {240.0f, kTopBarHeight});
        GameObject* picture = make.Placed("Icon", *box, {0.0f, 0.5f}, {0.0f, 0.0f}, {kIconSize, kIconSize});
        make.Image(*picture, kIcon, icon);
        GameObject* number = make.Placed("Value", *box, {0.0f, 0.5f}, {kIconSize + 12.0f, 0.0f}, {170.0f, 64.0f});
        make.CopyText(*make.Text(*number, kHudNumberSize, UIText::HAlign::Left), std::move(source));
        return box;
    };
    counter("Kills", "icons/skull", 420.0f, flow.kills);
    GameObject* coins = counter("Coins", "icons/coin", 680.0f, flow.coins);
    coins->transform().Find("Icon")->gameObject().GetComponent<UiImage>()->color = kGold;
    GameObject* alive = counter("Alive", "icons/star", 940.0f, flow.players);
    make.ShowWith(*alive, flow.alive);

    GameObject* pause = make.Placed("Pause", *bar, {1.0f, 1.0f}, {0.0f, 0.0f}, {kPauseSize, kPauseSize});
    make.PressButton(*pause, nullptr, kButtonQuiet, "menu")->navigable = false;  // Escape and Start open it
    make.Image(*make.Filled("Icon", *pause, 30.0f), kIcon, "icons/pause");
}

void BuildControls(Builder& make, GameObject& root, World& world) {
    // the floating stick: a touch zone over the left half, the base appears under the thumb
    GameObject* stick = make.Node("Stick", root);
    auto* zone = stick->GetComponent<RectTransform>();
    zone->SetAnchors({0.0f, 0.0f}, {0.5f, 0.8f});
    zone->SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
    make.Safe(stick);
    make.Image(*stick, kClear)->raycastTarget = true;
    GameObject* base = make.Placed("Base", *stick, {0.0f, 0.0f}, {320.0f, 300.0f}, {260.0f, 260.0f});
    make.Image(*base, {1.0f, 1.0f, 1.0f, 0.55f}, "icons/joystick_base");
    GameObject* thumb = make.Placed("Thumb", *base, {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f});
    make.Image(*thumb, {1.0f, 1.0f, 1.0f, 0.85f}, "icons/joystick_thumb");
    auto* joystick = stick->AddComponent<UiJoystick>();
    joystick->base = Ref<RectTransform>(base->GetComponent<RectTransform>());
    joystick->thumb = Ref<RectTransform>(thumb->GetComponent<RectTransform>());

    // attack and the three abilities in an arc at the bottom right
    GameObject* controls = make.Safe(make.Placed("Controls", root, {1.0f, 0.0f}, {-kEdge - 40.0f, kEdge + 40.0f},
                                                 {kAttackSize, kAttackSize}));
    controls->GetComponent<RectTransform>()->pivot = {1.0f, 0.0f};
    GameObject* attack = make.Filled("Attack", *controls);
    // the fighter's buttons have their own keys and pad buttons: the focus never rests on them
    make.Button(*attack, nullptr, kAttack, [] { Input::PressButton(Input::Button::Attack); })->navigable = false;
    make.Image(*make.Filled("Icon", *attack, 56.0f), kIcon, "icons/attack");

    auto controlOf = std::make_shared<ControlCache>(world);
    for (int k = 0; k < kAbilitySlots; ++k) {
        const float a = kArcDegrees[static_cast<size_t>(k)] * kPi / 180.0f;
        const glm::vec2 at{std::cos(a) * kArcRadius, std::sin(a) * kArcRadius};
        GameObject* slot = make.Placed("Ability" + std::to_string(k + 1), *controls, {0.5f, 0.5f}, at,
                                       {kAbilitySize, kAbilitySize});
        const auto button = static_cast<Input::Button>(static_cast<int>(Input::Button::Ability1) + k);
        UiButton* press = make.Button(*slot, nullptr, kAbility, [button] { Input::PressButton(button); });
        press->navigable = false;
        UiImage* icon = make.Image(*make.Filled("Icon", *slot, 24.0f), kIcon);
        UiImage* cool = make.Image(*make.Filled("Cooldown", *slot, 6.0f), kCooldown);
        cool->fillMethod = UiFillMethod::Radial360;
        cool->fillOrigin = 2;  // from the top
        cool->fillClockwise = false;
        Ref<GameObject> shown(slot);
        Ref<UiButton> pressRef(press);
        Ref<UiImage> iconRef(icon), coolRef(cool);
        make.Bind([controlOf, k, shown, pressRef, iconRef, coolRef] {
            const PlayerController* control = controlOf->Get();
            const PlayerController::AbilityButton* values =
                control ? &control->abilityButtons[static_cast<size_t>(k)] : nullptr;
            const bool on = values && values->shown;
            if (GameObject* s = shown.get(); s && s->activeSelf() != on) s->SetActive(on);
            if (!on) return;
            if (UiButton* b = pressRef.get()) b->interactable = values->interactable;
            if (UiImage* i = iconRef.get()) {
                i->sprite = values->icon;
                // a ready ability shows its icon at full opacity, a cooling one dimmed
                i->color.a = values->interactable ? 1.0f : 0.5f;
            }
            if (UiImage* c = coolRef.get()) c->fillAmount = values->cooldownFill;
        });
        slot->SetActive(false);
    }
}

void BuildFeed(Builder& make, GameObject& root, GameController& flow) {
    GameObject* feed = make.Safe(make.Placed("KillFeed", root, {1.0f, 1.0f}, {-kEdge, -kEdge - kPauseSize - 24.0f},
                                             {kFeedWidth, kFeedRowHeight * HudCanvas::kFeedRows}));
    feed->GetComponent<RectTransform>()->pivot = {1.0f, 1.0f};
    {
        // the feed gives way to the cards, whose title would run over it
        Ref<GameObject> shown(feed);
        Ref<GameController> flowRef = make.flowRef();
        make.Bind([shown, flowRef] {
            const GameController* f = flowRef.get();
            const SessionUpgrades* picker = f ? f->sessionUpgrades.get() : nullptr;
            const bool on = !(picker && picker->shown);
            if (GameObject* t = shown.get(); t && t->activeSelf() != on) t->SetActive(on);
        });
    }
    for (int i = 0; i < HudCanvas::kFeedRows; ++i) {
        GameObject* row = make.Placed("Row" + std::to_string(i), *feed, {1.0f, 1.0f}, {0.0f, -kFeedRowHeight * i},
                                      {kFeedWidth, kFeedRowHeight - 6.0f});
        row->GetComponent<RectTransform>()->pivot = {1.0f, 1.0f};
        UiImage* back = make.Image(*row, kShade);
        const float half = (kFeedWidth - kFeedRowHeight) / 2.0f;
        UIText* who = make.Text(*make.Placed("Who", *row, {0.0f, 0.5f}, {8.0f, 0.0f}, {half - 16.0f, 48.0f}),
                                kMinTextSize, UIText::HAlign::Right);
        UiImage* skull =
            make.Image(*make.Placed("Skull", *row, {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f}), kIcon, "icons/skull");
        UIText* whom = make.Text(*make.Placed("Whom", *row, {1.0f, 0.5f}, {-8.0f, 0.0f}, {half - 16.0f, 48.0f}),
                                 kMinTextSize, UIText::HAlign::Left);
        Ref<GameObject> rowRef(row);
        Ref<UiImage> backRef(back), skullRef(skull);
        Ref<UIText> whoRef(who), whomRef(whom);
        Ref<Summary> summary = flow.summary;
        make.Bind([i, summary, rowRef, backRef, skullRef, whoRef, whomRef] {
            // the feed's rows are the summary's children, the newest last
            const SummaryRow* source = nullptr;
            if (const Summary* s = summary.get()) {
                int seen = 0;
                const Transform& list = s->transform();
                for (int c = list.childCount() - 1; c >= 0 && !source; --c) {
                    const GameObject& child = list.GetChild(c)->gameObject();
                    const SummaryRow* r = child.activeInHierarchy() ? child.GetComponent<SummaryRow>() : nullptr;
                    if (r && seen++ == i) source = r;
                }
            }
            GameObject* shown = rowRef.get();
            if (!shown) return;
            if (shown->activeSelf() != (source != nullptr)) shown->SetActive(source != nullptr);
            if (!source) return;
            auto copy = [&](const Ref<UIText>& from, const Ref<UIText>& to) {
                UIText* t = to.get();
                if (!t) return;
                if (const UIText* f = from.get()) {
                    if (t->text != f->text) t->text = f->text;
                    t->color = f->color;
                }
                t->color.a = source->alpha;
                t->outlineColor.a = kOutline.a * source->alpha;
            };
            copy(source->whoText, whoRef);
            copy(source->whomText, whomRef);
            if (UiImage* b = backRef.get()) b->color.a = kShade.a * source->alpha;
            if (UiImage* k = skullRef.get()) k->color.a = source->alpha;  // fades with its row
        });
        row->SetActive(false);
    }
}

void BuildStreakAndStages(Builder& make, GameObject& root, GameController& flow) {
    // as wide as the room left of the kill feed allows (longer texts shrink to fit)
    GameObject* streak = make.Safe(make.Placed("Streak", root, {0.5f, 1.0f}, {0.0f, -250.0f}, {kStreakWidth, 100.0f}));
    UIText* text = make.Text(*streak, kStreakSize);
    text->color = kGold;
    make.CopyText(*text, flow.streak);
    {
        // the flow fades the streak through its text's colour
        Ref<UIText> to(text);
        Ref<UIText> source = flow.streak;
        make.Bind([to, source] {
            if (UIText* t = to.get(); t && source) {
                t->color.a = source->color.a;
                t->outlineColor.a = kOutline.a * source->color.a;
            }
        });
    }

    StageIndicator* indicator = flow.stageIndicator.get();
    // in the column between the kill feed and its mirror, as the streak (which gives way to it)
    GameObject* stages = make.Safe(make.Placed("Stages", root, {0.5f, 1.0f}, {0.0f, -170.0f}, {kStreakWidth, 220.0f}));
    make.Image(*stages, kShade);
    make.Label(*make.Placed("Title", *stages, {0.5f, 1.0f}, {0.0f, -18.0f}, {kStreakWidth - 40.0f, 56.0f}), "stage_title",
               kBodySize);
    const size_t flags = indicator ? indicator->flags.size() : 0;
    for (size_t i = 0; i < flags; ++i) {
        const float x = (static_cast<float>(i) - (static_cast<float>(flags) - 1.0f) / 2.0f) * (kFlagSize + 60.0f);
        GameObject* flag = make.Placed("Flag" + std::to_string(i), *stages, {0.5f, 0.0f}, {x, 22.0f}, {kFlagSize, kFlagSize});
        UiImage* picture = make.Image(*flag, kFlagDown, "icons/star");
        GameObject* mark = make.Placed("Raised", *flag, {1.0f, 0.0f}, {0.0f, 0.0f}, {48.0f, 48.0f});
        make.Image(*mark, kRankGain, "icons/check");
        Ref<UiImage> pictureRef(picture);
        Ref<GameObject> source = indicator->flags[i];
        Ref<GameObject> markRef(mark);
        make.Bind([pictureRef, source, markRef] {
            // a raised flag: gold and ticked; one still to clear: grey without the tick
            const bool raised = source && source->activeSelf();
            if (UiImage* p = pictureRef.get()) p->color = raised ? kGold : kFlagDown;
            if (GameObject* m = markRef.get(); m && m->activeSelf() != raised) m->SetActive(raised);
        });
    }
    Ref<GameObject> source = ObjectOf(indicator);
    make.FadeWith(*stages, stages, [source] { return source && source->activeInHierarchy(); }, false);
    {
        // shown with the flow's text, but not over the cards (it would show through their dim
        // between the cards' title and the cards) nor over the stage flags, which stand where it does
        Ref<GameObject> shown(streak);
        Ref<GameObject> stagesDrawn(stages);  // while it is drawn, fading out included
        Ref<GameObject> streakSource = ObjectOf(flow.streak.get());
        Ref<GameController> flowRef = make.flowRef();
        make.Bind([shown, streakSource, flowRef, stagesDrawn] {
            const GameController* f = flowRef.get();
            const SessionUpgrades* picker = f ? f->sessionUpgrades.get() : nullptr;
            const bool on = streakSource && streakSource->activeInHierarchy() && !(picker && picker->shown) &&
                            !(stagesDrawn && stagesDrawn->activeSelf());
            if (GameObject* t = shown.get(); t && t->activeSelf() != on) t->SetActive(on);
        });
        streak->SetActive(false);
    }
}

void BuildCards(Builder& make, GameObject& root, World& world) {
    GameObject* cards = make.Filled("Cards", root);  // the dim over the whole screen, the cards in the safe area
    make.Image(*cards, kDim)->raycastTarget = true;
    make.Label(*make.Safe(make.Placed("Title", *cards, {0.5f, 0.5f}, {0.0f, kCardHeight / 2.0f + 70.0f}, {1200.0f, 80.0f})),
               "hud_cards_title", kTitleSize);
    auto controlOf = std::make_shared<ControlCache>(world);
    Ref<GameController> flowRef = make.flowRef();
    for (int i = 0; i < SessionUpgrades::kCardCount; ++i) {
        const float x = static_cast<float>(i - 1) * (kCardWidth + kCardGap);
        GameObject* card =
            make.Safe(make.Placed("Card" + std::to_string(i), *cards, {0.5f, 0.5f}, {x, 0.0f}, {kCardWidth, kCardHeight}));
        make.Button(*card, nullptr, kCard, [controlOf, i] {
            if (PlayerController* control = controlOf->Get()) control->TapCard(i);
        });
        card->GetComponent<UiImage>()->sprite = kPanelSprite;
        card->GetComponent<UiImage>()->sliceBorder = kPanelCorner;
        make.Image(*make.Placed("PictureBack", *card, {0.5f, 1.0f}, {0.0f, -30.0f}, {200.0f, 200.0f}), kPictureBack,
                   "ui/button");
        UiImage* picture = make.Image(*make.Placed("Picture", *card, {0.5f, 1.0f}, {0.0f, -40.0f}, {180.0f, 180.0f}), kIcon);
        UIText* kind = make.Text(*make.Placed("Kind", *card, {0.5f, 1.0f}, {0.0f, -235.0f}, {kCardWidth - 40.0f, 44.0f}),
                                 kMinTextSize);
        kind->color = kGold;
        UIText* text = make.Text(*make.Placed("Description", *card, {0.5f, 1.0f}, {0.0f, -295.0f}, {kCardWidth - 40.0f, 200.0f}),
                                 kBodySize);
        text->wrap = true;
        make.Label(*make.Placed("Key", *card, {0.5f, 0.0f}, {0.0f, -60.0f}, {120.0f, 50.0f}),
                   i == 0 ? "hud_card_key_1" : i == 1 ? "hud_card_key_2" : "hud_card_key_3", kMinTextSize);
        Ref<UiImage> pictureRef(picture);
        Ref<UIText> kindRef(kind), textRef(text);
        make.Bind([flowRef, i, pictureRef, kindRef, textRef] {
            const GameController* f = flowRef.get();
            SessionUpgrades* picker = f ? f->sessionUpgrades.get() : nullptr;
            if (!picker || !picker->shown) return;
            const UpgradePlacement& values = picker->Card(i);
            if (UiImage* p = pictureRef.get()) p->sprite = values.perkStyle ? values.perkImage : values.abilityImage;
            if (UIText* k = kindRef.get()) {
                const char* key = values.abilityStyle ? "hud_card_ability" : "hud_card_perk";
                if (auto* loc = k->gameObject().GetComponent<LocalizedText>(); loc && loc->key != key) {
                    loc->key = key;
                    loc->Start();
                }
            }
            if (UIText* t = textRef.get(); t && t->text != values.description) t->text = values.description;
        });
    }
    // shown while the picker is (the focus starts on the first card); keys 1-3 pick as the taps do
    auto pickerShown = [flowRef] {
        const GameController* f = flowRef.get();
        const SessionUpgrades* picker = f ? f->sessionUpgrades.get() : nullptr;
        return picker && picker->shown;
    };
    make.FadeWith(*cards, nullptr, pickerShown, true);
    make.Bind([controlOf, pickerShown] {
        if (!pickerShown()) return;
        for (int k = 0; k < SessionUpgrades::kCardCount; ++k) {
            const auto button = static_cast<Input::Button>(static_cast<int>(Input::Button::Ability1) + k);
            if (Input::ButtonDown(button)) {
                if (PlayerController* control = controlOf->Get()) control->TapCard(k);
                break;
            }
        }
    });
}

// Button `index` of a row of `count` centred low in a panel.
GameObject* ButtonRow(Builder& make, GameObject& panel, const char* name, float y, int count, int index) {
    const float x = (static_cast<float>(index) - (static_cast<float>(count) - 1.0f) / 2.0f) * (kButtonWidth + 50.0f);
    return make.Placed(name, panel, {0.5f, 0.0f}, {x, y}, {kButtonWidth, kButtonHeight});
}

void BuildMenu(Builder& make, GameObject& root, GameController& flow) {
    GameObject* panel = make.Modal("Menu", root, flow.menu, {700.0f, 720.0f});
    make.Label(*make.Placed("Title", *panel, {0.5f, 1.0f}, {0.0f, -80.0f}, {600.0f, 80.0f}), "menu_title", kTitleSize);
    Ref<GameController> flowRef = make.flowRef();
    GameObject* resume = make.Placed("Resume", *panel, {0.5f, 1.0f}, {0.0f, -200.0f}, {kButtonWidth, kButtonHeight});
    make.PressButton(*resume, "menu_resume", kButton, "menu");
    GameObject* restart = make.Placed("Restart", *panel, {0.5f, 1.0f}, {0.0f, -370.0f}, {kButtonWidth, kButtonHeight});
    make.Button(*restart, "result_restart", kButtonQuiet, [flowRef] {
        if (GameController* f = flowRef.get()) f->Restart();
    });
    GameObject* leave = make.Placed("Leave", *panel, {0.5f, 1.0f}, {0.0f, -540.0f}, {kButtonWidth, kButtonHeight});
    make.PressButton(*leave, "menu_leave", kButtonQuiet, "leave");
}

void BuildRevive(Builder& make, GameObject& root, GameController& flow) {
    ReviveController* revive = flow.reviveController.get();
    if (!revive) return;
    GameObject* panel = make.Modal("Revive", root, ObjectOf(revive), {kPanelWidth, 700.0f}, Builder::Dim::Shared);
    make.Label(*make.Placed("Title", *panel, {0.5f, 1.0f}, {0.0f, -80.0f}, {1000.0f, 80.0f}), "revive_title", kTitleSize);
    GameObject* dial = make.Placed("Countdown", *panel, {0.5f, 0.5f}, {0.0f, 40.0f}, {240.0f, 240.0f});
    make.Image(*dial, kTrack, "icons/heart");
    UiImage* ring = make.Image(*make.Filled("Fill", *dial), kRankGain, "icons/heart");
    ring->fillMethod = UiFillMethod::Radial360;
    ring->fillOrigin = 2;
    make.CopyFill(*ring, revive->countdownImage);
    UIText* seconds = make.Text(*make.Filled("Seconds", *dial, 40.0f), kTitleSize);
    make.CopyText(*seconds, revive->countdownText);
    make.PressButton(*ButtonRow(make, *panel, "Decline", 60.0f, 2, 0), "revive_decline", kButtonQuiet, "decline");
    make.PressButton(*ButtonRow(make, *panel, "Watch", 60.0f, 2, 1), "revive_watch", kButtonAdvert, "revive");
}

void BuildWindow(Builder& make, GameObject& parent, const char* name, Ref<GameObject> source, const char* titleKey,
                 Ref<UIText> body) {
    GameObject* panel = make.Modal(name, parent, std::move(source), {kPanelWidth, 640.0f}, Builder::Dim::Shared);
    make.Label(*make.Placed("Title", *panel, {0.5f, 1.0f}, {0.0f, -80.0f}, {1000.0f, 80.0f}), titleKey, kTitleSize);
    make.Image(*make.Placed("Picture", *panel, {0.5f, 0.5f}, {0.0f, 60.0f}, {160.0f, 160.0f}), kGold, "icons/trophy");
    if (body) {
        UIText* text = make.Text(*make.Placed("Text", *panel, {0.5f, 0.5f}, {0.0f, -90.0f}, {1000.0f, 120.0f}), kBodySize);
        text->wrap = true;
        make.CopyText(*text, std::move(body));
    }
    make.PressButton(*ButtonRow(make, *panel, "Close", 50.0f, 1, 0), "result_continue", kButton, "close");
}

// The item a reward cell stands for (the cell is named like it): its own icon (the family's
// picture when it has none, as in the menus' carousels), its shown name and its quality.
struct RewardItem {
    std::string picture;
    std::string name;
    Quality quality = Quality::Common;
};
std::optional<RewardItem> RewardItemOf(const std::string& name) {
    const ArmoryManager& armory = ArmoryManager::Instance();
    if (const WeaponData* weapon = armory.GetWeaponData(name))
        return RewardItem{ItemScreenLayout::IconOf(CellItem::Type::Weapon, name), ItemDisplayName::Of(name), weapon->quality};
    if (const CharacterData* character = armory.GetCharacterData(name))
        return RewardItem{ItemScreenLayout::IconOf(CellItem::Type::Character, name), ItemDisplayName::Of(name),
                          character->quality};
    return std::nullopt;
}

// The rank-up window: the new rank and, when the rank makes items available, their cells (the
// window's shown reward cells, in order: picture, name and quality label).
void BuildRankUp(Builder& make, GameObject& root, RankUpWindow& window) {
    GameObject* panel = make.Modal("RankUp", root, ObjectOf(&window), {kPanelWidth, 860.0f}, Builder::Dim::Shared);
    make.Label(*make.Placed("Title", *panel, {0.5f, 1.0f}, {0.0f, -50.0f}, {1000.0f, 80.0f}), "rank_up_title", kTitleSize);
    GameObject* badge = make.Placed("Rank", *panel, {0.5f, 1.0f}, {0.0f, -150.0f}, {150.0f, 150.0f});
    make.Image(*badge, kGold, "icons/rank");
    make.CopyText(*make.Text(*make.Placed("Value", *badge, {0.5f, 0.5f}, {0.0f, -4.0f}, {110.0f, 70.0f}), kTitleSize),
                  window.rankValue);
    GameObject* block = make.Placed("Rewards", *panel, {0.5f, 1.0f}, {0.0f, -320.0f}, {1000.0f, 310.0f});
    make.Label(*make.Placed("Title", *block, {0.5f, 1.0f}, {0.0f, 0.0f}, {1000.0f, 50.0f}), "rank_up_rewards", kBodySize);
    make.ShowWith(*block, window.rewardsBlock);
    struct Cell {
        Ref<GameObject> object;
        Ref<UiImage> frame, picture;
        Ref<UIText> name, quality;
        std::string item;                // the item drawn, and how (looked up when it changes)
        std::optional<RewardItem> look;
    };
    auto cells = std::make_shared<std::vector<Cell>>();
    for (int i = 0; i < kRewardCells; ++i) {
        GameObject* cell = make.Placed("Cell" + std::to_string(i), *block, {0.5f, 0.0f}, {0.0f, 0.0f},
                                       {kRewardCellWidth, 240.0f});
        UiImage* frame = make.Image(*cell, kCard, kPanelSprite);
        UiImage* picture = make.Image(*make.Placed("Picture", *cell, {0.5f, 1.0f}, {0.0f, -14.0f}, {92.0f, 92.0f}), kIcon);
        // two lines, as wide as the cell: an item's name can be a few words long
        GameObject* nameBox = make.Node("Name", *cell);
        nameBox->GetComponent<RectTransform>()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        nameBox->GetComponent<RectTransform>()->SetOffsets({8.0f, 50.0f}, {-8.0f, 134.0f});
        UIText* name = make.Text(*nameBox, kBodySize);
        name->wrap = true;
        UIText* quality = make.Text(*make.Placed("Quality", *cell, {0.5f, 0.0f}, {0.0f, 10.0f}, {kRewardCellWidth - 16.0f, 40.0f}),
                                    kMinTextSize);
        cells->push_back(Cell{Ref<GameObject>(cell), Ref<UiImage>(frame), Ref<UiImage>(picture), Ref<UIText>(name),
                              Ref<UIText>(quality), {}, std::nullopt});
        cell->SetActive(false);
    }
    Ref<GameObject> rewards = window.rewards;
    make.Bind([cells, rewards] {
        // the cells the window showed, each named like its item
        std::vector<const RankRewardCell*> shown;
        if (const GameObject* r = rewards.get()) {
            for (const Transform* child : r->transform().children()) {
                const GameObject& object = child->gameObject();
                const auto* cell = object.activeSelf() ? object.GetComponent<RankRewardCell>() : nullptr;
                if (cell && shown.size() < cells->size()) shown.push_back(cell);
            }
        }
        const float count = static_cast<float>(shown.size());
        for (size_t i = 0; i < cells->size(); ++i) {
            Cell& drawn = (*cells)[i];
            GameObject* object = drawn.object.get();
            if (!object) continue;
            const bool on = i < shown.size();
            if (object->activeSelf() != on) object->SetActive(on);
            if (!on) continue;
            const float width = shown.size() <= kWideRewardCells ? kWideRewardCellWidth : kRewardCellWidth;
            const float x = (static_cast<float>(i) - (count - 1.0f) / 2.0f) * (width + kRewardCellGap);
            auto* placed = object->GetComponent<RectTransform>();
            placed->anchoredPosition = {x, 0.0f};
            placed->sizeDelta.x = width;
            const std::string& itemName = shown[i]->gameObject().name;
            if (drawn.item != itemName) {
                drawn.item = itemName;
                drawn.look = RewardItemOf(itemName);
            }
            const std::optional<RewardItem>& item = drawn.look;
            const glm::vec4 tint = QualityColor(item ? item->quality : Quality::Common);
            if (UiImage* f = drawn.frame.get()) f->color = glm::vec4(glm::vec3(tint) * 0.35f, kCard.a);
            if (UiImage* p = drawn.picture.get()) {
                const std::string sprite = item ? item->picture : "icons/star";
                if (p->sprite != sprite) p->sprite = sprite;
                p->color = tint;
            }
            const std::string& shownName = item ? item->name : itemName;
            if (UIText* n = drawn.name.get(); n && n->text != shownName) n->text = shownName;
            if (UIText* q = drawn.quality.get()) {
                const UIText* source = shown[i]->qualityText.get();
                const std::string& text = source ? source->text : std::string();
                if (q->text != text) q->text = text;
                q->color = tint;
            }
        }
    });
    make.PressButton(*ButtonRow(make, *panel, "Close", 40.0f, 1, 0), "result_continue", kButton, "close");
}

void BuildResult(Builder& make, GameObject& root, GameController& flow) {
    GameResultController* result = flow.gameResultController.get();
    if (!result) return;
    // The result steps aside while one of its windows (zone, league, rank up) is over it, and
    // comes back, its first button focused, when the window closes.
    std::vector<Ref<GameObject>> windows = {ObjectOf(result->zoneCompleted.get()), ObjectOf(result->leagueCompleted.get())};
    if (RankUpController* controller = result->rankUpController.get()) windows.push_back(ObjectOf(controller->rankUpWindow.get()));
    auto resultShown = [source = ObjectOf(result), windows] {
        if (!source || !source->activeInHierarchy()) return false;
        return std::none_of(windows.begin(), windows.end(),
                            [](const Ref<GameObject>& w) { return w && w->activeInHierarchy(); });
    };
    GameObject* panel = make.Modal("Result", root, resultShown, {kPanelWidth, kPanelHeight + 120.0f}, Builder::Dim::Shared);
    UIText* title = make.Label(*make.Placed("Title", *panel, {0.5f, 1.0f}, {0.0f, -70.0f}, {1000.0f, 80.0f}),
                               "hud_result_loss", kTitleSize);
    {
        Ref<UIText> to(title);
        Ref<GameResultController> source(result);
        make.Bind([to, source] {
            UIText* t = to.get();
            if (!t || !source) return;
            const char* key = source->isWin ? "hud_result_win" : "hud_result_loss";
            auto* loc = t->gameObject().GetComponent<LocalizedText>();
            if (loc->key != key) {
                loc->key = key;
                loc->Start();
            }
        });
    }
    // the rank bar: the rank now, its progress, the share before and where this match takes it
    UIText* rank = make.Text(*make.Placed("Rank", *panel, {0.5f, 1.0f}, {-330.0f, -170.0f}, {360.0f, 56.0f}), kHudNumberSize,
                             UIText::HAlign::Left);
    make.CopyText(*rank, result->currentRank);
    UIText* progress = make.Text(*make.Placed("Progress", *panel, {0.5f, 1.0f}, {330.0f, -170.0f}, {360.0f, 56.0f}),
                                 kBodySize, UIText::HAlign::Right);
    make.CopyText(*progress, result->currentRankProgress);
    GameObject* bar = make.Placed("RankBar", *panel, {0.5f, 1.0f}, {0.0f, -230.0f}, {1000.0f, 36.0f});
    make.Image(*bar, kTrack);
    UiImage* gain = make.Image(*make.Filled("Future", *bar, 4.0f), kRankGain);
    gain->fillMethod = UiFillMethod::Horizontal;
    make.CopyFill(*gain, result->futureRankFill);
    UiImage* now = make.Image(*make.Filled("Current", *bar, 4.0f), kRankNow);
    now->fillMethod = UiFillMethod::Horizontal;
    make.CopyFill(*now, result->currentRankFill);

    // the payout rows
    struct Row {
        const char* name;
        const char* key;
        const char* icon;
        Ref<UIText> value;
    };
    const Row rows[] = {{"Kills", "result_kills", "icons/skull", result->kills},
                        {"Damage", "result_damage", "icons/attack", result->damage},
                        {"Chests", "result_chests", "icons/chest", result->chests},
                        {"Coins", "result_coins", "icons/coin", result->coins},
                        {"RankPoints", "result_rank_points", "icons/rank", result->rank}};
    float y = -290.0f;
    for (const Row& row : rows) {
        GameObject* line = make.Placed(row.name, *panel, {0.5f, 1.0f}, {0.0f, y}, {900.0f, 64.0f});
        make.Image(*make.Placed("Icon", *line, {0.0f, 0.5f}, {28.0f, 0.0f}, {52.0f, 52.0f}), kIcon, row.icon);
        make.Label(*make.Placed("Label", *line, {0.0f, 0.5f}, {100.0f, 0.0f}, {500.0f, 56.0f}), row.key, kBodySize,
                   UIText::HAlign::Left);
        make.CopyText(*make.Text(*make.Placed("Value", *line, {1.0f, 0.5f}, {-140.0f, 0.0f}, {280.0f, 56.0f}), kHudNumberSize,
                                 UIText::HAlign::Right),
                      row.value);
        y -= 72.0f;
    }

    GameObject* doubled = ButtonRow(make, *panel, "DoubleReward", 200.0f, 1, 0);
    make.PressButton(*doubled, "result_double_reward", kButtonAdvert, "double_reward");
    make.ShowWith(*doubled, result->doubleRewardBtn);
    GameObject* home = ButtonRow(make, *panel, "Home", 40.0f, 2, 0);
    make.PressButton(*home, "result_home", kButtonQuiet, "home");
    make.ShowWith(*home, result->homeRestartBtn);
    GameObject* restart = ButtonRow(make, *panel, "Restart", 40.0f, 2, 1);
    make.PressButton(*restart, "result_restart", kButton, "restart");
    make.ShowWith(*restart, result->homeRestartBtn);
    GameObject* next = ButtonRow(make, *panel, "Continue", 40.0f, 1, 0);
    make.PressButton(*next, "result_continue", kButton, "continue");
    make.ShowWith(*next, result->continueBtn);

    // the windows over the result screen
    if (ZoneCompletedController* zone = result->zoneCompleted.get())
        BuildWindow(make, root, "ZoneCompleted", ObjectOf(zone), "zone_completed_title", zone->zone);
    if (LeagueCompletedController* league = result->leagueCompleted.get())
        BuildWindow(make, root, "LeagueCompleted", ObjectOf(league), "league_completed_title", league->notice);
    if (RankUpController* controller = result->rankUpController.get()) {
        if (RankUpWindow* window = controller->rankUpWindow.get()) BuildRankUp(make, root, *window);
    }
}

// The key a flow panel's fixed label `child` is translated from, or `fallback`.
std::string LabelKey(const GameObject& panel, const char* child, const char* fallback) {
    const Transform* t = panel.transform().Find(child);
    const auto* text = t ? t->gameObject().GetComponent<LocalizedText>() : nullptr;
    return text && !text->key.empty() ? text->key : fallback;
}

// The name label of the arena's vendor of `type`, looked up (while its offer is open) until
// found and then kept.
class VendorNameCache {
public:
    VendorNameCache(World& world, Vendor::VendorType type) : world_(&world), type_(type) {}
    const NpcUi* Get() {
        if (!label_) {
            for (GameObject* object : world_->Objects()) {
                const Vendor* vendor = object->GetComponent<Vendor>();
                if (!vendor || vendor->type != type_) continue;
                if (auto* ui = object->GetComponent<NpcUi>()) label_ = Ref<NpcUi>(ui);
                break;
            }
        }
        return label_.get();
    }

private:
    World* world_;
    Vendor::VendorType type_;
    Ref<NpcUi> label_;
};

// A vendor's advert offer: who offers it, what it gives, a note when an advert did not pay,
// and the decline and watch buttons (the watch button waits while the advert is asked for).
void BuildOffer(Builder& make, GameObject& root, World& world, const char* name, BonusAdsOfferController* offer,
                const char* picture) {
    if (!offer) return;
    const GameObject& source = offer->gameObject();
    GameObject* panel = make.Modal(name, root, ObjectOf(offer), {kPanelWidth, 780.0f}, Builder::Dim::Shared);
    UIText* vendor = make.Text(*make.Placed("Vendor", *panel, {0.5f, 1.0f}, {0.0f, -50.0f}, {1000.0f, 50.0f}), kBodySize);
    vendor->color = kGold;
    {
        auto label = std::make_shared<VendorNameCache>(world, offer->type);
        Ref<UIText> to(vendor);
        Ref<BonusAdsOfferController> open(offer);
        make.Bind([label, to, open] {
            UIText* t = to.get();
            if (!t || !open || !open->IsShown()) return;
            const NpcUi* ui = label->Get();
            if (t && ui && t->text != ui->nick) t->text = ui->nick;
        });
    }
    make.Label(*make.Placed("Title", *panel, {0.5f, 1.0f}, {0.0f, -120.0f}, {1000.0f, 80.0f}),
               LabelKey(source, "Title", "bonus_offer_perk_title").c_str(), kTitleSize);
    make.Image(*make.Placed("Picture", *panel, {0.5f, 1.0f}, {0.0f, -210.0f}, {130.0f, 130.0f}), kGold, picture);
    UIText* text = make.Label(*make.Placed("Text", *panel, {0.5f, 1.0f}, {0.0f, -360.0f}, {1000.0f, 120.0f}),
                              LabelKey(source, "Text", "bonus_offer_perk_text").c_str(), kBodySize);
    text->wrap = true;
    GameObject* note = make.Placed("NotWatched", *panel, {0.5f, 1.0f}, {0.0f, -490.0f}, {1000.0f, 50.0f});
    make.Label(*note, "hud_offer_not_watched", kMinTextSize)->color = kNote;
    note->SetActive(false);
    make.PressButton(*ButtonRow(make, *panel, "Decline", 60.0f, 2, 0),
                     LabelKey(source, "DeclineBtn/Label", "bonus_offer_decline").c_str(), kButtonQuiet, "decline");
    GameObject* watchRow = ButtonRow(make, *panel, "Watch", 60.0f, 2, 1);
    UiButton* watch = make.PressButton(*watchRow, LabelKey(source, "WatchBtn/Label", "bonus_offer_watch").c_str(),
                                       kButtonAdvert, "watch");
    make.Image(*make.Placed("Advert", *watchRow, {0.0f, 0.5f}, {50.0f, 0.0f}, {56.0f, 56.0f}), kIcon, "icons/ad");
    Ref<BonusAdsOfferController> offerRef(offer);
    Ref<GameObject> noteRef(note);
    Ref<UiButton> watchRef(watch);
    make.Bind([offerRef, noteRef, watchRef] {
        const BonusAdsOfferController* o = offerRef.get();
        if (!o) return;
        if (GameObject* n = noteRef.get(); n && n->activeSelf() != o->AdvertNotWatched()) n->SetActive(o->AdvertNotWatched());
        if (UiButton* w = watchRef.get()) w->interactable = !o->IsWaitingForAdvert();
    });
}

// While one of the arena's advert offers waits for an advert to be ready (the revive, the
// double reward, a vendor's bonus): what it waits for, and the loader's close button, which
// gives the advert up (its offer hears "not watched").
void BuildAdvertWaiting(Builder& make, GameObject& root, GameController& flow) {
    std::vector<Ref<AdsLoader>> loaders;
    if (ReviveController* revive = flow.reviveController.get()) loaders.push_back(revive->adsLoader);
    if (GameResultController* result = flow.gameResultController.get()) loaders.push_back(result->adsLoader);
    for (BonusAdsOfferController* offer : {flow.bonusAdsOfferPerk.get(), flow.bonusAdsOfferHeal.get()}) {
        if (offer) loaders.push_back(offer->adsLoader);
    }
    auto waiting = [loaders]() -> AdsLoader* {
        for (const Ref<AdsLoader>& loader : loaders) {
            if (AdsLoader* l = loader.get(); l && l->IsShown()) return l;
        }
        return nullptr;
    };
    GameObject* panel = make.Modal("AdvertWaiting", root, [waiting] { return waiting() != nullptr; }, {900.0f, 480.0f});
    make.Image(*make.Placed("Icon", *panel, {0.5f, 1.0f}, {0.0f, -50.0f}, {110.0f, 110.0f}), kButtonAdvert, "icons/ad");
    UIText* text = make.Label(*make.Placed("Text", *panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 110.0f}), "ads_waiting",
                              kBodySize);
    text->wrap = true;
    make.Button(*ButtonRow(make, *panel, "Close", 40.0f, 1, 0), "nec_close", kButtonQuiet, [waiting] {
        if (AdsLoader* loader = waiting()) loader->Close();
    });
}

// The loading panel (a restart, the next arena) and the fade to the menu: the loading look fades
// in when the panel shows, and both go dark over the panel's fade-out clip before the scene
// changes.
float FadeOutProgress(const Animator* animator) {
    if (!animator) return 0.0f;
    const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
    return state.IsName(kFadeOutState) ? std::clamp(state.normalizedTime, 0.0f, 1.0f) : 0.0f;
}

void BindDarkening(Builder& make, GameObject& cover, Ref<Animator> animator) {
    UiImage* black = make.Image(*make.Filled("Dark", cover), glm::vec4(kBlack.r, kBlack.g, kBlack.b, 0.0f));
    Ref<UiImage> blackRef(black);
    make.Bind([blackRef, animator] {
        if (UiImage* b = blackRef.get()) b->color.a = FadeOutProgress(animator.get());
    });
}

void BuildTransitions(Builder& make, GameObject& root, GameController& flow) {
    if (LoadingScreen* loading = flow.loadingScreen.get()) {
        GameObject* cover = make.Filled("Loading", root);
        make.Image(*cover, kLoadingBack)->raycastTarget = true;  // nothing behind takes a tap now
        make.Image(*make.Safe(make.Placed("Icon", *cover, {0.5f, 0.5f}, {0.0f, 80.0f}, {200.0f, 200.0f})), kGold,
                   "icons/item_sword");
        make.Label(*make.Safe(make.Placed("Text", *cover, {0.5f, 0.5f}, {0.0f, -90.0f}, {1200.0f, 100.0f})), "loading",
                   kTitleSize);
        BindDarkening(make, *cover, loading->animator);
        Ref<GameObject> source(&loading->gameObject());
        make.FadeWith(*cover, nullptr, [source] { return source && source->activeInHierarchy(); }, false);
    }
    if (FadeScreen* fade = flow.fadeScreen.get()) {
        GameObject* cover = make.Filled("Fade", root);
        make.Image(*cover, kClear)->raycastTarget = true;
        BindDarkening(make, *cover, fade->animator);
        make.ShowWith(*cover, ObjectOf(fade));
    }
}

RectTransform* HudRectAt(GameObject& root, const std::string& path) {
    Transform* t = root.transform().Find(path);
    return t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

GameObject* HudCanvas::Build(World& world, GameController& flow) {
    GameObject* root = world.Create(kName);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortOrder = kSortOrder;  // above the plates and numbers over the fighters
    auto* view = root->AddComponent<HudView>();
    // the panels keep out of a phone's cut-outs; the dims and fades still cover the whole screen
    auto* safe = root->AddComponent<HudSafeArea>();
    Builder make(world, flow, *view, *safe);
    BuildControls(make, *root, world);
    BuildTopBar(make, *root, flow);
    BuildFeed(make, *root, flow);
    BuildStreakAndStages(make, *root, flow);
    BuildCards(make, *root, world);
    make.SharedDim(*root);  // under the windows below that hand over to one another
    BuildOffer(make, *root, world, "BonusOfferPerk", flow.bonusAdsOfferPerk.get(), "icons/perk_damage");
    BuildOffer(make, *root, world, "BonusOfferHeal", flow.bonusAdsOfferHeal.get(), "icons/heart");
    BuildRevive(make, *root, flow);
    BuildResult(make, *root, flow);
    BuildMenu(make, *root, flow);
    BuildAdvertWaiting(make, *root, flow);
    BuildTransitions(make, *root, flow);
    // name plates and floating numbers over the fighters, kept clear of the top bar (wherever it
    // stands), the pause button and the kill feed that reach down below it
    std::vector<Ref<RectTransform>> taken{Ref<RectTransform>(HudRectAt(*root, "TopBar")),
                                          Ref<RectTransform>(HudRectAt(*root, "TopBar/Pause"))};
    for (int i = 0; i < kFeedRows; ++i) taken.emplace_back(HudRectAt(*root, "KillFeed/Row" + std::to_string(i)));
    WorldHud::Place(world, std::move(taken));
    return root;
}

}  // namespace vd
