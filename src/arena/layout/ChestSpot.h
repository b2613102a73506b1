#pragma once
// Marks where a chest stands in an arena (the object on layer "Chest" tagged "Chest" with the
// chest's collider). The chest's own logic is added by the match.

#include "engine/Component.h"

namespace vd {

class ChestSpot : public Component {
public:
    static constexpr const char* kTag = "Chest";

    int index = 0;  // position in the layout's chest list, 0..3
};

}  // namespace vd
