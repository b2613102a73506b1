#pragma once
// The floating bar over a chest, as values: how much of the chest is left.

#include "engine/Component.h"

namespace vd {

class ChestIndicator : public Component {
public:
    float health = 1.0f;  // fill 0..1: blows still needed / blows in all
};

}  // namespace vd
