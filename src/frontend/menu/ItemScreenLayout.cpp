/*
 * Builds the widget tree of an item screen for characters or weapons and stores the parts that
 * change later in the ItemScreen it is given. Build lays out the top bar and the showcase, then
 * hands over to helpers for the perk panel, the action panel and the carousel. Each button
 * forwards to the screen or the menu controller through a captured Ref that is tested first, so a
 * click on an empty Ref does nothing. The carousel takes one page per armory entry, and its icon
 * lookup falls back to a family picture when the item has no file of its own.
 */
#include "frontend/menu/ItemScreenLayout.h"

#include <filesystem>
#include <string>

#include "arena/Character.h"
#include "combat/Quality.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayoutGroup.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiWrappingList.h"
#include "frontend/QualityColor.h"
#include "frontend/menu/ItemScreen.h"
#include "frontend/menu/MenuController.h"
#include "frontend/menu/MenuUiBuilder.h"
#include "frontend/menu/NotEnoughCoins.h"
#include "frontend/menu/StatCell.h"
#include "frontend/widgets/CharacterRotation.h"
#include "frontend/widgets/InfiniteScrollSnap.h"
#include "progression/ArmoryManager.h"
#include "services/AdPlacement.h"

namespace vd {
namespace {

using L = MenuLook;
using HAlign = UIText::HAlign;
using M = Perk::Modificator;

// Indexed by the tab number, which Build also casts to Quality for the label's colour. The order
// must follow the numeric values of Quality, or a tab's name and colour would disagree.
constexpr const char* kQualityKeys[] = {"common", "rare", "epic", "legendary"};
constexpr float kPage = 300.0f;  // one cell of the carousel
// Seven rows of 60 with six gaps of 2 take 432 of the perk list's 440 units, so an eighth row
// would not fit at this height.
constexpr float kRowHeight = 60.0f;

// One line of the perk panel. The key serves twice, as the name of the row's object and as the
// translation key of its caption, so it must be unique within a table.
struct PerkRow {
    M kind;
    const char* key;
    const char* icon;
};
constexpr PerkRow kCharacterRows[] = {
    {M::Health, "stat_health", "icons/perk_health"},      {M::MoveSpeed, "stat_move_speed", "icons/perk_move_speed"},
    {M::Regen, "stat_regen", "icons/heart"},              {M::Crit, "stat_crit", "icons/perk_crit_chance"},
    {M::Evasion, "stat_evasion", "icons/star"},           {M::Bleed, "stat_bleed", "icons/perk_bleed"},
    {M::Vampirism, "stat_vampirism", "icons/perk_vampirism"},
};
// Crit, evasion, bleed, vampirism and regen appear in both tables with the same keys and icons;
// the first two rows here are the ones a character lacks.
constexpr PerkRow kWeaponRows[] = {
    {M::Damage, "stat_damage", "icons/perk_damage"},      {M::AttackSpeed, "stat_attack_speed", "icons/perk_attack_speed"},
    {M::Crit, "stat_crit", "icons/perk_crit_chance"},     {M::Evasion, "stat_evasion", "icons/star"},
    {M::Bleed, "stat_bleed", "icons/perk_bleed"},         {M::Vampirism, "stat_vampirism", "icons/perk_vampirism"},
    {M::Regen, "stat_regen", "icons/heart"},
};

// Added only to test for the file and to name it in the log; the icon paths handed to cells and
// images go without it.
constexpr const char* kIconExtension = ".svg";

// Case-sensitive substring test, so "Axe" is found in "BattleAxe" but not in "Poleaxe".
bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// Creates the item name and one row per perk. Captions and icons are fixed here, while the value
// texts stay unset and are reached through the StatCell on each row.
void BuildPerks(MenuUiBuilder& b, ItemScreen& screen, GameObject* root, CellItem::Type type) {
    GameObject* panel = b.At("Perks", root, {40, 200}, {480, 560});
    b.Image(panel, L::kPanel, "ui/panel");
    screen.itemName = b.Text(b.At("Name", panel, {20, 14}, {440, 80}), L::kNumber);
    screen.itemName->outlineWidth = 2.0f;
    GameObject* list = b.At("List", panel, {20, 104}, {440, 440});
    auto* column = list->AddComponent<UiLayoutGroup>();
    column->kind = UiLayoutGroup::Kind::Vertical;
    column->spacing = 2;
    // The rows are direct children of this list, each with its StatCell, so the screen gets the
    // list and not the surrounding panel.
    screen.perksPanel = list;
    const bool character = type == CellItem::Type::Character;
    const PerkRow* rows = character ? kCharacterRows : kWeaponRows;
    // The count must come from the same table as the rows pointer, because the pointer alone no
    // longer knows its array's length.
    const size_t count = character ? std::size(kCharacterRows) : std::size(kWeaponRows);
    for (size_t i = 0; i < count; ++i) {
        const PerkRow& r = rows[i];
        GameObject* row = b.At(r.key, list, {0, 0}, {440, kRowHeight});
        b.Image(b.At("Icon", row, {0, 6}, {48, 48}), L::kText, r.icon);
        b.Label(b.At("Name", row, {60, 0}, {250, kRowHeight}), r.key, L::kSmall, HAlign::Left)->color = L::kMuted;
        // Ties the modificator to the text that shows it, so a value can be filled in by kind
        // without relying on the row order.
        auto* cell = row->AddComponent<StatCell>();
        cell->perk = r.kind;
        cell->valueField = b.Text(b.At("Value", row, {300, 0}, {140, kRowHeight}), L::kBody, HAlign::Right);
    }
}

// Creates the notices, the buy button and the upgrade block, all of them at once. Nothing is
// hidden here; which parts show for an item is left to the code that holds the stored references.
void BuildActions(MenuUiBuilder& b, ItemScreen& screen, GameObject* root) {
    GameObject* panel = b.At("Actions", root, {1400, 200}, {480, 560});
    b.Image(panel, L::kPanel, "ui/panel");
    Ref<ItemScreen> self(&screen);
    // The notices share the top of the panel; at most two show at once.
    screen.levelText = b.Text(b.At("Level", panel, {20, 14}, {440, 80}), L::kNumber);
    // Covers the same corner as the level text but is taller, ending at 134, just above the source
    // line at 140. The maximum level notice starts at 100, which clears the level text (it ends at
    // 94) but overlaps this one.
    screen.requiredRank = b.Text(b.At("RequiredRank", panel, {20, 14}, {440, 120}), L::kBody);
    screen.requiredRank->wrap = true;
    screen.requiredRank->color = L::kGold;
    screen.source = b.Text(b.At("Source", panel, {20, 140}, {440, 90}), L::kBody);
    screen.source->color = L::kGold;
    screen.maxLevel = b.Text(b.At("MaxLevel", panel, {20, 100}, {440, 90}), L::kNumber);
    screen.maxLevel->color = L::kGold;

    // Buy: "Buy" and the price with the coin.
    GameObject* buy = b.At("Buy", panel, {30, 390}, {420, 150});
    screen.buyBtn = b.Button(buy, "", L::kBuy, [self] {
        if (self) self->Buy();
    });
    screen.buy = b.Label(b.At("Label", buy, {10, 6}, {400, 70}), "item_buy", L::kButtonText);
    screen.buy->outlineWidth = 2.0f;
    b.Image(b.At("Coin", buy, {110, 84}, {56, 56}), L::kGold, "icons/coin");
    screen.buyCost = b.Text(b.At("Cost", buy, {176, 76}, {200, 70}), L::kNumber, HAlign::Left);

    // Upgrade: the gain, then the button with its price.
    GameObject* upgrade = b.At("Upgrade", panel, {0, 200}, {480, 350});
    // Caption, gain and button are children of this one object, so switching it shows or hides the
    // whole block.
    screen.upgradePanel = upgrade;
    b.Label(b.At("Caption", upgrade, {30, 0}, {250, 70}), "item_next_level", L::kSmall, HAlign::Left)->color = L::kMuted;
    screen.upgradeValue = b.Text(b.At("Value", upgrade, {290, 0}, {160, 70}), L::kNumber, HAlign::Right);
    screen.upgradeValue->color = L::kBuy;
    // The block starts at 200 and the button at 190 within it, so it lands at 390 in the panel, on
    // exactly the same 420 by 150 rectangle as the buy button.
    GameObject* button = b.At("Button", upgrade, {30, 190}, {420, 150});
    screen.upgradeBtn = b.Button(button, "", L::kButton, [self] {
        if (self) self->Upgrade();
    });
    b.Label(b.At("Label", button, {10, 6}, {400, 70}), "item_upgrade", L::kButtonText)->outlineWidth = 2.0f;
    b.Image(b.At("Coin", button, {110, 84}, {56, 56}), L::kGold, "icons/coin");
    screen.upgradeCost = b.Text(b.At("Cost", button, {176, 76}, {200, 70}), L::kNumber, HAlign::Left);
}

// Creates one clickable page per character or weapon and the scrolling around them. Pages follow
// the order of the armory data, and that order is also the cell index.
void BuildCarousel(MenuUiBuilder& b, ItemScreen& screen, GameObject* root, CellItem::Type type) {
    GameObject* view = b.At("Carousel", root, {810, 790}, {kPage, 270});
    b.Image(view, L::kClear, "", true);
    auto* scroll = view->AddComponent<UiScrollView>();
    scroll->vertical = false;
    scroll->inertia = false;
    // The wrap-around has no first or last page, so movement must not be stopped at the content's
    // edges.
    scroll->movement = UiScrollView::Movement::Unrestricted;
    GameObject* content = b.Node("Content", view);
    scroll->content = content->GetComponent<RectTransform>();
    const ArmoryManager& armory = ArmoryManager::Instance();
    // Reduces both data types to name and quality, so a single loop can build the pages of either.
    std::vector<std::pair<std::string, Quality>> names;
    if (type == CellItem::Type::Character) {
        for (const CharacterData& c : armory.charactersData().data) names.emplace_back(c.name, c.quality);
    } else {
        for (const WeaponData& w : armory.weaponsData().data) names.emplace_back(w.name, w.quality);
    }
    Ref<ItemScreen> self(&screen);
    int index = 0;
    for (const auto& [name, quality] : names) {
        GameObject* page = b.Node(name, content);
        b.Image(page, L::kClear, "", true);
        auto* cell = page->AddComponent<CellItem>();
        cell->type = type;
        cell->index = index++;
        cell->defaultSprite = ItemScreenLayout::IconOf(type, name);
        // The handler outlives this loop, so it captures a Ref to its own cell instead of the
        // loop's variables.
        Ref<CellItem> cellRef(cell);
        page->AddComponent<UiButton>()->onClick.Add([self, cellRef] {
            if (self && cellRef) self->OnItemEvent(cellRef.get());
        });
        // The frame is 270 wide in a page of 300, which leaves 30 units between neighbours. The 6
        // unit inset below turns the frame's quality colour into a border around an inner area of
        // 258 by 250.
        GameObject* frame = b.Centered("Frame", page, {0, 0}, {270, 262});
        b.Image(frame, QualityColor(quality), "ui/panel");
        GameObject* inner = b.Fill("Inner", frame, 6);
        b.Image(inner, L::kBar, "ui/panel");
        // The negative inset makes the highlight 8 units larger than the frame on every side, 286
        // by 278, so it shows as a rim.
        GameObject* selection = b.Fill("Selection", frame, -8);
        b.Image(selection, L::kGold, "ui/button")->color.a = 0.5f;
        // It was added after the inner panel; moving it to the front of the sibling list puts it
        // beneath that panel, which would otherwise be tinted gold.
        selection->transform().SetSiblingIndex(0);
        cell->selection = selection;
        cell->itemImage = b.Image(b.At("Picture", inner, {69, 14}, {120, 120}), L::kText);
        // tall enough for a Thai line at the largest text size
        cell->qualityText = b.Text(b.At("Quality", inner, {10, 136}, {238, 58}), L::kSmall);
        cell->qualityText->color = QualityColor(quality);
        GameObject* price = b.At("Price", inner, {10, 196}, {238, 50});
        b.Image(b.At("Coin", price, {40, 4}, {42, 42}), L::kGold, "icons/coin");
        cell->priceText = b.Text(b.At("Value", price, {90, 0}, {148, 50}), L::kBody, HAlign::Left);
        cell->priceBlock = price;
    }
    view->AddComponent<UiWrappingList>();
    auto* snap = view->AddComponent<InfiniteScrollSnap>();
    // Reports the page the snap settled on, while a click on a cell goes through OnItemEvent
    // instead.
    snap->OnCompleteEvent.Add([self](int page) {
        if (self) self->OnScrollEvent(page);
    });
    screen.carousel = snap;
    screen.items = content;
}

}  // namespace

// The first match wins, so a name holding both "Axe" and "Hammer" gets the axe. A weapon that
// matches no family gets the sword, and characters share the helmet whatever their name.
const char* ItemScreenLayout::PictureOf(CellItem::Type type, const std::string& name) {
    if (type == CellItem::Type::Character) return "icons/item_helmet";
    if (Has(name, "Axe")) return "icons/item_axe";
    if (Has(name, "Hammer") || Has(name, "Club")) return "icons/item_hammer";
    if (Has(name, "Spear") || Has(name, "Naginata") || Has(name, "Halberd")) return "icons/item_spear";
    if (Has(name, "Dagger")) return "icons/item_dagger";
    return "icons/item_sword";
}

std::string ItemScreenLayout::IconOf(CellItem::Type type, const std::string& name) {
    const std::string icon = kItemIconFolder + name;
    std::error_code ec;
    // The error_code overload keeps a file system error from throwing; such an error counts as no
    // icon. For "Katana" the file tested is "icons/items/Katana.svg" and the result is
    // "icons/items/Katana".
    if (const auto path = Resources::PathOf(icon + kIconExtension); path && std::filesystem::is_regular_file(*path, ec)) {
        return icon;
    }
    Log::Warn("menu", "no icon " + icon + kIconExtension + " (scripts/item_icons.py draws one from the model); its family's serves");
    return PictureOf(type, name);
}

// Meant to run once per screen: it adds children and appends to the tab list without clearing what
// is there. The context's pointers are stored first.
void ItemScreenLayout::Build(MenuUiBuilder& b, ItemScreen& screen, CellItem::Type type, const Context& context) {
    GameObject* root = &screen.gameObject();
    screen.controller = context.controller;
    screen.character = context.showcase;
    screen.notEnoughCoins = context.notEnoughCoins;
    Ref<MenuController> menu(context.controller);
    Ref<ItemScreen> self(&screen);

    // The showcase in the middle: dragging turns it.
    GameObject* turn = b.At("Showcase", root, {540, 190}, {840, 580});
    b.Image(turn, L::kClear, "", true);
    // Without a showcase character the area is still created, but dragging it turns nothing.
    if (context.showcase) turn->AddComponent<CharacterRotation>()->target = &context.showcase->gameObject();

    b.BackButton(root, [menu] {
        if (menu) menu->NavigateBack();
    });
    const bool character = type == CellItem::Type::Character;
    b.Label(b.At("Title", root, {200, 40}, {385, 110}), character ? "menu_characters" : "menu_weapons", L::kTitle,
            HAlign::Left)->outlineWidth = 3.0f;
    // Four tabs wide enough for the longest quality name ("Легендарный") at the smallest size.
    GameObject* tabs = b.At("Tabs", root, {598, 40}, {842, 110});
    for (int q = 0; q < 4; ++q) {
        // A step of 212 with a width of 206 leaves gaps of 6, and the last tab ends at 3 * 212 +
        // 206 = 842, the full width of the strip.
        GameObject* tab = b.At("Tab" + std::to_string(q), tabs, {q * 212.0f, 0}, {206, 110});
        UiButton* button = b.Button(tab, "", L::kSecondary, [self, q] {
            if (self) self->OnTab(q);
        });
        b.Label(b.Fill("Label", tab, 2), kQualityKeys[q], L::kBody)->color = QualityColor(static_cast<Quality>(q));
        // Appended in quality order, so in a list that started empty the position equals the
        // number passed to OnTab.
        screen.tabs.emplace_back(button);
    }
    GameObject* coins = b.At("Coins", root, {1448, 40}, {280, 110});
    b.Image(coins, L::kBar, "ui/panel");
    b.Image(b.At("Icon", coins, {14, 20}, {70, 70}), L::kGold, "icons/coin");
    screen.coins = b.Text(b.At("Value", coins, {92, 10}, {178, 90}), L::kNumber, HAlign::Left);
    screen.adsBtn = b.IconButton(b.At("Ads", root, {1740, 25}, {L::kTouch, L::kTouch}), "icons/ad", L::kBuy, [menu] {
        if (menu) menu->GetMoreCoins(AdPlacement::MenuCoins);
    });

    BuildPerks(b, screen, root, type);
    BuildActions(b, screen, root);
    BuildCarousel(b, screen, root, type);
}

}  // namespace vd
