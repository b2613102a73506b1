/*
 * Turns clip keys into bone matrices in two steps: Sample or FromAnimator fills a Pose with turns
 * and lift, and BoneMatrices chains these down the skeleton. FromAnimator samples the current
 * state and, during a transition, mixes in the previous one. Nothing is kept between calls.
 */
#include "platform/desktop/world/ModelPoser.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"

namespace vd {
namespace {

// Smoothstep: it starts and stops gently at each key, so 0.25 becomes about 0.16 while 0.5 stays
// 0.5.
float Ease(float s) { return s * s * (3.0f - 2.0f * s); }

const ClipDef* FindClip(const SkeletonDef& skeleton, std::string_view clip) {
    if (auto it = skeleton.clips.find(clip); it != skeleton.clips.end()) return &it->second;
    if (auto it = skeleton.clips.find(ModelPoser::kRestClip); it != skeleton.clips.end()) return &it->second;
    return nullptr;
}

}  // namespace

void ModelPoser::Sample(const SkeletonDef& skeleton, std::string_view clipName, float time, Pose& out) {
    const size_t n = skeleton.bones.size();
    out.turns.assign(n, glm::vec3(0.0f));
    out.lift = 0.0f;
    const ClipDef* clip = FindClip(skeleton, clipName);
    if (!clip || clip->keys.empty()) return;
    // A loop keeps only the fraction, so 2.25 plays at 0.25 and -0.25 at 0.75; other clips stop at
    // their ends.
    const float t = clip->loop ? time - std::floor(time) : std::clamp(time, 0.0f, 1.0f);
    const std::vector<ClipKey>& keys = clip->keys;
    size_t next = 0;
    while (next < keys.size() && keys[next].t <= t) ++next;
    const ClipKey* a = nullptr;
    const ClipKey* b = nullptr;
    float s = 0.0f;
    if (next == 0) {
        a = b = &keys.front();
    } else if (next == keys.size()) {
        a = &keys.back();
        // a loop wraps to its first key; a clip that ends holds its last
        b = clip->loop ? &keys.front() : a;
        // The wrap counts the first key as one pass later. With loop keys at 0 and 0.5 and t at
        // 0.75, span is 0.5 and s is 0.5, halfway back to the first.
        const float span = (clip->loop ? 1.0f + keys.front().t : a->t) - a->t;
        s = span > 0.0f ? (t - a->t) / span : 0.0f;
    } else {
        a = &keys[next - 1];
        b = &keys[next];
        const float span = b->t - a->t;
        s = span > 0.0f ? (t - a->t) / span : 0.0f;
    }
    s = Ease(std::clamp(s, 0.0f, 1.0f));
    for (size_t i = 0; i < n && i < a->turns.size() && i < b->turns.size(); ++i) {
        // Degrees are mixed as plain numbers, so 0 to 360 gives a full spin.
        out.turns[i] = glm::mix(a->turns[i], b->turns[i], s);
    }
    out.lift = glm::mix(a->lift, b->lift, s);
}

void ModelPoser::FromAnimator(const SkeletonDef& skeleton, const Animator* animator, Pose& out) {
    if (!animator || !animator->controller()) {
        Sample(skeleton, kRestClip, 0.0f, out);
        return;
    }
    const AnimatorStateInfo now = animator->GetCurrentAnimatorStateInfo();
    Sample(skeleton, now.clipName, now.normalizedTime, out);
    if (!animator->IsInTransition()) return;
    const float weight = std::clamp(animator->TransitionWeight(), 0.0f, 1.0f);
    const AnimatorStateInfo before = animator->GetPreviousAnimatorStateInfo();
    Pose from;
    Sample(skeleton, before.clipName, before.normalizedTime, from);
    // Weight 0 shows the previous state and 1 the current. Both poses come from the same skeleton,
    // so their sizes match.
    for (size_t i = 0; i < out.turns.size(); ++i) out.turns[i] = glm::mix(from.turns[i], out.turns[i], weight);
    out.lift = glm::mix(from.lift, out.lift, weight);
}

void ModelPoser::BoneMatrices(const SkeletonDef& skeleton, const Pose& pose, std::vector<glm::mat4>& out) {
    const size_t n = skeleton.bones.size();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const BoneDef& bone = skeleton.bones[i];
        glm::vec3 offset = bone.offset;
        // Lift goes to parentless bones only; the others inherit it through their parent's matrix.
        if (bone.parent < 0) offset.y += pose.lift;
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), offset) *
                                glm::mat4_cast(glm::quat(glm::radians(i < pose.turns.size() ? pose.turns[i] : glm::vec3(0.0f))));
        // The parent's matrix must already be computed, so parents need lower indices than their
        // children.
        out[i] = bone.parent >= 0 ? out[static_cast<size_t>(bone.parent)] * local : local;
    }
}

}  // namespace vd
