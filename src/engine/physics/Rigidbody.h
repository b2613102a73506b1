#pragma once
// A body that game code can push. Kinematic (the default) it goes wherever its transform is
// put and takes no force. Switched to dynamic, AddForce gives it a one-step impulse and each
// fixed step it moves by velocity × step, its velocity decaying with drag:
//     v ← v / (1 + drag · dt), then position ← position + v · dt,
// so an unblocked push of speed v carries v / drag metres in all. While a navigation mesh is
// active and the body stands on it, the move slides along the mesh so walls and edges hold
// (the velocity loses whatever part a wall stops); off the mesh it moves freely. Back to
// kinematic it stops at once (velocity zero). There is no gravity.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace vd {

class PhysicsWorld;

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;  // kg, > 0 (smaller values count as the smallest positive mass)
    float drag = 0.0f;  // 1/s, >= 0: velocity decay rate

    bool isKinematic() const { return isKinematic_; }
    // Dynamic bodies move with their velocity; turning kinematic sets the velocity to zero.
    void SetKinematic(bool kinematic);

    // Metres per second; always zero while kinematic.
    glm::vec3 velocity() const { return velocity_; }
    // Sets the velocity of a dynamic body (ignored while kinematic).
    void SetVelocity(const glm::vec3& velocity);
    // A force in newtons acting for one fixed step: velocity += force × fixed step / mass.
    // Ignored while kinematic.
    void AddForce(const glm::vec3& force);

    // Moves on whenever a body is made or destroyed (colliders then look for theirs again).
    static std::uint64_t epoch() { return epoch_; }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    static inline std::uint64_t epoch_ = 1;
    bool isKinematic_ = true;
    glm::vec3 velocity_{0.0f};
    PhysicsWorld* physics_ = nullptr;  // set while registered
};

}  // namespace vd
