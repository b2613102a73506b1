#pragma once
// What the character and the weapon screens share: a wrap-around carousel of item cells with a
// header of quality tabs, the buy block (coins), the source notice of a daily-reward item, the
// rank notice of a locked one, the upgrade block, the top-level notice, the advert button for
// coins and the perk panel. Buying and upgrading go through the armory (TryBuy, TryUpgrade);
// too few coins open the not-enough-coins pop-up. The choice is saved when the screen is left,
// and only a usable one (unlocked and owned).
//
// The two screens differ in the catalogue, the stat they upgrade, the showcase part they dress
// and the saved name they write: CharacterScreen and WeaponScreen.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "frontend/menu/Screen.h"

namespace vd {

class CellItem;
class Character;
class GameObject;
class InfiniteScrollSnap;
class MenuController;
class NotEnoughCoins;
class UIText;
class UiButton;
class UiImage;
struct Perk;

class ItemScreen : public Screen {
public:
    static constexpr std::int32_t kTopLevelShown = 30;  // the highest level, as shown
    static constexpr const char* kDailyRewardKey = "daily_reward";
    static constexpr const char* kRankNoticeKey = "unlock_on_rank_n";
    static constexpr const char* kLevelKey = "lvl_n";
    static constexpr const char* kMaxLevelKey = "max_lvl_n";
    static constexpr const char* kUpgradeEvent = "item_upgrade";

    Ref<MenuController> controller;
    Ref<Character> character;
    Ref<GameObject> items;  // children carry the CellItems, in carousel order
    Ref<InfiniteScrollSnap> carousel;
    Ref<GameObject> perksPanel;  // children carry the StatCells
    Ref<UIText> coins;
    Ref<UIText> requiredRank;
    Ref<UIText> buy;
    Ref<UIText> buyCost;
    Ref<UiButton> buyBtn;
    Ref<NotEnoughCoins> notEnoughCoins;
    Ref<UIText> levelText;  // characterLevel / weaponLevel
    Ref<GameObject> upgradePanel;
    Ref<UIText> upgradeValue;
    Ref<UIText> upgradeCost;
    Ref<UiButton> upgradeBtn;
    Ref<UiButton> adsBtn;
    Ref<UIText> maxLevel;
    Ref<UIText> source;
    Ref<UIText> itemName;  // the selected item's name, shown over the panels
    std::vector<Ref<UiButton>> tabs;  // one per quality, Common to Legend
    Ref<CellItem> selectedCell;

    void Show() override;
    void Hide() override;
    void Update() override;

    // Selects a cell and fills the whole screen from its record.
    void Select(CellItem* cell);
    // A tap on a cell: selects it and brings it to the middle the short way round.
    void OnItemEvent(CellItem* cell);
    void OnScrollEvent(int index);
    // A quality tab: the carousel goes to the first item of that quality.
    void OnTab(int quality);
    void Buy();
    void Upgrade();

protected:
    // The fields of the selected record the screen reads, whichever catalogue it is from.
    struct Item {
        bool found = false;
        std::string name;
        std::int32_t quality = 0;
        std::int32_t rank = 0;
        std::int32_t price = 0;
        bool dailyReward = false;  // source DailyReward
        bool soldForCoins = false;  // source Rank
        bool opened = false;
        std::int32_t lvl = 0;
        std::string tag;  // the item tag, "Common_Warrior"
    };

    virtual Item Find(const std::string& name) const = 0;
    virtual std::string SavedName() const = 0;
    virtual std::int32_t UpgradePrice(const std::string& name) const = 0;
    virtual std::int32_t UpgradeGain(const std::string& name) const = 0;
    virtual std::int32_t TryBuy(const std::string& name) = 0;      // ArmoryManager::Result
    virtual std::int32_t TryUpgrade(const std::string& name) = 0;  // ArmoryManager::Result
    virtual const char* EventType() const = 0;                     // "skin" / "weapon"
    virtual void PlaySelectSound() = 0;
    virtual void DisplaySelected(const std::string& name, bool isAllowed) = 0;
    virtual void UpdatePerksPanel(const std::string& name) = 0;
    // Saves the remembered usable choice, forgets it and dresses the showcase as saved.
    virtual void SaveChoice() = 0;

    // A perk cell of the kinds the screen does not fill itself: R's own perk value, or hidden.
    static void ShowOwnPerk(GameObject& cell, const std::vector<Perk>& perks);

private:
    void FillTabs(std::int32_t quality);
};

}  // namespace vd
