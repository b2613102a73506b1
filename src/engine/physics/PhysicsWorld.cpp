#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <limits>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <glm/gtx/norm.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace vd {
namespace {

// Every collision object joins the broad phase in every group and accepts every group: the
// layer masks, trigger rules and body rules are applied by our own callbacks.
constexpr int kAllFilterBits = -1;
// Contact points further apart than this (metres) do not count as touching.
constexpr btScalar kTouchTolerance = 1e-4f;
// Bullet rounds box corners by its collision margin; ours is kept small so boxes stay sharp.
constexpr btScalar kBoxMargin = 0.001f;
// Shapes thinner than this (metres) are given this size so Bullet's algorithms stay sound.
constexpr float kMinShapeSize = 1e-4f;
// Rays longer than this (metres) are cut to it (an unbounded ray has no end point).
constexpr float kMaxRayDistance = 1.0e5f;
// Transform chains deeper than this are recomputed at every sync instead of compared.
constexpr int kMaxCachedDepth = 8;
// A body moving less than this per step (metres) stays where it is.
constexpr float kMinStepMove = 1e-6f;

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

bool SameShape(const ColliderGeometry& a, const ColliderGeometry& b) {
    return a.kind == b.kind && a.radius == b.radius && a.halfSegment == b.halfSegment && a.halfExtents == b.halfExtents;
}

bool SamePlace(const ColliderGeometry& a, const ColliderGeometry& b) {
    return a.center == b.center && a.rotation == b.rotation;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
    switch (g.kind) {
        case ColliderGeometry::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(g.radius, kMinShapeSize));
        case ColliderGeometry::Kind::Capsule:
            return std::make_unique<btCapsuleShape>(std::max(g.radius, kMinShapeSize), 2.0f * g.halfSegment);
        case ColliderGeometry::Kind::Box: {
            const glm::vec3 he = glm::max(g.halfExtents, glm::vec3(kMinShapeSize));
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            box->setMargin(std::min(kBoxMargin, std::min({he.x, he.y, he.z})));
            return box;
        }
    }
    return nullptr;
}

// One level of a collider's transform chain as it was at the last sync.
struct ChainLink {
    const Transform* transform = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Everything the collision world keeps (PhysicsWorld::Impl is this).
struct CollisionState {
    struct Entry {
        Collider* collider = nullptr;  // null for a free slot
        std::uint64_t order = 0;       // the collider's creation order
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btCollisionShape> shape;
        bool inWorld = false;
        // The pose the geometry was last computed from, and the transform chain behind it.
        bool poseKnown = false;
        Collider::Pose pose;
        std::array<ChainLink, kMaxCachedDepth> chain;
        int chainDepth = 0;  // 0: not cacheable (too deep) or unknown
        ColliderGeometry geometry;  // as Bullet has it
        std::uint64_t stamp = 0;    // the last query that reported this collider
    };

    // A trigger touching a solid collider, by slot and creation order.
    struct Contact {
        std::uint64_t triggerOrder;
        std::uint64_t otherOrder;
        int triggerSlot;
        int otherSlot;
        bool operator<(const Contact& o) const {
            return triggerOrder != o.triggerOrder ? triggerOrder < o.triggerOrder : otherOrder < o.otherOrder;
        }
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btCollisionWorld> world;  // made with the first collider

    std::vector<Entry> entries;          // by slot
    std::vector<int> freeSlots;
    std::vector<int> byOrder;            // slots of registered colliders, in creation order
    std::vector<Rigidbody*> bodies;      // registration order
    std::uint64_t stamp = 0;

    std::vector<Contact> contacts;       // this step's
    std::vector<Contact> previous;       // the last step's
    std::vector<int> scratchSlots;

    btCollisionWorld& World() {
        if (!world) world = std::make_unique<btCollisionWorld>(&dispatcher, &broadphase, &configuration);
        return *world;
    }

    Entry* EntryOf(const btCollisionObject* object) {
        const int slot = object->getUserIndex();
        if (slot < 0 || slot >= static_cast<int>(entries.size())) return nullptr;
        Entry& e = entries[static_cast<size_t>(slot)];
        return e.collider ? &e : nullptr;
    }

