#pragma once
// A state of the machine: a clip played at a speed, and the transitions that leave it.

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace vd {

struct AnimatorState {
    std::string name;
    int nameHash = 0;              // AnimatorController::StringToHash(name)
    std::string tag;               // free grouping label ("Attack"), may be empty
    AnimationClip clip;
    float speed = 1.0f;            // constant factor on the clip's time, >= 0
    int speedParameter = -1;       // index of a float parameter multiplying speed, or -1
    std::vector<int> transitions;  // indices of the transitions leaving it, in priority order
};

}  // namespace vd
