/*
 * Holds a body's velocity and ties its lifetime to the physics world, with physics_ guarding
 * against registering twice or unregistering an unregistered body.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <limits>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace vd {

Rigidbody::Rigidbody() { ++epoch_; }

Rigidbody::~Rigidbody() {
    ++epoch_;
    if (physics_) physics_->Unregister(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (kinematic) velocity_ = glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (!isKinematic_) velocity_ = velocity;
}

void Rigidbody::AddForce(const glm::vec3& force) {
    if (isKinematic_) return;
    // The floor keeps a zero or negative mass from dividing by zero or reversing the push.
    const float m = std::max(mass, std::numeric_limits<float>::min());
    velocity_ += force * (Time::kFixedDeltaTime / m);
}

void Rigidbody::Awake() {
    if (!physics_) PhysicsWorld::Of(world()).Register(*this);
}

void Rigidbody::OnDestroy() {
    ++epoch_;
    // The destructor repeats this for a body still registered by then.
    if (physics_) physics_->Unregister(*this);
}

}  // namespace vd