    // Whether the chain from this collider's transform to the root is as cached.
    static bool ChainUnchanged(const Entry& e, const Transform& start) {
        if (e.chainDepth == 0) return false;
        const Transform* t = &start;
        for (int i = 0; i < e.chainDepth; ++i, t = t->parent()) {
            const ChainLink& link = e.chain[static_cast<size_t>(i)];
            if (t != link.transform || t->localPosition != link.position || t->localRotation != link.rotation ||
                t->localScale != link.scale) {
                return false;
            }
        }
        return t == nullptr;
    }

    static void CacheChain(Entry& e, const Transform& start) {
        int depth = 0;
        for (const Transform* t = &start; t; t = t->parent()) {
            if (depth == kMaxCachedDepth) {
                e.chainDepth = 0;
                return;
            }
            e.chain[static_cast<size_t>(depth++)] = ChainLink{t, t->localPosition, t->localRotation, t->localScale};
        }
        e.chainDepth = depth;
    }

    void RemoveFromWorld(Entry& e) {
        if (e.inWorld) {
            world->removeCollisionObject(e.object.get());
            e.inWorld = false;
        }
    }

    void Sync(Entry& e) {
        Collider& c = *e.collider;
        if (!c.isLive()) {
            RemoveFromWorld(e);
            return;
        }
        const Transform& t = c.transform();
        if (!e.poseKnown || !ChainUnchanged(e, t)) {
            e.pose = Collider::PoseOf(t);
            e.poseKnown = true;
            CacheChain(e, t);
        }
        const ColliderGeometry g = c.GeometryAt(e.pose);
        const bool shapeChanged = !e.shape || !SameShape(g, e.geometry);
        if (e.inWorld && !shapeChanged && SamePlace(g, e.geometry)) return;
        if (shapeChanged) {
            RemoveFromWorld(e);
            e.shape = MakeShape(g);
            e.object->setCollisionShape(e.shape.get());
        }
        e.object->setWorldTransform(btTransform(ToBt(g.rotation), ToBt(g.center)));
        e.geometry = g;
        if (e.inWorld) {
            world->updateSingleAabb(e.object.get());
        } else {
            world->addCollisionObject(e.object.get(), kAllFilterBits, kAllFilterBits);
            e.inWorld = true;
        }
    }

    void SyncAll() {
        if (!world) return;
        for (int slot : byOrder) Sync(entries[static_cast<size_t>(slot)]);
    }

    // Whether a query on `mask` (and its trigger rule) reports this collider.
    static bool Accepts(const Collider& c, LayerMask mask, QueryTriggerInteraction triggers) {
        if ((Layers::MaskOf(c.gameObject().layer) & mask) == 0) return false;
        return !(c.isTrigger && triggers == QueryTriggerInteraction::Ignore);
    }
};

// Collects each collider touching a query shape once (narrow phase, touching counts).
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(CollisionState& impl, LayerMask mask, QueryTriggerInteraction triggers,
                     const btCollisionObject& query, std::vector<Collider*>& results)
        : impl_(impl), mask_(mask), triggers_(triggers), query_(query), results_(results), stamp_(++impl.stamp) {
        m_collisionFilterGroup = kAllFilterBits;
        m_collisionFilterMask = kAllFilterBits;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* e = impl_.EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && e->stamp != stamp_ && CollisionState::Accepts(*e->collider, mask_, triggers_);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > kTouchTolerance) return 0;
        const btCollisionObject* other = a->getCollisionObject() == &query_ ? b->getCollisionObject() : a->getCollisionObject();
        auto* e = impl_.EntryOf(other);
        if (e && e->stamp != stamp_) {
            e->stamp = stamp_;
            results_.push_back(e->collider);
        }
        return 0;
    }

private:
    CollisionState& impl_;
    LayerMask mask_;
    QueryTriggerInteraction triggers_;
    const btCollisionObject& query_;
    std::vector<Collider*>& results_;
    std::uint64_t stamp_;
};

