#pragma once
// The base of the collision shapes (SphereCollider, CapsuleCollider, BoxCollider). A collider
// follows its object's transform, sits on its object's layer and takes part in the physics
// queries (Physics) while it is enabled and its object is active in the hierarchy.
//
// A trigger (isTrigger) is a volume that reports contacts instead of being solid: on each
// fixed step, while a trigger overlaps a non-trigger collider of another body, both objects'
// components hear of it (OnTriggerEnter on the first step of the contact, OnTriggerStay on
// every later step; see PhysicsWorld for the full rules).

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderGeometry.h"

namespace vd {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;  // reports contacts (OnTriggerEnter/Stay) and is never solid

    // Where an object stands in the world, as the shapes need it.
    struct Pose {
        glm::mat4 localToWorld{1.0f};                // object-local to world
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world orientation
        glm::vec3 scale{1.0f};                       // world scale along the object's axes (lossy)
    };
    static Pose PoseOf(const Transform& transform);

    // The world shape now, from the object's transform (whether or not the collider is on).
    ColliderGeometry geometry() const;
    // The world shape for the object standing at `pose`.
    virtual ColliderGeometry GeometryAt(const Pose& pose) const = 0;
    // The world axis-aligned box around the collider.
    Bounds bounds() const { return geometry().bounds(); }
    // The point of the collider nearest to `position` (the position itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& position) const { return geometry().ClosestPoint(position); }
    // The body this collider moves with: a Rigidbody on its object or the nearest parent.
    Rigidbody* attachedRigidbody() const;
    // Takes part in queries and contacts: enabled, on an active object, not being destroyed.
    bool isLive() const;

    // Creation order among all colliders of the process; queries report in this order.
    std::uint64_t creationOrder() const { return creationOrder_; }

    void Awake() override;
    void OnDestroy() override;

protected:
    Collider();

private:
    friend class PhysicsWorld;
    std::uint64_t creationOrder_;
    PhysicsWorld* physics_ = nullptr;  // set while registered
    int slot_ = -1;                     // index in the physics world's table while registered
};

}  // namespace vd
