#pragma once
// One event of a clip: at a set moment the animator hands it to its owner's event sink, which
// calls the named operation ("Hit" with the combo index, "ResetHit", "Step", "CastAbility",
// "OnFadeComplete"...).

#include <string>

namespace vd {

struct AnimationEvent {
    std::string functionName;     // the owner's operation to call
    int intParameter = 0;         // e.g. the combo index of "Hit", 0..2
    float floatParameter = 0.0f;
    std::string stringParameter;
    float time = 0.0f;            // moment in the clip, normalized 0..1 (0 start, 1 end)
};

}  // namespace vd