// Collects the solid colliders a trigger touches, leaving out its own body.
class TriggerCollector final : public btCollisionWorld::ContactResultCallback {
public:
    TriggerCollector(CollisionState& impl, const CollisionState::Entry& trigger, std::vector<int>& slots)
        : impl_(impl),
          trigger_(trigger),
          triggerObject_(&trigger.collider->gameObject()),
          triggerBody_(trigger.collider->attachedRigidbody()),
          slots_(slots),
          stamp_(++impl.stamp) {
        m_collisionFilterGroup = kAllFilterBits;
        m_collisionFilterMask = kAllFilterBits;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* e = impl_.EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!e || e->stamp == stamp_ || e->collider->isTrigger) return false;
        const Collider& other = *e->collider;
        if (&other.gameObject() == triggerObject_) return false;
        return !triggerBody_ || other.attachedRigidbody() != triggerBody_;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > kTouchTolerance) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == trigger_.object.get() ? b->getCollisionObject() : a->getCollisionObject();
        auto* e = impl_.EntryOf(other);
        if (e && e->stamp != stamp_) {
            e->stamp = stamp_;
            slots_.push_back(other->getUserIndex());
        }
        return 0;
    }

private:
    CollisionState& impl_;
    const CollisionState::Entry& trigger_;
    const GameObject* triggerObject_;
    const Rigidbody* triggerBody_;
    std::vector<int>& slots_;
    std::uint64_t stamp_;
};

// Collects every collider a ray meets.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(CollisionState& impl, LayerMask mask, QueryTriggerInteraction triggers, float length,
                 std::vector<RaycastHit>& results)
        : impl_(impl), mask_(mask), triggers_(triggers), length_(length), results_(results) {
        m_collisionFilterGroup = kAllFilterBits;
        m_collisionFilterMask = kAllFilterBits;
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* e = impl_.EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && CollisionState::Accepts(*e->collider, mask_, triggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
        auto* e = impl_.EntryOf(hit.m_collisionObject);
        if (!e) return m_closestHitFraction;
        btVector3 normal = hit.m_hitNormalLocal;
        if (!normalInWorldSpace) normal = hit.m_collisionObject->getWorldTransform().getBasis() * normal;
        RaycastHit out;
        out.collider = e->collider;
        out.distance = hit.m_hitFraction * length_;
        out.normal = glm::normalize(ToGlm(normal));
        results_.push_back(out);
        m_collisionObject = hit.m_collisionObject;
        // Keep the whole ray: every collider along it is wanted.
        return m_closestHitFraction;
    }

private:
    CollisionState& impl_;
    LayerMask mask_;
    QueryTriggerInteraction triggers_;
    float length_;
    std::vector<RaycastHit>& results_;
};

bool ByCreationOrder(const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); }

// Still fit to hear about a contact: registered in that slot and live.
Collider* LiveAt(CollisionState& impl, int slot, std::uint64_t order) {
    auto& e = impl.entries[static_cast<size_t>(slot)];
    if (!e.collider || e.order != order || !e.collider->isLive()) return nullptr;
    return e.collider;
}

// Tells the enabled components of `object` about a contact with `other`. Stops when a
// reaction takes either collider out of play.
void Notify(GameObject& object, Collider& other, Collider& self, bool entered) {
    const auto& components = object.components();
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        if (!self.isLive() || !other.isLive()) return;
        Component* c = components[i].get();
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        if (entered) {
            c->OnTriggerEnter(other);
        } else {
            c->OnTriggerStay(other);
        }
    }
}

}  // namespace

struct PhysicsWorld::Impl : CollisionState {};

PhysicsWorld::PhysicsWorld(World& world) : world_(&world), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& e : impl_->entries) {
        if (!e.collider) continue;
        impl_->RemoveFromWorld(e);
        e.collider->physics_ = nullptr;
        e.collider->slot_ = -1;
    }
    for (Rigidbody* b : impl_->bodies) b->physics_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Of(World& world) { return world.System<PhysicsWorld>(); }

