#pragma once
// One vendor of a bonus stage: its kind, the localisation key of its name and the anchor its
// name label floats at. Its trigger volume is the object's sphere collider; the vendor's own
// logic is added by the match.

#include <string>

#include "arena/layout/ArenaLayout.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class GameObject;

class VendorSpot : public Component {
public:
    VendorKind type = VendorKind::Perk;
    std::string nameKey;     // localisation key of the vendor's name
    Ref<GameObject> target;  // child "Target": where the name label floats
};

}  // namespace vd
