/*
 * Runs the item carousel and the panels around it for both item screens. Taps, scrolling, tabs and
 * the opening of the screen all lead to Select, which looks the cell's name up through the virtual
 * Find, fills the panels and calls the derived screen's hooks. Buy and Upgrade act on selectedCell
 * and call Select again on success, so the panels are refilled from the changed record. Without a
 * selected cell both do nothing.
 */
#include "frontend/menu/ItemScreen.h"

#include "arena/Character.h"
#include "combat/Perk.h"
#include "core/Analytics.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "frontend/UiSoundsManager.h"
#include "frontend/menu/CellItem.h"
#include "frontend/menu/MenuText.h"
#include "frontend/menu/MenuUiBuilder.h"
#include "frontend/menu/NotEnoughCoins.h"
#include "frontend/menu/StatCell.h"
#include "frontend/menu/StatText.h"
#include "frontend/widgets/InfiniteScrollSnap.h"
#include "progression/ArmoryManager.h"
#include "progression/CurrencyManager.h"
#include "progression/ItemDisplayName.h"
#include "progression/Localization.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

const glm::vec3 kShowcasePosition{0.0f, -0.45f, 0.0f};
// Stored levels start at zero. Level 28 is shown as 29 and can rise once more; 29 is shown as 30
// and is the top.
constexpr std::int32_t kLastUpgradableLvl = ArmoryManager::MaxUpgradeLevel - 2;  // stored lvl 28

void Shown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
template <typename T>
void Shown(const Ref<T>& part, bool shown) {
    if (T* p = part.get()) p->gameObject().SetActive(shown);
}
// A GameObject is switched directly, whereas the template would ask it for gameObject(). This
// overload wins for Ref<GameObject> because a non-template is preferred on an equal match.
void Shown(const Ref<GameObject>& o, bool shown) { Shown(o.get(), shown); }

std::string Translate(const char* key, std::int32_t n) { return Localization::Instance().Translate(key, {n}); }

CellItem* CellOf(Transform* child) { return child->gameObject().GetComponent<CellItem>(); }

}  // namespace

void ItemScreen::Show() {
    Activate(true);
    if (Character* model = character.get()) model->transform().SetLocalPosition(kShowcasePosition);
    // Forgetting the last visit's cell keeps Buy and Upgrade from acting on it if the saved item
    // is not found. It also stops OnScrollEvent from dropping a report for that old index.
    selectedCell.reset();
    GameObject* list = items.get();
    if (!list) return;
    const std::string saved = SavedName();
    for (Transform* child : list->transform().children()) {
        CellItem* cell = CellOf(child);
        if (!cell || child->gameObject().name != saved) continue;
        if (InfiniteScrollSnap* c = carousel.get()) c->InitScroll(cell->Index());
        Select(cell);
        break;
    }
}

void ItemScreen::Hide() {
    // The choice is saved, and the showcase put back to it, before the screen is deactivated.
    SaveChoice();
    Activate(false);
}

void ItemScreen::Update() {
    if (UIText* text = coins.get()) {
        const std::string value = Format("{0}", CurrencyManager::Instance().Coins());
        // Coins are read each update, but the text is set only when the figure has changed.
        if (text->text != value) MenuText::Set(text, value);
    }
}