void PhysicsWorld::Register(Collider& collider) {
    impl_->World();
    int slot;
    if (!impl_->freeSlots.empty()) {
        slot = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        slot = static_cast<int>(impl_->entries.size());
        impl_->entries.emplace_back();
    }
    auto& e = impl_->entries[static_cast<size_t>(slot)];
    e = CollisionState::Entry{};
    e.collider = &collider;
    e.order = collider.creationOrder();
    e.object = std::make_unique<btCollisionObject>();
    e.object->setUserIndex(slot);
    e.object->setCollisionFlags(e.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    collider.physics_ = this;
    collider.slot_ = slot;
    auto& order = impl_->byOrder;
    const auto at = std::upper_bound(order.begin(), order.end(), e.order, [this](std::uint64_t value, int s) {
        return value < impl_->entries[static_cast<size_t>(s)].order;
    });
    order.insert(at, slot);
}

void PhysicsWorld::Unregister(Collider& collider) {
    const int slot = collider.slot_;
    if (slot < 0) return;
    auto& e = impl_->entries[static_cast<size_t>(slot)];
    impl_->RemoveFromWorld(e);
    auto& order = impl_->byOrder;
    order.erase(std::remove(order.begin(), order.end(), slot), order.end());
    e = CollisionState::Entry{};
    impl_->freeSlots.push_back(slot);
    collider.physics_ = nullptr;
    collider.slot_ = -1;
}

void PhysicsWorld::Register(Rigidbody& body) {
    body.physics_ = this;
    impl_->bodies.push_back(&body);
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    auto& bodies = impl_->bodies;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), &body), bodies.end());
    body.physics_ = nullptr;
}

size_t PhysicsWorld::colliderCount() const { return impl_->byOrder.size(); }

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                 QueryTriggerInteraction triggers, std::vector<Collider*>& results) {
    results.clear();
    if (!impl_->world || !(radius >= 0.0f)) return;
    SyncTransforms();
    btSphereShape shape(std::max(radius, kMinShapeSize));
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector collector(*impl_, mask, triggers, query, results);
    impl_->world->contactTest(&query, collector);
    std::sort(results.begin(), results.end(), ByCreationOrder);
}

void PhysicsWorld::OverlapCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius, LayerMask mask,
                                  QueryTriggerInteraction triggers, std::vector<Collider*>& results) {
    results.clear();
    if (!impl_->world || !(radius >= 0.0f)) return;
    SyncTransforms();
    const glm::vec3 axis = p1 - p0;
    const float length = glm::length(axis);
    // The capsule shape stands along y; turn y onto the segment.
    glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
    if (length > kMinShapeSize) turn = glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), axis / length);
    btCapsuleShape shape(std::max(radius, kMinShapeSize), length);
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(btTransform(ToBt(turn), ToBt((p0 + p1) * 0.5f)));
    OverlapCollector collector(*impl_, mask, triggers, query, results);
    impl_->world->contactTest(&query, collector);
    std::sort(results.begin(), results.end(), ByCreationOrder);
}

void PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                              LayerMask mask, QueryTriggerInteraction triggers, std::vector<Collider*>& results) {
    results.clear();
    if (!impl_->world) return;
    SyncTransforms();
    const glm::vec3 he = glm::max(halfExtents, glm::vec3(kMinShapeSize));
    btBoxShape shape(ToBt(he));
    shape.setMargin(std::min(kBoxMargin, std::min({he.x, he.y, he.z})));
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(btTransform(ToBt(rotation), ToBt(center)));
    OverlapCollector collector(*impl_, mask, triggers, query, results);
    impl_->world->contactTest(&query, collector);
    std::sort(results.begin(), results.end(), ByCreationOrder);
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                              QueryTriggerInteraction triggers, std::vector<RaycastHit>& results) {
    results.clear();
    const float dirLength = glm::length(direction);
    if (!impl_->world || !(dirLength > 0.0f) || !(maxDistance > 0.0f)) return;
    SyncTransforms();
    const glm::vec3 dir = direction / dirLength;
    const float length = std::min(maxDistance, kMaxRayDistance);
    RayCollector collector(*impl_, mask, triggers, length, results);
    impl_->world->rayTest(ToBt(origin), ToBt(origin + dir * length), collector);
    // A collider the ray starts in is not met by it.
    results.erase(std::remove_if(results.begin(), results.end(),
                                 [&](const RaycastHit& h) {
                                     return glm::distance2(h.collider->geometry().ClosestPoint(origin), origin) == 0.0f;
                                 }),
                  results.end());
    for (RaycastHit& h : results) h.point = origin + dir * h.distance;
    std::sort(results.begin(), results.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->creationOrder() < b.collider->creationOrder();
    });
}

