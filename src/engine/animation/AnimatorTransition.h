#pragma once
// A transition between two states, or from any state. It fires when all its conditions hold
// and, with an exit time, once the source state's normalized time has reached that time.
// Triggers among its conditions are consumed when it fires.

#include <vector>

#include "engine/animation/AnimatorCondition.h"

namespace vd {

struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;                  // source state index, or kAnyState
    int to = 0;                            // destination state index
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;                 // normalized time of the source state, >= 0 (1 = one pass)
    float duration = 0.0f;                 // seconds of cross-fade the renderer blends over, >= 0
    bool canTransitionToSelf = false;      // any-state transitions only: may restart the current state
    std::vector<int> excludedStates;       // any-state transitions only: sources it never leaves
};

}  // namespace vd