void ItemScreen::Select(CellItem* cell) {
    if (!cell) return;
    const Item r = Find(cell->gameObject().name);
    // An unknown item is refused before anything is touched, so the panels and the selection stay
    // with the previous cell.
    if (!r.found) return;
    // Owned and unlocked are flags kept in the cell, so they must be refreshed before they are
    // read. Otherwise the selection after a purchase would still offer the item for sale.
    cell->UpdateInfo();
    const bool owned = cell->IsOpened();
    const bool unlocked = cell->IsUnlocked();
    const std::int32_t price = UpgradePrice(r.name);

    // The source notice starts hidden on each selection, since only an unowned daily-reward item
    // turns it on again.
    Shown(source, false);
    const bool forSale = unlocked && !owned && r.soldForCoins;
    Shown(buy, forSale);
    Shown(buyBtn, forSale);
    if (forSale) MenuText::Set(buyCost.get(), Format("{0}", r.price));
    if (!owned && r.dailyReward) {
        Shown(source, true);
        MenuText::Set(source.get(), Localization::Instance().Translate(kDailyRewardKey));
        Shown(buyBtn, false);
    }
    // Buying and upgrading exclude each other, because one needs the item unowned and the other
    // owned. At the top level neither block is shown.
    const bool upgradable = unlocked && owned && r.lvl <= kLastUpgradableLvl;
    Shown(upgradePanel, upgradable);
    Shown(upgradeBtn, upgradable);
    Shown(levelText, upgradable);
    if (upgradable) {
        MenuText::Set(upgradeValue.get(), Format("+{0}", UpgradeGain(r.name)));
        MenuText::Set(levelText.get(), Translate(kLevelKey, r.lvl + 1));
        MenuText::Set(upgradeCost.get(), Format("{0}", price));
    }
    // Ranks are stored from zero as well: a required rank of 4 reads as 5.
    MenuText::Set(requiredRank.get(), Translate(kRankNoticeKey, r.rank + 1));
    Shown(requiredRank, !unlocked);
    Shown(adsBtn, owned || (unlocked && r.soldForCoins));
    Shown(maxLevel, r.lvl > kLastUpgradableLvl);
    if (r.lvl > kLastUpgradableLvl) MenuText::Set(maxLevel.get(), Translate(kMaxLevelKey, kTopLevelShown));
    MenuText::Set(itemName.get(), ItemDisplayName::Of(r.name));

    if (GameObject* list = items.get()) {
        for (Transform* child : list->transform().children()) {
            // Each frame is cleared first, this cell's included, so that only the new selection is
            // left marked and at full size.
            if (CellItem* other = CellOf(child)) other->SetSelected(false);
        }
    }
    cell->SetSelected(true);
    selectedCell = cell;
    FillTabs(r.quality);
    // Only the rank is passed as permission; the derived screen checks ownership itself before it
    // remembers the item.
    DisplaySelected(r.name, unlocked);
    UpdatePerksPanel(r.name);
    PlaySelectSound();
}

void ItemScreen::OnItemEvent(CellItem* cell) {
    if (!cell) return;
    // The carousel moves first: it reports the page it settles on, which is this cell's.
    if (InfiniteScrollSnap* c = carousel.get(); c && c->totalPages > 1) {
        const int n = c->totalPages;
        // The difference is folded into half a turn either way. With 10 pages, going from page 1
        // to cell 9 gives 8, which is over 5 and becomes -2; from page 9 to cell 1 gives -8, which
        // becomes 2. Exactly half a turn is left as it is.
        int skip = (cell->Index() - c->GetRelativePage()) % n;
        if (skip > n / 2) skip -= n;
        if (skip < -n / 2) skip += n;
        if (skip != 0) c->SkipPages(skip);
    }
    // Selecting at once spares the player the wait for the scroll, and a report of this same page
    // arriving afterwards is ignored by OnScrollEvent.
    Select(cell);
}

void ItemScreen::OnScrollEvent(int index) {
    // the carousel settling on the cell already selected changes nothing
    if (const CellItem* current = selectedCell.get(); current && current->Index() == index) return;
    GameObject* list = items.get();
    if (!list) return;
    for (Transform* child : list->transform().children()) {
        if (CellItem* cell = CellOf(child); cell && cell->Index() == index) {
            Select(cell);
            return;
        }
    }
}

