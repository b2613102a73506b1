/*
 * Fills or empties the values of one upgrade card. Display turns on exactly one frame, while Clear
 * turns off both, and the hidden frame's picture keeps its old name until Clear runs.
 */
#include "combat/UpgradePlacement.h"

#include "progression/Localization.h"

namespace vd {

void UpgradePlacement::Display(const std::string& sprite, const std::string& descriptionKey, bool perk) {
    perkStyle = perk;
    abilityStyle = !perk;
    (perk ? perkImage : abilityImage) = sprite;
    description = Localization::Instance().Translate(descriptionKey);
}

void UpgradePlacement::Clear() {
    perkStyle = false;
    abilityStyle = false;
    perkImage.clear();
    abilityImage.clear();
    description.clear();
}

}  // namespace vd
