#pragma once
// The content of the league arenas' safe zone and bonus stage (assets/zone.json): how the
// zone shrinks (with per-scene overrides), the zone-border sensor of the bots, the vendors'
// animation set and the two vendor offer panels. A missing file or a malformed entry keeps the
// defaults below; every problem is one line in errors (and in the log).

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "combat/Vendor.h"

namespace vd {

class ZoneContent {
public:
    static constexpr const char* kResource = "zone.json";

    // How a scene's safe zone shrinks (the Zoning fields).
    struct Shrinking {
        float speed = 0.025f;     // scale units per second at or below startScale, >= 0
        float startScale = 1.0f;  // endScale..1
        float endScale = 0.15f;   // 0 < endScale <= startScale
    };
    // One vendor's offer panel.
    struct Offer {
        std::string placement;  // the watch button's advert placement
        std::string titleKey;   // localisation keys of the panel's texts
        std::string textKey;
    };

    Shrinking zoning;                            // every scene's zone unless overridden
    std::map<std::string, Shrinking> arenas;     // scene name -> its zone
    std::string sensorTemplate = "ZoningBotController";
    float sensorRadius = 0.8f;                   // metres, > 0
    float sensorHeight = 1.0f;                   // metres above the bot's feet, >= 0
    std::string vendorAnimationSet = "Vendor";
    Offer perkOffer{"bonus_perk", "bonus_offer_perk_title", "bonus_offer_perk_text"};
    Offer healOffer{"bonus_heal", "bonus_offer_heal_title", "bonus_offer_heal_text"};
    std::string watchKey = "bonus_offer_watch";
    std::string declineKey = "bonus_offer_decline";
    std::vector<std::string> errors;             // content problems, one line each

    // The file's content (logged problems), read once per process.
    static const ZoneContent& Instance();
    // Reads `doc` (the file's JSON) over the defaults.
    static ZoneContent Read(const nlohmann::json& doc);

    // The zone of scene `scene`: its override or the shared values.
    const Shrinking& ZoningFor(const std::string& scene) const;
    const Offer& OfferFor(Vendor::VendorType type) const;
};

}  // namespace vd
