/*
 * Keeps each object's cached activity in step with its parents and hands new components to the
 * world.
 */
#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/World.h"

namespace vd {

GameObject::GameObject(World& world, std::string n) : transform_(*this), name(std::move(n)), world_(&world) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool active = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // A child switched off itself stays inactive when its parent wakes, so its whole subtree is
    // skipped.
    if (active == activeInHierarchy_) return;  // the children's follow from this one's
    activeInHierarchy_ = active;
    if (active) world_->Requeue(*this);
    for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    world_->HierarchyChanged();
    // Runs after the flags below are refreshed; under an inactive parent nothing awakes yet.
    if (active && activeInHierarchy()) world_->AwakeTree(*this);
}

bool GameObject::survivesSceneChange() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().surviving_;
}

bool GameObject::IsGone(const Component& c) { return c.destroyed_; }

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner comes first because Awake may already use it.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    // A cached null for this type would otherwise keep hiding the new component.
    InvalidateLookups();
    world_->Register(raw);
    if (activeInHierarchy()) world_->Awaken(*raw);
}

}  // namespace vd
