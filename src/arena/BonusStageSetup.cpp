/*
 * Turns the plain objects of a loaded arena scene into a working safe zone and bonus stage, with
 * speeds, text keys and animation names taken from ZoneContent. Attach wires the scene: it adds
 * the components an object lacks, links vendors and portal to the one BonusIsland, and hands zone
 * and island to the arena controller. BuildOfferPanels separately creates the two advert panels,
 * hidden, under a parent the caller supplies.
 */
#include "arena/BonusStageSetup.h"

#include "arena/ArenaController.h"
#include "arena/BonusIsland.h"
#include "arena/Portal.h"
#include "arena/ZoneContent.h"
#include "arena/Zoning.h"
#include "arena/ZoningBotController.h"
#include "arena/layout/ArenaScene.h"
#include "arena/layout/VendorSpot.h"
#include "combat/BonusAdsOfferController.h"
#include "combat/NpcUi.h"
#include "combat/Vendor.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIText.h"
#include "progression/LocalizedText.h"
#include "services/AdsLoader.h"

namespace vd {
namespace {

void AttachZoning(ArenaScene& scene, ArenaController& arena, const ZoneContent& content) {
    GameObject* object = scene.zoning.get();
    // A scene without a zoning object leaves arena.zoning as it was.
    if (!object) return;
    auto* zone = object->GetComponent<Zoning>();
    if (!zone) zone = object->AddComponent<Zoning>();
    zone->safeZone = scene.safeZone;
    if (GameObject* area = scene.safeZone.get()) zone->safeCollider = area->GetComponent<Collider>();
    // The shrinking values are looked up by the layout's name, so they can differ from one layout
    // to another.
    const ZoneContent::Shrinking& shrinking = content.ZoningFor(scene.layout.name);
    zone->speed = shrinking.speed;
    zone->startScale = shrinking.startScale;
    zone->endScale = shrinking.endScale;
    arena.zoning = zone;
}

// Casts by number, so both enums must give each kind of vendor the same value; reordering one of
// them would swap the offers without a compile error.
Vendor::VendorType TypeOf(VendorKind kind) { return static_cast<Vendor::VendorType>(static_cast<std::int32_t>(kind)); }

void AttachVendor(VendorSpot& spot, BonusIsland& island, const ZoneContent& content) {
    GameObject& object = spot.gameObject();
    // A spot that already has a Vendor is left untouched, which keeps a repeated Attach from
    // adding a second vendor and label.
    if (object.GetComponent<Vendor>()) return;
    Animator* animator = object.GetComponent<Animator>();
    if (!animator) {
        // When the library has no such set, the vendor is still created, with a null animator.
        if (auto set = AnimationLibrary::Instance().Get(content.vendorAnimationSet)) {
            animator = object.AddComponent<Animator>(std::move(set));
        }
    }
    auto* vendor = object.AddComponent<Vendor>();
    vendor->type = TypeOf(spot.type);
    vendor->bonusIsland = &island;
    vendor->animator = animator;
    // its name floats over its head
    auto* label = object.AddComponent<NpcUi>();
    label->npcNameKey = spot.nameKey;
    label->target = spot.target;
}

void AttachBonusStage(ArenaScene& scene, ArenaController& arena, const ZoneContent& content) {
    GameObject* stage = scene.bonusStage.get();
    if (!stage) return;
    auto* island = stage->GetComponent<BonusIsland>();
    // The island has to exist before the vendors and the portal below, since each of them stores a
    // pointer to it.
    if (!island) island = stage->AddComponent<BonusIsland>();
    island->spawn = scene.bonusSpawn;
    // Either spot may be missing from the scene; the other is still set up.
    for (const Ref<VendorSpot>& spot : {scene.perkVendor, scene.healVendor}) {
        if (spot) AttachVendor(*spot, *island, content);
    }
    if (GameObject* gate = scene.portal.get(); gate && !gate->GetComponent<Portal>()) {
        gate->AddComponent<Portal>()->bonusIsland = island;
    }
    arena.bonusIsland = island;
}

// Creates the object under `parent`; `shown` sets only this object's own active state.
GameObject* Child(World& world, GameObject& parent, const char* name, bool shown = true) {
    GameObject* object = world.Create(name, &parent.transform());
    object->SetActive(shown);
    return object;
}

void Label(World& world, GameObject& parent, const char* name, const std::string& key) {
    GameObject* object = Child(world, parent, name);
    object->AddComponent<UIText>();
    object->AddComponent<LocalizedText>()->key = key;
}

// Builds one panel for a vendor type, inactive from the start. Title, text and both buttons are
// active in themselves, so activating the panel is enough to show them.
BonusAdsOfferController* OfferPanel(World& world, GameObject& parent, const char* name, Vendor::VendorType type,
                                    const ZoneContent& content) {
    const ZoneContent::Offer& offer = content.OfferFor(type);
    GameObject* panel = Child(world, parent, name, false);
    Label(world, *panel, "Title", offer.titleKey);
    Label(world, *panel, "Text", offer.textKey);
    Label(world, *Child(world, *panel, "WatchBtn"), "Label", content.watchKey);
    Label(world, *Child(world, *panel, "DeclineBtn"), "Label", content.declineKey);
    auto* controller = panel->AddComponent<BonusAdsOfferController>();
    controller->type = type;
    controller->placement = offer.placement;
    // The loader's object is inactive in its own right, so it stays off when the panel is
    // activated.
    controller->adsLoader = Child(world, *panel, "AdsLoader", false)->AddComponent<AdsLoader>();
    return controller;
}

}  // namespace

void BonusStageSetup::Attach(ArenaScene& scene, ArenaController& arena) {
    const ZoneContent& content = ZoneContent::Instance();
    // The sensor template is registered under the same name the arena is given next, so the two
    // must stay equal.
    ZoningBotController::Register(content.sensorTemplate, content.sensorRadius, content.sensorHeight);
    arena.zoningBotController = content.sensorTemplate;
    AttachZoning(scene, arena, content);
    AttachBonusStage(scene, arena, content);
}

// The caller gets pointers to the two controllers; the panels themselves hang under `parent`. Each
// call creates a new pair.
BonusStageSetup::OfferPanels BonusStageSetup::BuildOfferPanels(World& world, GameObject& parent) {
    const ZoneContent& content = ZoneContent::Instance();
    OfferPanels panels;
    panels.perk = OfferPanel(world, parent, kPerkPanel, Vendor::VendorType::Perk, content);
    panels.heal = OfferPanel(world, parent, kHealPanel, Vendor::VendorType::Heal, content);
    return panels;
}

}  // namespace vd
