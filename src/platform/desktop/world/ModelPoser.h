#pragma once
// Poses a skeleton from what its animator plays: the clip of the current state at its
// normalized time, cross-faded from the previous state while a transition runs. A clip the
// skeleton does not know poses as "idle" (or the rest pose). Reads the animator; changes nothing.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/world/ModelData.h"

namespace vd {

class Animator;

class ModelPoser {
public:
    static constexpr const char* kRestClip = "idle";

    struct Pose {
        std::vector<glm::vec3> turns;  // per bone, degrees
        float lift = 0.0f;             // metres
    };

    // The pose of `skeleton` at `clip` and normalized time `time` (passes of the clip).
    static void Sample(const SkeletonDef& skeleton, std::string_view clip, float time, Pose& out);
    // The pose the animator shows now (rest pose without an animator or controller).
    static void FromAnimator(const SkeletonDef& skeleton, const Animator* animator, Pose& out);
    // Model-space matrices of every bone for `pose`.
    static void BoneMatrices(const SkeletonDef& skeleton, const Pose& pose, std::vector<glm::mat4>& out);
};

}  // namespace vd
