#pragma once
// Gives a built arena scene its safe zone and bonus stage logic, and the match flow its two
// vendor offer panels. The arena wiring calls Attach while the match controller's object is
// still switched off (its first bots need the sensor template), and BuildOfferPanels next to
// the match flow's other panels:
//
//   BonusStageSetup::Attach(scene, *arena);     // before the controller's object is switched on
//   auto panels = BonusStageSetup::BuildOfferPanels(world, *scene.gameController);
//   flow->bonusAdsOfferPerk = panels.perk;  flow->bonusAdsOfferHeal = panels.heal;
//
// Attach puts Zoning on "Zoning" (the safe area and its collider from "Zoning/SafeZone", the
// shrinking from assets/zone.json for this scene), registers the zone-border sensor template,
// puts BonusIsland on "BonusStage" (landing point "BonusStage/Spawn"), a Vendor with its
// animator on each vendor spot and Portal on "BonusStage/Portal", and fills the match
// controller's zoning, bonusIsland and zoningBotController fields.
//
// Offer panel tree below `parent` (hidden until offered): "BonusOfferPerk" and "BonusOfferHeal",
// each with "Title", "Text" (localised), "WatchBtn", "DeclineBtn" and "AdsLoader" (the advert
// loader's waiting overlay).

#include "engine/Ref.h"

namespace vd {

class ArenaController;
class ArenaScene;
class BonusAdsOfferController;
class GameObject;
class World;

class BonusStageSetup {
public:
    static constexpr const char* kPerkPanel = "BonusOfferPerk";
    static constexpr const char* kHealPanel = "BonusOfferHeal";

    struct OfferPanels {
        Ref<BonusAdsOfferController> perk;
        Ref<BonusAdsOfferController> heal;
    };

    static void Attach(ArenaScene& scene, ArenaController& arena);
    static OfferPanels BuildOfferPanels(World& world, GameObject& parent);
};

}  // namespace vd
