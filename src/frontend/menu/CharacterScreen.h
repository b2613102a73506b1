#pragma once
// The character screen: every character in the carousel; buy, upgrade (health) and pick the one
// to fight with. The showcase shows any selected character; only a usable one is remembered and
// saved as the player's character when the screen is left.

#include "combat/CharacterData.h"
#include "frontend/menu/ItemScreen.h"

namespace vd {

class CharacterScreen : public ItemScreen {
public:
    const CharacterData* newCharacter = nullptr;

    void CharacterSelected(CellItem* cell) { Select(cell); }

protected:
    Item Find(const std::string& name) const override;
    std::string SavedName() const override;
    std::int32_t UpgradePrice(const std::string& name) const override;
    std::int32_t UpgradeGain(const std::string& name) const override;
    std::int32_t TryBuy(const std::string& name) override;
    std::int32_t TryUpgrade(const std::string& name) override;
    const char* EventType() const override { return "skin"; }
    void PlaySelectSound() override;
    void DisplaySelected(const std::string& name, bool isAllowed) override;
    void UpdatePerksPanel(const std::string& name) override;
    void SaveChoice() override;
};

}  // namespace vd
