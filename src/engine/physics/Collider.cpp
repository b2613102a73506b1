/*
 * Ties a collider to the physics world from Awake until destruction and works out its world shape
 * from the transform on each call, with nothing cached.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vd {
namespace {
// Colliders of the whole process are numbered as they are made; queries sort by this.
std::uint64_t gNextCreationOrder = 1;
}  // namespace

Collider::Collider() : creationOrder_(gNextCreationOrder++) {}

Collider::~Collider() {
    // physics_ is null for a collider that never woke, which then has nothing to unregister.
    if (physics_) physics_->Unregister(*this);
}

Collider::Pose Collider::PoseOf(const Transform& transform) {
    Pose pose;
    transform.WorldValues(pose.localToWorld, pose.rotation, pose.scale);
    return pose;
}

ColliderGeometry Collider::geometry() const { return GeometryAt(PoseOf(transform())); }

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

bool Collider::isLive() const {
    // IsAlive is tested first, so the game object is not asked anything once the component is
    // gone.
    return IsAlive() && enabled && gameObject().activeInHierarchy() && !gameObject().isDestroyPending();
}

void Collider::Awake() {
    if (!physics_) PhysicsWorld::Of(world()).Register(*this);
}

void Collider::OnDestroy() {
    if (physics_) physics_->Unregister(*this);
}

}  // namespace vd
