/*
 * Assembles the menu world in code: the camera and showcase fighter, the canvas with its screens
 * and pop-ups, and the controller that moves between them. Build makes the screens empty first and
 * keeps their pointers in a Scene, then the other builders fill them, so a button can be wired to
 * a screen that has no contents yet. Some builders read what an earlier one stored, so their order
 * in Build matters. The controller stays inactive until the end and so starts on a finished scene.
 * The rest registers the menu scene and the matches, with an autopilot as optional input.
 */
#include "frontend/menu/MenuSceneBuilder.h"

#include <string>

#include "arena/ArenaMatch.h"
#include "arena/Autopilot.h"
#include "arena/BonusStageAutopilot.h"
#include "arena/GameController.h"
#include "arena/Character.h"
#include "engine/Camera.h"
#include "engine/DebugShape.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFocusScope.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiTextInput.h"
#include "frontend/AudioSetup.h"
#include "frontend/LoadingScreen.h"
#include "frontend/SceneMusic.h"
#include "frontend/menu/CharacterScreen.h"
#include "frontend/menu/DailyRewardCell.h"
#include "frontend/menu/ItemScreenLayout.h"
#include "frontend/menu/LeagueIndicator.h"
#include "frontend/menu/LeagueScreen.h"
#include "frontend/menu/LeagueZone.h"
#include "frontend/menu/WeaponScreen.h"
#include "frontend/menu/DailyRewardScreen.h"
#include "frontend/menu/MatchPromptPilot.h"
#include "frontend/menu/MenuController.h"
#include "frontend/menu/MenuScreen.h"
#include "frontend/menu/MenuUiBuilder.h"
#include "frontend/menu/ModeScreen.h"
#include "frontend/menu/NotEnoughCoins.h"
#include "frontend/menu/OutlineEffect.h"
#include "frontend/menu/QuestRow.h"
#include "frontend/menu/QuestScreen.h"
#include "frontend/menu/SettingsLayout.h"
#include "frontend/menu/SettingsScreen.h"
#include "frontend/menu/Showcase.h"
#include "frontend/menu/StatList.h"
#include "frontend/widgets/CharacterRotation.h"
#include "frontend/widgets/FoldAnimation.h"
#include "frontend/widgets/InfiniteScrollSnap.h"
#include "progression/LeagueManager.h"
#include "frontend/widgets/SafeAreaController.h"
#include "services/AdPlacement.h"
#include "services/AdsLoader.h"
#include "services/ConsentPanel.h"
#include "services/MaxIntegration.h"

