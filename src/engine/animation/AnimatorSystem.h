#pragma once
// Steps every active animator of one world once per frame, after all Update calls (the
// world's AfterUpdate phase), in the animators' creation order. Animators join when they wake
// and leave when they are destroyed; there is one system per world, made on first use.

#include <vector>

#include "engine/World.h"

namespace vd {

class Animator;

class AnimatorSystem final : public WorldSystem {
public:
    // The system of `world`, made and added to it on first use.
    static AnimatorSystem& For(World& world);

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void AfterUpdate(float dt) override;

    // Animators stepped each frame (tests).
    size_t size() const;

private:
    void Insert(Animator* animator);

    std::vector<Animator*> animators_;  // creation order; null slots while stepping
    std::vector<Animator*> joining_;    // woke during a step; added after it
    bool stepping_ = false;
};

}  // namespace vd
