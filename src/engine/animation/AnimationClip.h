#pragma once
// A clip as the state machine sees it: its name (the renderer poses the body from it), its
// length, whether it loops, and its events. No pose data lives here.

#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.h"

namespace vd {

struct AnimationClip {
    static constexpr float kMinLength = 1e-3f;  // seconds; shorter lengths are raised to this

    std::string name;                     // e.g. "blade_slash_1"
    float length = 1.0f;                  // seconds at speed 1, >= kMinLength
    bool loop = false;                    // a looping clip starts over at its end
    std::vector<AnimationEvent> events;   // sorted by time (equal times keep their order)
};

}  // namespace vd