void ItemScreen::OnTab(int quality) {
    GameObject* list = items.get();
    InfiniteScrollSnap* c = carousel.get();
    if (!list) return;
    for (Transform* child : list->transform().children()) {
        CellItem* cell = CellOf(child);
        // The first match in child order wins, so the order of the cells decides where a tab
        // leads.
        if (!cell || Find(child->gameObject().name).quality != quality) continue;
        if (c && c->totalPages > 0) {
            // The distance is not folded as it is for a tap: from page 7 to cell 2 the carousel
            // goes back 5 pages.
            const int skip = cell->Index() - c->GetRelativePage();
            if (skip != 0) {
                c->SkipPages(skip);
                return;  // the carousel selects the cell when it settles there
            }
        }
        // Reached when the carousel already stands on this page or has no pages. No scroll would
        // then follow to make the selection.
        Select(cell);
        return;
    }
}

void ItemScreen::FillTabs(std::int32_t quality) {
    for (size_t i = 0; i < tabs.size(); ++i) {
        UiButton* tab = tabs[i].get();
        UiImage* look = tab ? tab->gameObject().GetComponent<UiImage>() : nullptr;
        // A tab's position in the list is compared with the numeric quality, so the tabs must keep
        // the order of the enumeration. An unset tab is skipped but still takes up its position.
        if (look) look->color = static_cast<std::int32_t>(i) == quality ? MenuLook::kButton : MenuLook::kSecondary;
    }
}

void ItemScreen::Buy() {
    CellItem* cell = selectedCell.get();
    if (!cell) return;
    const std::string name = cell->gameObject().name;
    const auto result = static_cast<ArmoryManager::Result>(TryBuy(name));
    // Only these two results change what is shown; with another one, such as UnknownItem, the
    // panels stay as they are.
    if (result == ArmoryManager::Result::NotEnoughCoins) {
        if (NotEnoughCoins* prompt = notEnoughCoins.get()) prompt->Show();
    } else if (result == ArmoryManager::Result::Done) {
        Select(cell);
    }
    if (UiSoundsManager* s = UiSoundsManager::Instance()) s->Upgrade();
}

void ItemScreen::Upgrade() {
    CellItem* cell = selectedCell.get();
    if (!cell) return;
    const std::string name = cell->gameObject().name;
    // The price is taken before the upgrade because afterwards it would be worked out from the
    // changed record, and the event below has to report what this step cost.
    const std::int32_t price = UpgradePrice(name);
    const auto result = static_cast<ArmoryManager::Result>(TryUpgrade(name));
    if (result == ArmoryManager::Result::NotEnoughCoins) {
        if (NotEnoughCoins* prompt = notEnoughCoins.get()) prompt->Show();
    } else if (result == ArmoryManager::Result::Done) {
        Select(cell);
        // The record is read again so that the event carries the new level. A stored level going
        // from 4 to 5 is reported as 6, the number the player sees.
        const Item r = Find(name);
        AnalyticsEvent event{kUpgradeEvent, {}};
        event.Add("type", EventType())
            .Add("name", r.tag)
            .Add("level", std::int64_t{r.lvl} + 1)
            .Add("currency", "soft")
            .Add("value", -std::int64_t{price})
            .Add("account_level", std::int64_t{RankManager::Instance().Rank()} + 1);
        Services::AnalyticsService().Report(event);
    }
    if (UiSoundsManager* s = UiSoundsManager::Instance()) s->Upgrade();
}

void ItemScreen::ShowOwnPerk(GameObject& cellObject, const std::vector<Perk>& perks) {
    StatCell* cell = cellObject.GetComponent<StatCell>();
    if (!cell) return;
    // The first perk of the cell's kind is used and later ones of the same kind are ignored. With
    // no match the whole cell object is switched off, while an object without a StatCell is left
    // alone.
    for (const Perk& perk : perks) {
        if (perk.modificator != cell->Modificator()) continue;
        cell->SetDataAndHide(StatText::Percent(perk.value), true);
        return;
    }
    cellObject.SetActive(false);
}

}  // namespace vd
