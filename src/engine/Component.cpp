/*
 * Reaches the transform, the world and its sequences through the owning object, so these calls
 * need the owner that GameObject::Attach sets and cannot be used in a component's constructor.
 */
#include "engine/Component.h"

#include "engine/World.h"

namespace vd {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const { return enabled && !destroyed_ && owner_->activeInHierarchy(); }

SequenceId Component::StartSequence(Sequence sequence) {
    return world().sequences().Start(std::move(sequence), owner_->lifeToken(), this);
}

void Component::StopSequence(SequenceId id) { world().sequences().Stop(id); }

void Component::StopAllSequences() { world().sequences().StopAllOf(this); }

}  // namespace vd
