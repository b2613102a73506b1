#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/World.h"

namespace vd {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    const std::uint64_t version = world_->hierarchyVersion();
    if (activeCacheVersion_ != version) {
        const Transform* parent = transform_.parent();
        activeCache_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
        activeCacheVersion_ = version;
    }
    return activeCache_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->HierarchyChanged();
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
    raw->owner_ = this;
    components_.push_back(std::move(c));
    InvalidateLookups();
    world_->Register(raw);
    if (activeInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
    }
}

}  // namespace vd