namespace vd {
namespace {

using L = MenuLook;
using HAlign = UIText::HAlign;

constexpr const char* kFadePanelAnimation = "FadePanel";
constexpr const char* kStatListAnimation = "StatList";
constexpr int kMenuCanvasOrder = 0;
constexpr int kOverlayCanvasOrder = 20;  // the advert wait and the loading panel cover the menus
constexpr int kConsentCanvasOrder = 30;  // the consent question covers everything
constexpr int kNickLength = 16;          // code points
constexpr int kQuestRows = 5;
constexpr int kRewardDays = 5;
constexpr float kBackgroundHeight = 3240.0f;  // three screens tall: room to creep
constexpr float kStripeEvery = 180.0f;

const glm::vec3 kCameraPosition{0.0f, 0.35f, 4.6f};
const glm::vec3 kCameraTarget{0.0f, -0.05f, 0.0f};
const glm::vec3 kStagePosition{0.0f, -1.0f, 0.0f};
const glm::vec3 kStageSize{1.3f, 0.12f, 1.3f};
const glm::vec4 kStageColor{0.22f, 0.24f, 0.3f, 1.0f};
const glm::vec4 kOutlineColor{0.98f, 0.8f, 0.32f, 1.0f};  // the menus' gold
constexpr float kOutlineWidth = 0.022f;                     // world units round the showcase fighter

// The parts of the scene the screens refer to. The screens are made first, empty, so every
// button can name the screen it opens.
struct Scene {
    MenuController* controller = nullptr;
    GameObject* root = nullptr;  // the menu canvas
    GameObject* safe = nullptr;  // the safe area inside it
    // Stays null when Showcase::Build returns nothing, so code that takes its object tests it
    // first.
    Character* showcase = nullptr;
    GameObject* stage = nullptr;
    AdsLoader* adsLoader = nullptr;
    MenuScreen* main = nullptr;
    ModeScreen* mode = nullptr;
    QuestScreen* quests = nullptr;
    DailyRewardScreen* daily = nullptr;
    CharacterScreen* characters = nullptr;
    WeaponScreen* weapons = nullptr;
    LeagueScreen* leagues = nullptr;
    SettingsScreen* settings = nullptr;
    NotEnoughCoins* notEnoughCoins = nullptr;
};

// Button actions run long after Build has returned and this Scene is gone, so they capture Refs
// made here, which can be tested on each press, and not the Scene itself.
Ref<MenuController> Controller(const Scene& s) { return Ref<MenuController>(s.controller); }

// A screen's object under the safe area, hidden until the controller shows it.
template <typename T>
T* MakeScreen(MenuUiBuilder& b, GameObject* parent, const char* name) {
    GameObject* go = b.Fill(name, parent);
    // Switched off before the component is added, so building the screen does not wake it; the
    // controller's own object is handled the same way in Build.
    go->SetActive(false);
    return go->AddComponent<T>();
}

// A button action that opens `screen` as a full screen.
std::function<void()> Forward(const Scene& s, Screen* screen) {
    // Both Refs are taken when the button is built, so the target screen must already exist,
    // though it may still be empty: a null one would leave a button that does nothing.
    Ref<MenuController> menu = Controller(s);
    Ref<Screen> target(screen);
    return [menu, target] {
        if (menu && target) menu->NavigateForward(target.get());
    };
}

std::function<void()> Back(const Scene& s) {
    Ref<MenuController> menu = Controller(s);
    return [menu] {
        if (menu) menu->NavigateBack();
    };
}

// --- the 3D part -------------------------------------------------------------------------

void BuildCameraAndShowcase(World& world, Scene& s) {
    GameObject* cameraObject = world.Create("Menu Camera");
    cameraObject->SetTag(Camera::kMainCameraTag);
    auto* camera = cameraObject->AddComponent<Camera>();
    cameraObject->transform().SetLocalPosition(kCameraPosition);
    cameraObject->transform().LookAt(kCameraTarget);
    auto* outline = cameraObject->AddComponent<OutlineEffect>();
    outline->color = kOutlineColor;
    outline->width = kOutlineWidth;
    s.controller->cam = camera;

    s.stage = world.Create("Stage");
    s.stage->transform().SetLocalPosition(kStagePosition);
    auto* shape = s.stage->AddComponent<DebugShape>();
    shape->kind = DebugShape::Kind::Box;
    shape->size = kStageSize;
    shape->color = kStageColor;

    s.showcase = Showcase::Build(world);
    // Without a fighter the controller's character stays unset, and DisplayCharacter then returns
    // at once; the camera and the stage are built either way.
    if (s.showcase) {
        s.controller->character = &s.showcase->gameObject();
        outline->target = &s.showcase->gameObject();
    }
}

// --- the canvas --------------------------------------------------------------------------

void BuildBackground(MenuUiBuilder& b, Scene& s) {
    // Faint bands over the 3D scene's own backdrop: the showcase stays visible through them.
    GameObject* view = b.Fill("Background", s.root);
    auto* scroll = view->AddComponent<UiScrollView>();
    scroll->horizontal = false;
    scroll->inertia = false;
    GameObject* content = b.At("Content", view, {0, 0}, {1920, kBackgroundHeight});
    content->GetComponent<RectTransform>()->anchorMax = {1.0f, 1.0f};
    // A width delta of 0 replaces the 1920 given to At: the width now comes from the anchors and
    // follows the view, while the height stays 3240. The stripes below do the same.
    content->GetComponent<RectTransform>()->sizeDelta = {0.0f, kBackgroundHeight};
    scroll->content = content->GetComponent<RectTransform>();
    // 3240 / 180 gives 18 stripes, each 90 tall with a gap of 90 after it; the last starts at
    // 3060.
    for (float y = 0; y < kBackgroundHeight; y += kStripeEvery) {
        GameObject* stripe = b.At("Stripe", content, {0, y}, {1920, kStripeEvery / 2.0f});
        stripe->GetComponent<RectTransform>()->anchorMax = {1.0f, 1.0f};
        stripe->GetComponent<RectTransform>()->sizeDelta = {0.0f, kStripeEvery / 2.0f};
        b.Image(stripe, glm::vec4(1.0f, 1.0f, 1.0f, 0.025f));
    }
    // Starts at the top, 1, because MenuController::Update subtracts a little from this position
    // each frame.
    scroll->SetVerticalNormalizedPosition(1.0f);
    s.controller->backgroundScroll = scroll;
}

// A coin counter: the coin icon and a number.
UIText* CoinCounter(MenuUiBuilder& b, GameObject* parent, glm::vec2 at, const std::string& name = "Coins") {
    GameObject* box = b.At(name, parent, at, {320, 110});
    b.Image(box, L::kBar, "ui/panel");
    b.Image(b.At("Icon", box, {18, 20}, {70, 70}), L::kGold, "icons/coin");
    return b.Text(b.At("Value", box, {100, 10}, {205, 90}), L::kNumber, HAlign::Left);
}

// Fills the main menu. It reads the showcase, the stage and the pointers of the screens its
// buttons open, so it runs after BuildCameraAndShowcase and the MakeScreen calls. Widgets that
// MenuScreen has to reach later are stored in its fields; the others are only placed.
void BuildMain(MenuUiBuilder& b, Scene& s) {
    MenuScreen* screen = s.main;
    GameObject* main = &screen->gameObject();
    s.controller->menuScreen = screen;
    screen->character = s.showcase;
    screen->stage = s.stage;
    Ref<MenuController> menu = Controller(s);
    Ref<MenuScreen> self(screen);

    // The showcase: dragging across the middle turns the fighter.
    GameObject* turn = b.At("Showcase", main, {560, 170}, {800, 740});
    b.Image(turn, L::kClear, "", true);
    // The fighter turns through a component on this area, so with no fighter the area is left
    // without one.
    if (s.showcase) turn->AddComponent<CharacterRotation>()->target = &s.showcase->gameObject();

    GameObject* top = b.At("Top", main, {0, 0}, {1920, 150});
    // Rank: "1 rank", the bar and "40 / 100".
    GameObject* rankBox = b.At("Rank", top, {40, 24}, {470, 116});
    b.Image(rankBox, L::kBar, "ui/panel");
    b.Image(b.At("Icon", rankBox, {16, 18}, {80, 80}), L::kGold, "icons/rank");
    screen->rank = b.Text(b.At("Text", rankBox, {110, 6}, {340, 56}), L::kBody, HAlign::Left);
    screen->rankLine = b.Bar(b.At("Bar", rankBox, {110, 66}, {200, 26}), L::kGold);
    screen->rankProgress = b.Text(b.At("Progress", rankBox, {318, 56}, {140, 46}), L::kSmall, HAlign::Left);

    // The nick.
    GameObject* nick = b.At("Nick", top, {610, 30}, {700, 104});
    b.Image(nick, L::kBar, "ui/panel", true);
    auto* input = nick->AddComponent<UiTextInput>();
    input->maxLength = kNickLength;
    // the nick does not shrink to fit (the caret follows its glyphs): room for a tall script's line at 150 %
    input->textComponent = b.Text(b.At("Text", nick, {20, 4}, {660, 96}), L::kBody, HAlign::Center);
    input->textComponent->bestFit = false;
    input->placeholder = b.Label(b.Fill("Placeholder", nick, 20), "menu_nick_hint", L::kBody);
    input->placeholder->color = L::kMuted;
    GameObject* caret = b.Node("Caret", nick);
    b.Image(caret, L::kText);
    caret->SetActive(false);
    input->caret = caret->GetComponent<RectTransform>();
    input->onValueChanged.Add([self](const std::string&) {
        if (self) self->OnNickChanged();
    });
    screen->nickInput = input;

    // Coins and the advert for more.
    screen->coinsValue = CoinCounter(b, top, {1380, 24});
    b.IconButton(b.At("MoreCoins", top, {1730, 12}, {L::kTouch, L::kTouch}), "icons/ad", L::kBuy, [menu] {
        if (menu) menu->GetMoreCoins(AdPlacement::MenuCoins);
    });

    // The stat list folds out under its button.
    GameObject* panel = b.At("StatPanel", main, {40, 330}, {470, 590});
    b.Image(panel, L::kPanel, "ui/panel");
    auto* list = panel->AddComponent<StatList>();
    struct Row {
        const char* name;
        const char* key;
        const char* icon;
        // A pointer to member names which StatList field the row fills, so one loop can wire nine
        // different fields without a switch.
        Ref<StatCell> StatList::*cell;
    };
    const Row rows[] = {
        {"Health", "stat_health", "icons/perk_health", &StatList::healthCell},
        {"Speed", "stat_move_speed", "icons/perk_move_speed", &StatList::speedCell},
        {"Damage", "stat_damage", "icons/perk_damage", &StatList::damageCell},
        {"AttackSpeed", "stat_attack_speed", "icons/perk_attack_speed", &StatList::attackSpeedCell},
        {"Crit", "stat_crit", "icons/perk_crit_chance", &StatList::critCell},
        {"Vampirism", "stat_vampirism", "icons/perk_vampirism", &StatList::vampirismCell},
        {"Bleed", "stat_bleed", "icons/perk_bleed", &StatList::bleedCell},
        {"Evasion", "stat_evasion", "icons/star", &StatList::evasionCell},
        {"Regen", "stat_regen", "icons/heart", &StatList::regenCell},
    };
    // Nine rows, 63 apart from 14: the last starts at 518 and ends at 578, inside the panel's 590.
    // A tenth would end at 641 and stick out.
    float y = 14;
    for (const Row& r : rows) {
        GameObject* row = b.At(r.name, panel, {16, y}, {438, 60});
        b.Image(b.At("Icon", row, {0, 6}, {48, 48}), L::kText, r.icon);
        b.Label(b.At("Name", row, {60, 0}, {250, 60}), r.key, L::kSmall, HAlign::Left)->color = L::kMuted;
        auto* cell = row->AddComponent<StatCell>();
        cell->valueField = b.Text(b.At("Value", row, {300, 0}, {138, 60}), L::kSmall, HAlign::Right);
        list->*(r.cell) = cell;
        y += 63;
    }
    panel->AddComponent<Animator>(AnimationLibrary::Instance().Get(kStatListAnimation));
    Ref<FoldAnimation> fold(panel->AddComponent<FoldAnimation>());
    // The list starts hidden. The button below is outside the panel, so it can still be pressed
    // then.
    panel->SetActive(false);
    screen->statList = list;
    b.Button(b.At("Stats", main, {40, 176}, {470, L::kTouch}), "menu_stats", L::kSecondary, [self, fold] {
        if (self) self->StatsPressed(fold.get());
    });

    // The way on: battle, gear, quests, leagues.
    b.Button(b.At("Battle", main, {1400, 740}, {480, 200}), "menu_battle", L::kPlay, Forward(s, s.mode),
             L::kTitle);
    b.Button(b.At("Characters", main, {1400, 176}, {480, L::kTouch}), "menu_characters", L::kButton,
             Forward(s, s.characters));
    b.Button(b.At("Weapons", main, {1400, 346}, {480, L::kTouch}), "menu_weapons", L::kButton, Forward(s, s.weapons));
    GameObject* quests = b.At("Quests", main, {1400, 516}, {480, L::kTouch});
    b.Button(quests, "menu_quests", L::kButton, Forward(s, s.quests));
    // Hangs over the button's corner: from x 410 an 80-wide badge ends at 490, 10 past the
    // button's 480, and it starts 20 above the top edge.
    GameObject* badge = b.At("Badge", quests, {410, -20}, {80, 80});
    b.Image(badge, L::kBadge, "ui/button");
    screen->questIndicator = badge;
    screen->questIndicatorValue = b.Text(b.Fill("Value", badge, 6), L::kBody);

    // The follow reward, once per install.
    GameObject* follow = b.At("Follow", main, {40, 940}, {470, 120});
    b.Button(follow, "menu_follow", L::kSecondary, [self] {
        if (self) self->InstaFollow(MenuSceneBuilder::kFollowCoins);
    }, L::kBody);
    screen->instaBtn = follow;
    b.IconButton(b.At("Settings", main, {1220, 930}, {L::kTouch, L::kTouch}), "icons/settings", L::kSecondary,
                 Forward(s, s.settings));
}

void BuildMode(MenuUiBuilder& b, Scene& s) {
    GameObject* root = &s.mode->gameObject();
    b.Image(root, L::kDim, "", true);
    b.BackButton(root, Back(s));
    b.Label(b.At("Title", root, {300, 40}, {1320, 110}), "mode_title", L::kTitle)->outlineWidth = 3.0f;
    Ref<MenuController> menu = Controller(s);
    // Builds one mode card and returns its button so the caller can keep it; only the league
    // card's is kept, for the lock. Positions inside are relative to the card, and x alone sets
    // the cards apart: 160 + 760 = 920, then 80 of gap before 1000.
    auto card = [&](const char* name, float x, const char* title, const char* text, const char* icon,
                    const glm::vec4& color, std::function<void()> action) {
        GameObject* c = b.At(name, root, {x, 220}, {760, 640});
        UiButton* button = b.Button(c, "", color, std::move(action));
        b.Image(b.At("Icon", c, {290, 50}, {180, 180}), L::kText, icon);
        b.Label(b.At("Title", c, {30, 250}, {700, 100}), title, L::kTitle)->outlineWidth = 2.0f;
        UIText* t = b.Label(b.At("Text", c, {50, 360}, {660, 200}), text, L::kBody);
        t->wrap = true;
        return button;
    };
    card("DeathMatch", 160, "mode_death_match", "mode_death_match_text", "icons/skull", L::kPlay, [menu] {
        if (menu) menu->StartDeathMatch();
    });
    UiButton* league = card("League", 1000, "mode_league", "mode_league_text", "icons/trophy", L::kButton,
                            Forward(s, s.leagues));
    s.mode->battleRoyaleBtn = league;
    // The lock notice: its text's object, with the lock icon beside it.
    GameObject* lock = b.At("Lock", &league->gameObject(), {150, 560}, {560, 70});
    // The constant is a zero-based index while the text shows a rank counted from 1: an index of 4
    // would read as 5.
    s.mode->battleRoyaleLockText = b.Label(lock, "unlock_on_rank_n", L::kBody, HAlign::Left,
                                           {std::to_string(ModeScreen::kLeagueRankIndex + 1)});
    s.mode->battleRoyaleLockText->color = L::kGold;
    // A child of the notice, so it hides along with it. From -70 and 60 wide, it ends 10 short of
    // the text.
    b.Image(b.At("Icon", lock, {-70, 5}, {60, 60}), L::kGold, "icons/lock");
}

void BuildQuests(MenuUiBuilder& b, Scene& s) {
    GameObject* root = &s.quests->gameObject();
    b.Image(root, L::kDim, "", true);
    b.BackButton(root, Back(s));
    b.Label(b.At("Title", root, {300, 40}, {1000, 110}), "quests_title", L::kTitle)->outlineWidth = 3.0f;
    s.quests->coinsValue = CoinCounter(b, root, {1540, 40});
    GameObject* list = b.At("List", root, {160, 200}, {1600, 840});
    s.quests->rows = list;
    for (int i = 0; i < kQuestRows; ++i) {
        // A step of 166 leaves 16 between rows 150 tall; the fifth ends at 664 + 150 = 814, inside
        // the list's 840.
        GameObject* rowObject = b.At("Row" + std::to_string(i), list, {0, i * 166.0f}, {1600, 150});
        b.Image(rowObject, L::kPanel, "ui/panel");
        auto* row = rowObject->AddComponent<QuestRow>();
        row->task = b.Text(b.At("Task", rowObject, {40, 10}, {900, 130}), L::kBody, HAlign::Left);
        row->task->wrap = true;
        row->progress = b.Text(b.At("Progress", rowObject, {960, 10}, {200, 130}), L::kNumber);
        GameObject* coin = b.At("Coin", rowObject, {1180, 40}, {70, 70});
        row->coinImg = b.Image(coin, L::kText, "icons/coin");
        row->rewardValue = b.Text(b.At("Reward", rowObject, {1250, 10}, {110, 130}), L::kBody, HAlign::Left);
        // Open and Collect share the right end of the row: 1380 to 1570 against 1370 to 1580.
        // Shown together they would overlap, so the row is given both to switch between.
        GameObject* open = b.At("Open", rowObject, {1380, 35}, {190, 80});
        b.Image(b.Centered("Icon", open, {0, 0}, {70, 70}), L::kMuted, "icons/lock");
        row->notCompleted = open;
        GameObject* collect = b.At("Collect", rowObject, {1370, 5}, {210, L::kTouch});
        Ref<QuestRow> rowRef(row);
        row->collectBtn = b.Button(collect, "", L::kBuy, [rowRef] {
            if (rowRef) rowRef->CollectReward();
        });
        row->collectText = b.Label(b.Fill("Label", collect, 10), "quest_collect", L::kBody);
        row->collectText->outlineWidth = 2.0f;
        // Lies inside the collect button, so hiding that button hides the tick as well. It starts
        // switched off, and the row receives it as completeImg.
        GameObject* done = b.Fill("Done", collect, 30);
        b.Image(done, L::kText, "icons/check");
        done->SetActive(false);
        row->completeImg = done;
    }
}

// Fills the daily reward pop-up. One cell is built per day with both of its possible contents,
// coins and an item, and the cell component is handed the parts; no reward data is read here.
void BuildDailyReward(MenuUiBuilder& b, Scene& s) {
    GameObject* root = &s.daily->gameObject();
    b.Image(root, L::kDim, "", true);
    root->AddComponent<UiFocusScope>();
    GameObject* panel = b.Centered("Panel", root, {0, 0}, {1500, 800});
    b.Image(panel, L::kPanel, "ui/panel", true);
    b.Label(b.At("Title", panel, {100, 30}, {1300, 100}), "daily_title", L::kTitle)->outlineWidth = 3.0f;
    for (int d = 0; d < kRewardDays; ++d) {
        // Cells 260 wide at a step of 280 leave 20 between them. The fifth ends at 60 + 1120 + 260
        // = 1440, which leaves 60 on the right of the 1500 panel, as on the left.
        GameObject* cellObject = b.At("Day" + std::to_string(d), panel, {60 + d * 280.0f, 160}, {260, 400});
        b.Image(cellObject, L::kBar, "ui/panel");
        auto* cell = cellObject->AddComponent<DailyRewardCell>();
        cell->day = d;
        cell->dayText = b.Text(b.At("DayText", cellObject, {10, 10}, {240, 70}), L::kBody);
        GameObject* coins = b.At("Coins", cellObject, {0, 90}, {260, 300});
        GameObject* coinsGlow = b.Centered("Glow", coins, {0, -40}, {220, 220});
        b.Image(coinsGlow, glm::vec4(L::kGold.r, L::kGold.g, L::kGold.b, 0.3f), "ui/button");
        b.Image(b.Centered("Icon", coins, {0, -40}, {140, 140}), L::kGold, "icons/coin");
        cell->coinsAmount = b.Text(b.At("Amount", coins, {10, 200}, {240, 80}), L::kNumber);
        cell->coins = coins;
        cell->coinsGlow = coinsGlow;
        // Takes up the same rectangle as Coins, since a cell is meant to show one of the two.
        GameObject* special = b.At("Item", cellObject, {0, 90}, {260, 300});
        // the item's own icon, its name on up to two lines and its quality
        GameObject* specialGlow = b.Centered("Glow", special, {0, -62}, {190, 190});
        b.Image(specialGlow, glm::vec4(0.6f, 0.4f, 1.0f, 0.35f), "ui/button");
        cell->itemImage = b.Image(b.Centered("Icon", special, {0, -62}, {124, 124}), L::kText, "icons/gift");
        UIText* name = b.Text(b.At("Name", special, {8, 150}, {244, 92}), L::kBody);
        name->wrap = true;
        cell->itemName = name;
        cell->qualityText = b.Text(b.At("Quality", special, {10, 242}, {240, 56}), L::kSmall);
        cell->special = special;
        cell->specialGlow = specialGlow;
        // Made after both contents and centred on the whole cell, so one tick serves either kind
        // of reward.
        GameObject* check = b.Centered("Check", cellObject, {0, 0}, {160, 160});
        b.Image(check, L::kBuy, "icons/check");
        cell->check = check;
    }
    Ref<DailyRewardScreen> screen(s.daily);
    b.Button(b.At("Collect", panel, {500, 620}, {500, L::kTouch}), "daily_collect", L::kBuy, [screen] {
        if (screen) screen->Collect();
    });
}

void BuildExit(MenuUiBuilder& b, Scene& s) {
    GameObject* panel = b.PopUp("Exit", s.root, {1000, 520});
    // PopUp returns the inner panel. Its parent is the object to switch, since hiding the panel
    // alone would leave that parent on screen.
    GameObject* exit = &panel->transform().parent()->gameObject();
    exit->SetActive(false);
    s.controller->exitDialog = exit;
    Ref<MenuController> menu = Controller(s);
    UIText* text = b.Label(b.At("Text", panel, {60, 50}, {880, 220}), "exit_text", L::kTitle);
    text->wrap = true;
    b.Button(b.At("Stay", panel, {60, 320}, {420, L::kTouch}), "exit_stay", L::kButton, [menu] {
        if (menu) menu->ExitPressed(false);
    });
    b.Button(b.At("Leave", panel, {520, 320}, {420, L::kTouch}), "exit_leave", L::kSecondary, [menu] {
        if (menu) menu->ExitApplication();
    });
}

// Builds the coin prompt and leaves it in two places: in the Scene for the item screens, and in
// the controller so that the back key can close it.
void BuildNotEnoughCoins(MenuUiBuilder& b, Scene& s) {
    GameObject* panel = b.PopUp("NotEnoughCoins", s.root, {1000, 600});
    GameObject* popUp = &panel->transform().parent()->gameObject();
    popUp->SetActive(false);
    auto* prompt = popUp->AddComponent<NotEnoughCoins>();
    prompt->adsLoader = s.adsLoader;
    s.notEnoughCoins = prompt;
    s.controller->notEnoughCoins = prompt;
    Ref<NotEnoughCoins> self(prompt);
    b.Label(b.At("Title", panel, {60, 40}, {880, 100}), "nec_title", L::kTitle)->outlineWidth = 3.0f;
    b.Image(b.At("Icon", panel, {440, 150}, {120, 120}), L::kGold, "icons/coin");
    // The amount in the text is the constant GetMoreCoins pays, 300, so the promise changes with
    // the payment.
    UIText* text = b.Label(b.At("Text", panel, {60, 280}, {880, 120}), "nec_text", L::kBody, HAlign::Center,
                           {std::to_string(MenuController::kAdvertCoins)});
    text->wrap = true;
    b.Button(b.At("Close", panel, {60, 420}, {420, L::kTouch}), "nec_close", L::kSecondary, [self] {
        if (self) self->Close();
    });
    // Its own placement, PromptCoins, tells this advert apart from the one behind the main menu's
    // MoreCoins button.
    UiButton* watch = b.Button(b.At("Watch", panel, {520, 420}, {420, L::kTouch}), "", L::kBuy, [self] {
        if (self) self->WatchAds(AdPlacement::PromptCoins);
    });
    GameObject* w = &watch->gameObject();
    b.Image(b.At("Icon", w, {30, 30}, {80, 80}), L::kText, "icons/ad");
    b.Label(b.At("Label", w, {120, 10}, {280, 120}), "nec_watch", L::kButtonText)->outlineWidth = 2.0f;
}

void BuildAdsLoader(MenuUiBuilder& b, Scene& s) {
    GameObject* panel = b.PopUp("AdsLoader", s.root, {900, 440});
    GameObject* overlay = &panel->transform().parent()->gameObject();
    // The pop-up sits inside the menu canvas at order 0 and needs a canvas of its own to have an
    // order of 20.
    overlay->AddComponent<Canvas>()->sortOrder = kOverlayCanvasOrder;
    overlay->SetActive(false);
    auto* loader = overlay->AddComponent<AdsLoader>();
    s.adsLoader = loader;
    s.controller->adsLoader = loader;
    Ref<AdsLoader> self(loader);
    UIText* text = b.Label(b.At("Text", panel, {60, 50}, {780, 200}), "ads_waiting", L::kBody);
    text->wrap = true;
    b.Button(b.At("Close", panel, {240, 270}, {420, L::kTouch}), "nec_close", L::kSecondary, [self] {
        if (self) self->Close();
    });
}

void BuildLoading(MenuUiBuilder& b, Scene& s) {
    GameObject* panel = b.Fill("Loading", s.root);
    // Order 21 puts loading above the advert wait at 20 and below the consent question at 30.
    panel->AddComponent<Canvas>()->sortOrder = kOverlayCanvasOrder + 1;
    b.Image(panel, L::kBackground, "", true);
    b.Image(b.Centered("Icon", panel, {0, -80}, {200, 200}), L::kGold, "icons/item_sword");
    b.Label(b.Centered("Text", panel, {0, 90}, {1200, 100}), "loading", L::kTitle)->outlineWidth = 3.0f;
    panel->AddComponent<Animator>(AnimationLibrary::Instance().Get(kFadePanelAnimation));
    // Hidden until a scene change: StartDeathMatch switches the object on before it calls
    // LoadScene.
    panel->SetActive(false);
    s.controller->loadingScreen = panel->AddComponent<LoadingScreen>();
}

void BuildLeagues(MenuUiBuilder& b, Scene& s) {
    constexpr float kPageWidth = 600.0f;
    // One tint per marker. The marker loop below indexes this with i up to 2, so a fourth marker
    // needs a fourth tint.
    constexpr glm::vec4 kLeagueTints[] = {{0.8f, 0.5f, 0.25f, 1.0f}, {0.8f, 0.82f, 0.88f, 1.0f}, {0.98f, 0.8f, 0.2f, 1.0f}};
    LeagueScreen* screen = s.leagues;
    GameObject* root = &screen->gameObject();
    b.Image(root, L::kDim, "", true);
    b.BackButton(root, Back(s));
    screen->leagueTitle = b.Text(b.At("Title", root, {300, 40}, {1320, 110}), L::kTitle);
    screen->leagueTitle->outlineWidth = 3.0f;
    // Copied now, so BuildLoading must have run; otherwise the league screen would keep a null
    // loading panel.
    screen->loadingScreen = s.controller->loadingScreen;

    GameObject* leagues = b.At("LeagueMarkers", root, {660, 160}, {600, 130});
    screen->leagueIndicators = leagues;
    for (int i = 0; i < 3; ++i) {
        // Starts at 45, 255 and 465; the last marker ends at 575, inside the 600 of the group.
        GameObject* marker = b.At("League" + std::to_string(i), leagues, {i * 210.0f + 45.0f, 10}, {110, 110});
        auto* indicator = marker->AddComponent<LeagueIndicator>();
        b.Image(marker, kLeagueTints[i], "icons/trophy");
        indicator->icon = marker->GetComponent<UiImage>();
    }

    GameObject* view = b.At("Map", root, {660, 320}, {kPageWidth, 620});
    b.Image(view, L::kClear, "", true);
    auto* scroll = view->AddComponent<UiScrollView>();
    scroll->vertical = false;
    scroll->inertia = false;
    const int zones = LeagueManager::ZoneCount();
    // One page per zone, each as wide as the view, so a whole page fills the map at a time: four
    // zones would give 2400.
    GameObject* content = b.At("Content", view, {0, 0}, {kPageWidth * static_cast<float>(zones), 620});
    scroll->content = content->GetComponent<RectTransform>();
    screen->zoneIndicators = content;
    Ref<LeagueScreen> self(screen);
    for (int z = 0; z < zones; ++z) {
        GameObject* page = b.At("Zone" + std::to_string(z), content, {z * kPageWidth, 0}, {kPageWidth, 620});
        GameObject* markerObject = b.Centered("Marker", page, {0, 0}, {540, 600});
        // The component sits on the marker and not on the page, so changing the marker's size
        // leaves the 600 spacing of the pages alone. At full size the 540 marker leaves 30 on
        // either side.
        auto* zone = markerObject->AddComponent<LeagueZone>();
        zone->view = view->GetComponent<RectTransform>();
        b.Image(markerObject, L::kPanel, "ui/panel");
        b.Label(b.At("Name", markerObject, {20, 20}, {500, 90}), "zone_n", L::kTitle, HAlign::Center,
                {std::to_string(z + 1)})->outlineWidth = 2.0f;
        // Active, Passed and Locked occupy one rectangle, 120 down and 250 tall; LeagueZone holds
        // all three so that UpdateState can pick the look.
        GameObject* active = b.At("Active", markerObject, {0, 120}, {540, 250});
        b.Image(b.Centered("Icon", active, {0, -40}, {150, 150}), L::kGold, "icons/skull");
        zone->progress = b.Text(b.At("Progress", active, {20, 170}, {500, 70}), L::kNumber);
        GameObject* pips = b.At("Stages", active, {170, 120}, {200, 40});
        // Pips are 40 wide at a step of 70. Three end at 180, inside the group's 200; a fourth
        // would run from 210 to 250, past its edge.
        for (int a = 0; a < LeagueManager::ArenaCount(z); ++a) {
            b.Image(b.At("Stage" + std::to_string(a), pips, {a * 70.0f, 0}, {40, 40}), L::kGold, "icons/star");
        }
        zone->stages = pips;
        zone->active = active;
        GameObject* passed = b.At("Passed", markerObject, {0, 120}, {540, 250});
        b.Image(b.Centered("Icon", passed, {0, -30}, {150, 150}), L::kBuy, "icons/check");
        b.Label(b.At("Text", passed, {20, 170}, {500, 70}), "zone_passed", L::kBody);
        zone->passed = passed;
        GameObject* locked = b.At("Locked", markerObject, {0, 120}, {540, 250});
        b.Image(b.Centered("Icon", locked, {0, -30}, {150, 150}), L::kMuted, "icons/lock");
        b.Label(b.At("Text", locked, {20, 170}, {500, 70}), "zone_locked", L::kBody)->color = L::kMuted;
        zone->locked = locked;
        // StartBattle receives the page, not the marker or the button, so the press identifies its
        // zone by this object. Each pass makes its own Ref for its own button.
        Ref<GameObject> zoneObject(page);
        b.Button(b.At(LeagueScreen::kPlayButton, markerObject, {70, 420}, {400, L::kTouch}), "league_play", L::kPlay,
                 [self, zoneObject] {
                     if (self) self->StartBattle(zoneObject.get());
                 });
    }
    screen->scrollSnap = view->AddComponent<InfiniteScrollSnap>();
}

// The consent panel survives with the advert controller; its look is built once, the first
// time the menu loads, and its texts filled again when it is already open.
void BuildConsentLook(MenuUiBuilder& b) {
    MaxIntegration* ads = MaxIntegration::Instance();
    ConsentPanel* consent = ads ? ads->gdpr.get() : nullptr;
    if (!consent) return;
    GameObject* root = &consent->gameObject();
    // The canvas doubles as the mark that the look is built: a second menu load finds it and stops
    // here. Anything needed on every load must go above this line.
    if (root->GetComponent<Canvas>()) return;
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortOrder = kConsentCanvasOrder;
    b.Image(root, L::kDim, "", true);
    root->AddComponent<UiFocusScope>();
    GameObject* panel = b.Centered("Panel", root, {0, 0}, {1400, 860});
    b.Image(panel, L::kPanel, "ui/panel", true);
    consent->titleLabel = b.Text(b.At("Title", panel, {60, 30}, {1280, 110}), L::kTitle);
    consent->textLabel = b.Text(b.At("Text", panel, {80, 150}, {1240, 470}), L::kBody, HAlign::Left);
    consent->textLabel->wrap = true;
    consent->textLabel->vAlign = UIText::VAlign::Top;
    // Both buttons call the panel and not the menu controller, because they are built once and
    // outlive it; the controller hooks itself up in ConnectConsentPanel at its Start.
    Ref<ConsentPanel> self(consent);
    // Accept is built first, so it is the button a keyboard or gamepad finds selected.
    GameObject* accept = b.At("Accept", panel, {760, 670}, {560, L::kTouch});
    b.Button(accept, "", L::kBuy, [self] {
        if (self) self->Accept();
    });
    consent->acceptLabel = b.Text(b.Fill("Label", accept, 10), L::kButtonText);
    GameObject* terms = b.At("Terms", panel, {80, 670}, {560, L::kTouch});
    b.Button(terms, "", L::kSecondary, [self] {
        if (self) self->OpenTerms();
    });
    consent->termsLabel = b.Text(b.Fill("Label", terms, 10), L::kButtonText);
    if (consent->IsShown()) consent->Show();
}

}  // namespace

// Hands Build over as the function for kName; the scene itself is not built here.
void MenuSceneBuilder::RegisterScene() { SceneManager::Register(kName, &MenuSceneBuilder::Build); }

// Returns a factory for computer-played input. The tuning is loaded once here and copied into the
// factory, which then makes a fresh pair of autopilots on each call, the bonus-stage one wrapped
// round the ordinary one.
MenuSceneBuilder::InputFactory MenuSceneBuilder::Autopilot() {
    // The vd:: is needed: inside this class plain Autopilot names this method and not the type.
    const vd::Autopilot::Tuning tuning = vd::Autopilot::Tuning::Load();
    return [tuning] {
        auto offerOpen = [] {
            // Looks the world up at each call, because the input is used in arena scenes that do
            // not exist yet here. No controller, or another prompt pending, counts as no offer.
            GameObject* host = World::Current().FindWithTag(GameController::kTag);
            const GameController* flow = host ? host->GetComponent<GameController>() : nullptr;
            return flow && flow->PendingPrompt() == GameController::Prompt::BonusOffer;
        };
        return std::shared_ptr<PlayerInput>(
            std::make_shared<BonusStageAutopilot>(std::make_shared<vd::Autopilot>(tuning), offerOpen));
    };
}

// Registers the arena scenes with the given input source, or with none for a person. Call it with
// what Autopilot returns to have the matches played by the machine.
void MenuSceneBuilder::RegisterMatches(InputFactory input) {
    // A person plays when no input is given: the match screens then wait for their presses.
    MatchPromptPilot::SetAnswersPrompts(static_cast<bool>(input));
    ArenaMatch::Options options;
    options.input = std::move(input);
    ArenaMatch::RegisterScenes(options);
}

void MenuSceneBuilder::Build(World& world) {
    AudioSetup::AddTo(world, SceneMusic::Track::Lobby);
    // The pilot survives scene changes, so coming back to the menu finds the earlier one and makes
    // no second.
    if (!MatchPromptPilot::Instance()) world.Create(MatchPromptPilot::kObjectName)->AddComponent<MatchPromptPilot>();

    MenuUiBuilder b(world);
    Scene s;
    GameObject* controllerObject = world.Create("MenuController");
    controllerObject->SetTag(MenuController::kTag);
    controllerObject->SetActive(false);  // wakes once every reference is set
    s.controller = controllerObject->AddComponent<MenuController>();

    // Goes ahead of the canvas so that BuildMain can hand the fighter and the stage to the main
    // screen.
    BuildCameraAndShowcase(world, s);

    s.root = b.Node(kRoot, nullptr);
    s.root->AddComponent<Canvas>()->sortOrder = kMenuCanvasOrder;
    // Put under the root before the safe area, so the screens are laid over it. It is outside the
    // safe area and covers the full canvas.
    BuildBackground(b, s);
    s.safe = b.Fill("Safe", s.root);
    s.safe->AddComponent<SafeAreaController>();

    // All eight screens are made before any is filled, because Forward takes the pointer of its
    // target.
    s.main = MakeScreen<MenuScreen>(b, s.safe, "Main");
    s.mode = MakeScreen<ModeScreen>(b, s.safe, "Mode");
    s.quests = MakeScreen<QuestScreen>(b, s.safe, "Quests");
    // Sits under the root and not in the safe area like the other seven, so its dim layer reaches
    // the edges of the canvas.
    s.daily = MakeScreen<DailyRewardScreen>(b, s.root, "DailyReward");
    s.controller->dailyReward = s.daily;
    s.characters = MakeScreen<CharacterScreen>(b, s.safe, "Characters");
    s.controller->characterScreen = s.characters;
    s.weapons = MakeScreen<WeaponScreen>(b, s.safe, "Weapons");
    s.controller->weaponScreen = s.weapons;
    s.leagues = MakeScreen<LeagueScreen>(b, s.safe, "Leagues");
    s.controller->leagueScreen = s.leagues;
    s.settings = MakeScreen<SettingsScreen>(b, s.safe, "Settings");

    // From here on the order matters: the advert loader goes before the coin prompt that copies
    // it, the prompt before the item screens, and the loading panel before the leagues.
    BuildAdsLoader(b, s);
    BuildMain(b, s);
    BuildMode(b, s);
    BuildQuests(b, s);
    BuildDailyReward(b, s);
    BuildNotEnoughCoins(b, s);
    const ItemScreenLayout::Context items{s.controller, s.showcase, s.notEnoughCoins};
    // One layout serves both screens, and the item type is what tells them apart.
    ItemScreenLayout::Build(b, *s.characters, CellItem::Type::Character, items);
    ItemScreenLayout::Build(b, *s.weapons, CellItem::Type::Weapon, items);
    BuildExit(b, s);
    BuildLoading(b, s);
    BuildLeagues(b, s);
    SettingsLayout::Build(b, *s.settings, {s.controller, s.root});
    BuildConsentLook(b);

    // Comes last because the controller's Start opens the main menu, perhaps the daily reward over
    // it, and connects the consent panel, so all of them must be complete.
    controllerObject->SetActive(true);
}

}  // namespace vd
