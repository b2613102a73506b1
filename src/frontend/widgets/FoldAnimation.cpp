#include "frontend/widgets/FoldAnimation.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"

namespace vd {
namespace {

constexpr float kFoldedScale = 0.001f;  // a folded panel keeps a sliver of height (never a zero scale)

float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

}  // namespace

void FoldAnimation::Fold(bool open) {
    if (open) gameObject().SetActive(true);
    if (!GetComponent<Animator>()) {
        gameObject().SetActive(open);  // no animator: it folds at once
        return;
    }
    // Played in LateUpdate, once the animator is awake; reversing half way starts the other
    // clip where the panel stands now.
    pending_ = open ? show : hide;
    pendingFrom_ = open ? openness_ : 1.0f - openness_;
}

void FoldAnimation::LateUpdate() {
    Animator* animator = GetComponent<Animator>();
    if (!animator) return;
    if (!pending_.empty()) {
        animator->Play(pending_, pendingFrom_);
        pending_.clear();
    }
    const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
    const float t = std::clamp(state.normalizedTime, 0.0f, 1.0f);
    float open = 0.0f;
    bool folding = false;
    if (state.IsName(show)) open = EaseOut(t);
    if (state.IsName(hide)) {
        open = 1.0f - EaseOut(t);
        folding = t < 1.0f;
    }
    openness_ = open;
    glm::vec3 scale = transform().localScale();
    scale.y = std::max(open, kFoldedScale);
    transform().SetLocalScale(scale);
    if (!state.IsName(show) && !folding) gameObject().SetActive(false);
}

}  // namespace vd
