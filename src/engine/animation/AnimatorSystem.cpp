/*
 * Steps a world's animators in ascending serial order and keeps the list steady meanwhile. During
 * a step, Add parks newcomers in joining_ and Remove only blanks the slot, so the loop's indices
 * hold even when a Step wakes or destroys animators. Afterwards the blanks are swept out and the
 * newcomers inserted.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/animation/Animator.h"

namespace vd {

AnimatorSystem& AnimatorSystem::For(World& world) {
    // Never freed: an animator that outlives its world's frame loop (static teardown) can
    // still leave safely. A later world at the same address reuses the emptied system.
    static auto* systems = new std::map<World*, std::unique_ptr<AnimatorSystem>>();
    auto& slot = (*systems)[&world];
    if (!slot) slot = std::make_unique<AnimatorSystem>();
    world.AddSystem(slot.get());  // no-op when it is already there
    return *slot;
}

void AnimatorSystem::Insert(Animator* animator) {
    // The comparison dereferences the elements, so this may run only while the list holds no null
    // slots: outside the stepping loop and after the sweep.
    auto at = std::upper_bound(animators_.begin(), animators_.end(), animator,
                               [](const Animator* a, const Animator* b) { return a->serial_ < b->serial_; });
    animators_.insert(at, animator);
}

void AnimatorSystem::Add(Animator* animator) {
    if (stepping_) {
        joining_.push_back(animator);
    } else {
        Insert(animator);
    }
}

void AnimatorSystem::Remove(Animator* animator) {
    // An animator can leave before it was ever inserted.
    joining_.erase(std::remove(joining_.begin(), joining_.end(), animator), joining_.end());
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    if (stepping_) {
        *it = nullptr;
    } else {
        animators_.erase(it);
    }
}

void AnimatorSystem::AfterUpdate(float dt) {
    stepping_ = true;
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (a && a->IsAlive() && a->isActiveAndEnabled()) a->Step(dt);
    }
    stepping_ = false;
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    std::vector<Animator*> joining = std::move(joining_);
    joining_.clear();
    for (Animator* a : joining) Insert(a);
}

size_t AnimatorSystem::size() const { return animators_.size() + joining_.size(); }

}  // namespace vd
