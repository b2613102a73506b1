/*
 * Fills one day's cell of the reward pop-up by comparing its own day with the current position in
 * the cycle. The reward manager is asked for a character first, then a weapon, and the cell falls
 * back to coins when there is neither. The quality name comes from QualityKey, which other menu
 * code can use too as it needs no cell.
 */
#include "frontend/menu/DailyRewardCell.h"

#include <string>

#include "core/Format.h"
#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiImage.h"
#include "frontend/QualityColor.h"
#include "frontend/menu/ItemScreenLayout.h"
#include "frontend/menu/MenuText.h"
#include "progression/DailyRewardManager.h"
#include "progression/ItemDisplayName.h"
#include "progression/Localization.h"

namespace vd {
namespace {

void Shown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

const char* DailyRewardCell::QualityKey(Quality quality) {
    switch (quality) {
        case Quality::Rare: return "rare";
        case Quality::Epic: return "epic";
        case Quality::Legend: return "legendary";
        // Common leaves the switch and shares the final return with any value outside the
        // enumeration, so the result is never null.
        case Quality::Common: break;
    }
    return "common";
}

void DailyRewardCell::Fill() {
    const DailyRewardManager& rewards = DailyRewardManager::Instance();
    const std::int32_t today = DailyRewardManager::PositionOf(rewards.Day());
    // Days count from zero in the code and from one on screen: day 0 is shown as 1.
    MenuText::Set(dayText.get(), Localization::Instance().Translate(kDayKey, {day + 1}));
    const CharacterData* character = rewards.GetCharacterReward(day);
    // The weapon is looked up only when there is no character, so at most one of the two pointers
    // is set and the choices below can test the character alone.
    const WeaponData* weapon = character ? nullptr : rewards.GetWeaponReward(day);
    if (special && (character || weapon)) {
        Shown(coins, false);
        Shown(special, true);
        Shown(specialGlow, day == today);
        const Quality quality = character ? character->quality : weapon->quality;
        SetQuality(quality);
        const std::string& name = character ? character->name : weapon->name;
        if (UiImage* image = itemImage.get()) {
            image->sprite = ItemScreenLayout::IconOf(character ? CellItem::Type::Character : CellItem::Type::Weapon, name);
        }
        MenuText::Set(itemName.get(), ItemDisplayName::Of(name));
        if (UIText* text = qualityText.get()) text->color = QualityColor(quality);
    } else {
        Shown(special, false);
        Shown(coins, true);
        Shown(coinsGlow, day == today);
        MenuText::Set(coinsAmount.get(), Format("{0}", DailyRewardManager::GetCoinsReward(day)));
    }
    // With today at 2, cells 0 and 1 show the tick and hide their day text, while cells 2, 3 and 4
    // show the day text and no tick. Only cell 2 glows.
    Shown(check, day < today);
    if (UIText* text = dayText.get()) text->gameObject().SetActive(day >= today);
}

void DailyRewardCell::SetQuality(Quality quality) {
    MenuText::Set(qualityText.get(), Localization::Instance().Translate(QualityKey(quality)));
}

}  // namespace vd
