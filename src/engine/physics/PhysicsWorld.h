#pragma once
// The collision world of one World: every live collider, the physics queries and the trigger
// contacts, and the motion of dynamic Rigidbodies. One per World (PhysicsWorld::Of), created
// the first time a collider or body wakes up or a query runs. Game code uses the Physics
// facade; this class is the engine side of it.
//
// Colliders follow their objects: before every query and on every fixed step the world picks
// up objects that moved, colliders switched on or off and changed sizes. A collider whose
// transform chain is unchanged costs a comparison per level (see Transform::poseVersion), one on
// an inactive object nothing while no object is activated, deactivated or re-parented. Overlap
// and contact candidates come from a scan of the boxes of the colliders in play (creation order,
// so results need no sorting); rays use Bullet's broad phase. The narrow phase is exact:
// closed-form for balls and capsules with each other and balls with boxes, Bullet's for pairs
// with a box and a capsule or two boxes. Touching counts as overlapping.
//
// Result order (the game relies on it):
//   - overlaps: each collider once, in collider creation order;
//   - ray casts: by distance from the origin, equal distances in collider creation order.
// A ray that starts inside a collider does not report that collider.
//
// Each fixed step (after every FixedUpdate), in this order:
//   1. dynamic bodies move (see Rigidbody), in creation order;
//   2. trigger contacts are found: a live trigger touching (narrow phase) a live non-trigger
//      collider of another body. Trigger pairs and colliders of one body (the same object, or
//      the same attached Rigidbody) never make contacts; layers do not filter contacts.
//   3. reports go out, trigger colliders in creation order and for each its contacts in
//      creation order: OnTriggerEnter on the first step of a contact, OnTriggerStay on each
//      later step it lasts. Each report goes to the enabled components of the trigger's
//      object (with the other collider), then to those of the other collider's object (with
//      the trigger). A contact ends silently when it stops, when either collider is switched
//      off, or its object deactivated, destroyed or marked for destruction; it starts again
//      with Enter if the two touch again later.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace vd {

class Collider;
class Rigidbody;

class PhysicsWorld final : public WorldSystem {
public:
    // Shapes closer than this (metres) count as touching.
    static constexpr float kTouchTolerance = 1e-4f;
    // A trigger's contacts are looked for among the solid colliders whose world box, widened by
    // this much (metres) on every side, meets the trigger's own box (then tested exactly).
    static constexpr float kContactBoxMargin = 0.02f;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of `world`, created on first use.
    static PhysicsWorld& Of(World& world);

    // Colliders touching a ball, a capsule (the segment p0-p1 swept by radius) or a turned
    // box, on the layers of `mask`. `results` is cleared first and keeps its capacity.
    void OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, QueryTriggerInteraction triggers,
                       std::vector<Collider*>& results);
    void OverlapCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius, LayerMask mask,
                        QueryTriggerInteraction triggers, std::vector<Collider*>& results);
    void OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, LayerMask mask,
                    QueryTriggerInteraction triggers, std::vector<Collider*>& results);
    // Every collider the ray meets within maxDistance (direction need not be unit length; a
    // zero direction meets nothing).
    void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                    QueryTriggerInteraction triggers, std::vector<RaycastHit>& results);

    // Brings the collision world up to date with the objects now (queries do this themselves).
    void SyncTransforms();
    // Colliders now registered (live or not).
    size_t colliderCount() const;

    void FixedStep(float dt) override;

private:
    friend class Collider;
    friend class Rigidbody;
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void MoveBodies(float dt);

    struct Impl;
    World* world_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vd
