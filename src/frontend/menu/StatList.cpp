/*
 * Computes one stat block from the armory's selected character and weapon and writes it into the
 * panel's cells. A cell that is not set is skipped, so a panel may carry part of the list. It does
 * not refresh by itself: UpdateStats has to run again after the selection or an upgrade changes.
 */
#include "frontend/menu/StatList.h"

#include "combat/Stats.h"
#include "frontend/menu/StatText.h"
#include "progression/ArmoryManager.h"

namespace vd {
namespace {

// A value of zero or below gets the fixed "0%" text in the inactive colour, while 0.25 reads "25%"
// in the active one.
void Chance(const Ref<StatCell>& cell, float value) {
    if (!cell) return;
    if (value > 0.0f) {
        cell->SetData(StatText::Percent(value), true);
    } else {
        cell->SetData(StatText::kNoChance, false);
    }
}

}  // namespace

void StatList::UpdateStats() {
    ArmoryManager& armory = ArmoryManager::Instance();
    const Stats stats(armory.SelectedCharacter(), armory.SelectedWeapon());
    if (healthCell) healthCell->SetData(StatText::Whole(stats.Health), true);
    if (speedCell) speedCell->SetData(StatText::OneDecimal(stats.MoveSpeed), true);
    if (damageCell) damageCell->SetData(StatText::Whole(stats.Damage), true);
    if (attackSpeedCell) attackSpeedCell->SetData(StatText::TwoDecimals(stats.AttackSpeed), true);
    Chance(critCell, stats.CritChance);
    Chance(vampirismCell, stats.Vampirism);
    Chance(bleedCell, stats.BleedChance);
    Chance(evasionCell, stats.EvadeChance);
    if (regenCell) {
        if (stats.Regeneration > 0.0f) {
            regenCell->SetData(StatText::Regeneration(stats.Regeneration, stats.Health), true);
        } else {
            regenCell->SetData(StatText::kNoRegeneration, false);
        }
    }
}

}  // namespace vd
