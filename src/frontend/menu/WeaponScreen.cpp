/*
 * Supplies the weapon side of the item screen: it looks weapons up by name in ArmoryManager and
 * hands prices, purchases and upgrades on to it and Stats. Viewing a weapon puts it in the
 * showcase hand at once, but the choice stays in newWeapon until SaveChoice writes it to
 * Preferences. An unknown name gives an empty item, a zero price or gain, or the UnknownItem
 * result.
 */
#include "frontend/menu/WeaponScreen.h"

#include "arena/Character.h"
#include "combat/ItemTag.h"
#include "combat/Stats.h"
#include "engine/GameObject.h"
#include "frontend/UiSoundsManager.h"
#include "frontend/menu/Showcase.h"
#include "frontend/menu/StatCell.h"
#include "frontend/menu/StatText.h"
#include "progression/ArmoryManager.h"
#include "progression/Preferences.h"

namespace vd {

ItemScreen::Item WeaponScreen::Find(const std::string& name) const {
    const WeaponData* r = ArmoryManager::Instance().GetWeaponData(name);
    if (!r) return {};
    return {true,
            r->name,
            static_cast<std::int32_t>(r->quality),
            r->rank,
            r->price,
            r->source == ItemSource::DailyReward,
            r->source == ItemSource::Rank,
            r->isOpened,
            r->lvl,
            ItemTag::Of(*r)};
}

std::string WeaponScreen::SavedName() const { return Preferences::Instance().GetWeapon(); }

std::int32_t WeaponScreen::UpgradePrice(const std::string& name) const {
    const WeaponData* r = ArmoryManager::Instance().GetWeaponData(name);
    return r ? Stats::WeaponUpgradePrice(*r) : 0;
}

std::int32_t WeaponScreen::UpgradeGain(const std::string& name) const {
    const WeaponData* r = ArmoryManager::Instance().GetWeaponData(name);
    return r ? Stats::WeaponUpgradeValue(*r) : 0;
}

// The result travels as a plain integer, so callers have to read it as an ArmoryManager::Result
// value.
std::int32_t WeaponScreen::TryBuy(const std::string& name) {
    ArmoryManager& armory = ArmoryManager::Instance();
    const WeaponData* r = armory.GetWeaponData(name);
    return static_cast<std::int32_t>(r ? armory.TryBuy(*r) : ArmoryManager::Result::UnknownItem);
}

std::int32_t WeaponScreen::TryUpgrade(const std::string& name) {
    ArmoryManager& armory = ArmoryManager::Instance();
    const WeaponData* r = armory.GetWeaponData(name);
    return static_cast<std::int32_t>(r ? armory.TryUpgrade(*r) : ArmoryManager::Result::UnknownItem);
}

void WeaponScreen::PlaySelectSound() {
    if (UiSoundsManager* s = UiSoundsManager::Instance()) s->SelectWeapon();
}

void WeaponScreen::DisplaySelected(const std::string& name, bool isAllowed) {
    const WeaponData* r = ArmoryManager::Instance().GetWeaponData(name);
    // A locked weapon leaves the earlier choice in place: after viewing an opened weapon and then
    // a locked one, the opened one is still what gets saved. The pointer is not owned, so the
    // record must stay alive until SaveChoice.
    if (r && isAllowed && r->isOpened) newWeapon = r;
    if (Character* model = character.get()) Showcase::ShowWeapon(*model, name);
}

void WeaponScreen::UpdatePerksPanel(const std::string& name) {
    ArmoryManager& armory = ArmoryManager::Instance();
    const WeaponData* r = armory.GetWeaponData(name);
    GameObject* panel = perksPanel.get();
    if (!r || !panel) return;
    // Pairs the selected character with the weapon being viewed, which need not be the equipped
    // one, so the panel previews its numbers.
    const Stats stats(armory.SelectedCharacter(), *r);
    for (Transform* child : panel->transform().children()) {
        StatCell* cell = child->gameObject().GetComponent<StatCell>();
        if (!cell) continue;
        switch (cell->Modificator()) {
            case Perk::Modificator::AttackSpeed: cell->SetData(StatText::TwoDecimals(stats.AttackSpeed), true); break;
            case Perk::Modificator::Damage: cell->SetData(StatText::Whole(stats.Damage), true); break;
            // Cells of other kinds show the weapon's own perks instead of a combined stat.
            default: ShowOwnPerk(child->gameObject(), r->perks); break;
        }
    }
}

void WeaponScreen::SaveChoice() {
    if (newWeapon) Preferences::Instance().SetWeapon(newWeapon->name);
    // Cleared so that a later call without a new choice does not write this one again.
    newWeapon = nullptr;
    // Reads the saved name back, so a weapon that was merely viewed leaves the showcase hand.
    if (Character* model = character.get()) Showcase::ShowWeapon(*model, Preferences::Instance().GetWeapon());
}

}  // namespace vd
