#pragma once
// The bonus stage of a league arena: a separate area where the player lands after winning an
// arena of a zone that has more arenas. Two vendors there offer advert bonuses and a portal
// leads on to the next arena. The match flow sets both callbacks when it starts; the match
// controller's teleport moves the player's fighter here (Teleport).

#include <functional>

#include <glm/glm.hpp>

#include "combat/Vendor.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class GameObject;
class Player;

class BonusIsland : public Component {
public:
    Ref<GameObject> spawn;                                    // where the player lands (scene-set)
    std::function<void()> NextStageAction;                    // the portal was entered; skipped when unset
    std::function<void(Vendor::VendorType)> VendorOfferAction;  // a vendor offers its bonus; skipped when unset

    bool playerLanded = false;  // the player's fighter has been moved here in this scene

    // The landing point in world space (this object's position when no spawn point is set).
    glm::vec3 Spawn() const;

    // Moves `fighter` here at once: its navigation agent jumps to Spawn() (the fighter's object
    // with it when it has no agent). Reports the move to the match trace.
    void Teleport(Player& fighter);
};

}  // namespace vd
