#pragma once
// Physics queries on the current world, for game code. Results follow the order documented in
// PhysicsWorld: overlaps in collider creation order, ray hits by distance (equal distances in
// creation order). Colliders that are switched off, on inactive objects or being destroyed
// are never reported. Returned collider pointers are valid for the current frame.
//
//   for (Collider* c : Physics::OverlapSphere(centre, radius, Layers::GetMask("Character", "Chest")))
//       ...
//
// The *NonAlloc forms fill a caller's vector (cleared first) so per-frame code allocates nothing.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Layers.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace vd {

class Collider;

class Physics {
public:
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask = Layers::kAll,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static void OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                                      LayerMask mask = Layers::kAll,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The capsule from cap centre p0 to cap centre p1 with `radius`.
    static std::vector<Collider*> OverlapCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius,
                                                 LayerMask mask = Layers::kAll,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static void OverlapCapsuleNonAlloc(const glm::vec3& p0, const glm::vec3& p1, float radius,
                                       std::vector<Collider*>& results, LayerMask mask = Layers::kAll,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Every collider met by the ray from `origin` along `direction` (any length) within
    // `maxDistance` world units.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                              LayerMask mask = Layers::kAll,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static void RaycastAllNonAlloc(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   std::vector<RaycastHit>& results, LayerMask mask = Layers::kAll,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The nearest hit only; false when the ray meets nothing.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                        LayerMask mask = Layers::kAll,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Picks up moved objects now (queries do it themselves; for tools and tests).
    static void SyncTransforms();
};

}  // namespace vd
