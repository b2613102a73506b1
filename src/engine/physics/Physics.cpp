/*
 * Gives game code static access to the physics of the current world. Each query goes through its
 * NonAlloc form, which empties the result vector and passes the arguments on to PhysicsWorld,
 * where syncing, filtering and ordering happen. Without a current world the queries find nothing
 * and SyncTransforms does nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace vd {
namespace {
// Looked up on every call, so no pointer outlives a change of world.
PhysicsWorld* Current() { return World::HasCurrent() ? &PhysicsWorld::Of(World::Current()) : nullptr; }
}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> results;
    OverlapSphereNonAlloc(center, radius, results, mask, triggers);
    return results;
}

void Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                                    LayerMask mask, QueryTriggerInteraction triggers) {
    // Cleared before the lookup, so hits of an earlier query don't survive when there is no world.
    results.clear();
    if (PhysicsWorld* p = Current()) p->OverlapSphere(center, radius, mask, triggers, results);
}

std::vector<Collider*> Physics::OverlapCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius, LayerMask mask,
                                               QueryTriggerInteraction triggers) {
    std::vector<Collider*> results;
    OverlapCapsuleNonAlloc(p0, p1, radius, results, mask, triggers);
    return results;
}

void Physics::OverlapCapsuleNonAlloc(const glm::vec3& p0, const glm::vec3& p1, float radius,
                                     std::vector<Collider*>& results, LayerMask mask,
                                     QueryTriggerInteraction triggers) {
    results.clear();
    if (PhysicsWorld* p = Current()) p->OverlapCapsule(p0, p1, radius, mask, triggers, results);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> results;
    RaycastAllNonAlloc(origin, direction, maxDistance, results, mask, triggers);
    return results;
}

void Physics::RaycastAllNonAlloc(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 std::vector<RaycastHit>& results, LayerMask mask, QueryTriggerInteraction triggers) {
    results.clear();
    // The direction is normalised there; a zero direction or a maxDistance not above 0 leaves
    // results empty.
    if (PhysicsWorld* p = Current()) p->RaycastAll(origin, direction, maxDistance, mask, triggers, results);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    // Being static, it keeps its capacity between calls, but every call overwrites it.
    static std::vector<RaycastHit> scratch;  // queries run on the game thread only
    RaycastAllNonAlloc(origin, direction, maxDistance, scratch, mask, triggers);
    if (scratch.empty()) return false;
    // The list is already sorted, so with hits at 3 and 7 the front is the one at 3. On a miss,
    // hit keeps its old value.
    hit = scratch.front();
    return true;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* p = Current()) p->SyncTransforms();
}

}  // namespace vd

