/*
 * Turns the layout markers of a built arena into working pickups: it loads the pickup content,
 * registers its templates and then equips each marked object.
 */
#include "content/ArenaPickups.h"

#include "arena/layout/ChestSpot.h"
#include "arena/layout/RuneSpot.h"
#include "combat/Chest.h"
#include "combat/RunePlacement.h"
#include "content/PickupContent.h"
#include "engine/World.h"

namespace vd {

ArenaPickups::Result ArenaPickups::Attach(World& world) {
    const PickupContent content = PickupContent::Load();
    content.RegisterTemplates();
    Result result;
    for (GameObject* object : world.Objects()) {
        // An object that already has its Chest is skipped, so a second pass neither equips nor
        // counts it again.
        if (object->GetComponent<ChestSpot>() && !object->GetComponent<Chest>()) {
            content.EquipChest(*object);
            ++result.chests;
        }
        if (RuneSpot* spot = object->GetComponent<RuneSpot>(); spot && !object->GetComponent<RunePlacement>()) {
            content.EquipRuneSpot(*spot);
            ++result.runeSpots;
        }
    }
    return result;
}

}  // namespace vd
