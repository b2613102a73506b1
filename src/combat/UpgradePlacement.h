#pragma once
// One card of the upgrade panel, as values the UI draws: the localised description and which
// of the two frames (perk or ability) shows, with the picture in each.

#include <string>

namespace vd {

class UpgradePlacement {
public:
    std::string description;       // localised card text
    bool perkStyle = false;        // the perk frame is shown
    bool abilityStyle = false;     // the ability frame is shown
    std::string perkImage;         // sprite name in the perk frame
    std::string abilityImage;      // sprite name in the ability frame

    // Shows the perk frame when `perk`, else the ability frame; puts the sprite into the shown
    // frame's picture and the localised `descriptionKey` into the description.
    void Display(const std::string& sprite, const std::string& descriptionKey, bool perk);
    // Hides both frames and clears the texts (an empty card).
    void Clear();
};

}  // namespace vd
