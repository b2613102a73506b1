/*
 * Fills a reward cell's quality label and shows the cell. Weapon and character rewards differ just
 * in where the quality comes from; both end in Init.
 */
#include "frontend/RankRewardCell.h"

#include "combat/CharacterData.h"
#include "combat/WeaponData.h"
#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "progression/Localization.h"

namespace vd {

const char* RankRewardCell::QualityKey(Quality quality) {
    switch (quality) {
        case Quality::Common: return "common";
        case Quality::Rare: return "rare";
        case Quality::Epic: return "epic";
        case Quality::Legend: return "legendary";
    }
    // Reached by a value outside the four named qualities, which then reads as common.
    return "common";
}

void RankRewardCell::InitWeaponReward(const WeaponData& weaponData) { Init(weaponData.quality); }

void RankRewardCell::InitCharacterReward(const CharacterData& characterData) { Init(characterData.quality); }

void RankRewardCell::Init(Quality quality) {
    // The label is optional: a cell without one is still shown.
    if (qualityText) qualityText->text = Localization::Instance().Translate(QualityKey(quality));
    gameObject().SetActive(true);
}

}  // namespace vd
