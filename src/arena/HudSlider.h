#pragma once
// A progress slider on the match HUD (the experience bar), as a value the UI draws.

#include "engine/Component.h"

namespace vd {

class HudSlider : public Component {
public:
    float value = 0.0f;  // filled share, 0..1
};

}  // namespace vd
