#pragma once
// What game code and the renderer read about a state being played. The views point into the
// animator's controller: read them in the frame, do not keep them past a controller change.

#include <string_view>

namespace vd {

struct AnimatorStateInfo {
    std::string_view name;      // state name ("Attack1"); empty when there is no controller
    std::string_view clipName;  // clip to pose from
    std::string_view tag;
    int nameHash = 0;
    float normalizedTime = 0.0f;  // passes of the clip so far: 0.5 = half way, 2.25 = a quarter into the third pass
    float length = 0.0f;          // clip seconds at speed 1
    float speed = 0.0f;           // effective speed now (state speed x speed parameter x animator speed)
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
    bool IsTag(std::string_view stateTag) const { return tag == stateTag; }
};

}  // namespace vd
