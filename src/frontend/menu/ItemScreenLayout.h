#pragma once
// The look of the character and weapon screens: the back button, title, quality tabs, coins and
// advert button along the top; the perk panel on the left; the buy and upgrade blocks on the
// right; the wrap-around carousel of item cells along the bottom, and the showcase (dragging
// turns it) in the middle. Paths under the screen: Back, Tabs/Tab0..Tab3, Coins, Ads, Perks/...,
// Actions/Buy, Actions/Upgrade/Button, Carousel/Content/<item name>.

#include <glm/vec4.hpp>

#include "combat/Quality.h"
#include "frontend/menu/CellItem.h"

namespace vd {

class AdsLoader;
class Character;
class ItemScreen;
class MenuController;
class MenuUiBuilder;
class NotEnoughCoins;

class ItemScreenLayout {
public:
    struct Context {
        MenuController* controller = nullptr;
        Character* showcase = nullptr;
        NotEnoughCoins* notEnoughCoins = nullptr;
    };
    static void Build(MenuUiBuilder& b, ItemScreen& screen, CellItem::Type type, const Context& context);
    // The picture of an item's family (a sword, an axe, a helmet...).
    static const char* PictureOf(CellItem::Type type, const std::string& name);
    // The item's own icon, drawn from its model (assets/icons/items/<name>.svg, made by
    // scripts/item_icons.py), or its family's picture when it has none.
    static std::string IconOf(CellItem::Type type, const std::string& name);
    static constexpr const char* kItemIconFolder = "icons/items/";
};

}  // namespace vd
