#pragma once
// The weapon screen: every weapon in the carousel; buy, upgrade (damage) and pick the one to
// fight with. The showcase holds any selected weapon; only a usable one is remembered and saved
// as the player's weapon when the screen is left.

#include "combat/WeaponData.h"
#include "frontend/menu/ItemScreen.h"

namespace vd {

class WeaponScreen : public ItemScreen {
public:
    const WeaponData* newWeapon = nullptr;

    void WeaponSelected(CellItem* cell) { Select(cell); }

protected:
    Item Find(const std::string& name) const override;
    std::string SavedName() const override;
    std::int32_t UpgradePrice(const std::string& name) const override;
    std::int32_t UpgradeGain(const std::string& name) const override;
    std::int32_t TryBuy(const std::string& name) override;
    std::int32_t TryUpgrade(const std::string& name) override;
    const char* EventType() const override { return "weapon"; }
    void PlaySelectSound() override;
    void DisplaySelected(const std::string& name, bool isAllowed) override;
    void UpdatePerksPanel(const std::string& name) override;
    void SaveChoice() override;
};

}  // namespace vd