void PhysicsWorld::MoveBodies(float dt) {
    const NavigationWorld* navigation = world_->FindSystem<NavigationWorld>();
    const NavMesh* mesh = navigation ? navigation->activeMesh() : nullptr;
    const size_t count = impl_->bodies.size();
    for (size_t i = 0; i < count && i < impl_->bodies.size(); ++i) {
        Rigidbody& body = *impl_->bodies[i];
        if (body.isKinematic_ || !body.isActiveAndEnabled()) continue;
        body.velocity_ /= 1.0f + std::max(body.drag, 0.0f) * dt;
        const glm::vec3 step = body.velocity_ * dt;
        if (glm::length2(step) < kMinStepMove * kMinStepMove) continue;
        Transform& t = body.transform();
        const glm::vec3 start = t.position();
        glm::vec3 end = start + step;
        if (mesh) {
            const std::optional<glm::vec3> ground = mesh->NearestPoint(start);
            const std::optional<glm::vec3> moved = ground ? mesh->MoveAlongSurface(start, end) : std::nullopt;
            if (moved) {
                // Keep the body's height over the surface; a wall takes away the part of the
                // velocity it stopped.
                end = glm::vec3(moved->x, moved->y + (start.y - ground->y), moved->z);
                const glm::vec2 wanted(step.x, step.z);
                const glm::vec2 made(end.x - start.x, end.z - start.z);
                if (glm::length2(made) < glm::length2(wanted)) {
                    body.velocity_.x = made.x / dt;
                    body.velocity_.z = made.y / dt;
                }
            }
        }
        t.SetPosition(end);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    MoveBodies(dt);
    if (!impl_->world) return;
    SyncTransforms();

    // Find this step's contacts.
    auto& contacts = impl_->contacts;
    contacts.clear();
    for (size_t i = 0; i < impl_->byOrder.size(); ++i) {
        const int slot = impl_->byOrder[i];
        auto& e = impl_->entries[static_cast<size_t>(slot)];
        if (!e.inWorld || !e.collider->isTrigger) continue;
        auto& touched = impl_->scratchSlots;
        touched.clear();
        TriggerCollector collector(*impl_, e, touched);
        impl_->world->contactTest(e.object.get(), collector);
        for (int other : touched) {
            contacts.push_back(CollisionState::Contact{e.order, impl_->entries[static_cast<size_t>(other)].order, slot, other});
        }
    }
    std::sort(contacts.begin(), contacts.end());

    // Report them. Reactions may switch colliders off, destroy objects or make new colliders;
    // none of that touches the contact lists.
    for (const CollisionState::Contact& c : contacts) {
        const bool entered = !std::binary_search(impl_->previous.begin(), impl_->previous.end(), c);
        Collider* trigger = LiveAt(*impl_, c.triggerSlot, c.triggerOrder);
        Collider* other = LiveAt(*impl_, c.otherSlot, c.otherOrder);
        if (!trigger || !other) continue;
        Notify(trigger->gameObject(), *other, *trigger, entered);
        if (!LiveAt(*impl_, c.triggerSlot, c.triggerOrder) || !LiveAt(*impl_, c.otherSlot, c.otherOrder)) continue;
        Notify(other->gameObject(), *trigger, *other, entered);
    }
    std::swap(impl_->previous, impl_->contacts);
}

}  // namespace vd
