#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <optional>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <glm/gtx/norm.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/SphereCollider.h"

namespace vd {
namespace {

// Every collision object joins the broad phase in every group and accepts every group: the
// layer masks, trigger rules and body rules are applied by our own callbacks.
constexpr int kAllFilterBits = -1;
// Shapes closer than this (metres) count as touching.
constexpr float kTouchTolerance = 1e-4f;
// Bullet rounds box corners by its collision margin; ours is kept small so boxes stay sharp.
constexpr btScalar kBoxMargin = 0.001f;
// Shapes thinner than this (metres) are given this size so Bullet's algorithms stay sound.
constexpr float kMinShapeSize = 1e-4f;
// Rays longer than this (metres) are cut to it (an unbounded ray has no end point).
constexpr float kMaxRayDistance = 1.0e5f;
// Transform chains deeper than this are recomputed at every sync instead of compared.
constexpr int kMaxCachedDepth = 6;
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

btScalar BoxMargin(const glm::vec3& halfExtents) {
    return std::min(kBoxMargin, std::min({halfExtents.x, halfExtents.y, halfExtents.z}));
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
            box->setMargin(BoxMargin(he));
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

// The settings of a collider's own shape (centre and sizes), to notice edits cheaply.
struct LocalShape {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};  // sphere: radius; capsule: radius, height; box: size
    bool operator==(const LocalShape&) const = default;
};

enum class ColliderType { Sphere, Capsule, Box, Other };

ColliderType TypeOf(const Collider& c) {
    if (dynamic_cast<const SphereCollider*>(&c)) return ColliderType::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ColliderType::Capsule;
    if (dynamic_cast<const BoxCollider*>(&c)) return ColliderType::Box;
    return ColliderType::Other;
}

LocalShape LocalShapeOf(const Collider& c, ColliderType type) {
    switch (type) {
        case ColliderType::Sphere: {
            const auto& s = static_cast<const SphereCollider&>(c);
            return {s.center, glm::vec3(s.radius, 0.0f, 0.0f)};
        }
        case ColliderType::Capsule: {
            const auto& s = static_cast<const CapsuleCollider&>(c);
            return {s.center, glm::vec3(s.radius, s.height, 0.0f)};
        }
        case ColliderType::Box: {
            const auto& s = static_cast<const BoxCollider&>(c);
            return {s.center, s.size};
        }
        case ColliderType::Other:
            break;
    }
    return {};
}

// Collects the broad-phase proxies whose boxes meet a box.
class ProxyCollector final : public btBroadphaseAabbCallback {
public:
    explicit ProxyCollector(std::vector<int>& slots) : slots_(slots) { slots_.clear(); }
    bool process(const btBroadphaseProxy* proxy) override {
        slots_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
        return true;
    }

private:
    std::vector<int>& slots_;
};

// Whether Bullet's narrow phase finds two objects touching.
class PairToucher final : public btCollisionWorld::ContactResultCallback {
public:
    PairToucher() {
        m_collisionFilterGroup = kAllFilterBits;
        m_collisionFilterMask = kAllFilterBits;
    }
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= kTouchTolerance) touching = true;
        return 0;
    }
    bool touching = false;
};

// Everything the collision world keeps (PhysicsWorld::Impl is this).
struct CollisionState {
    struct Entry {
        Collider* collider = nullptr;  // null for a free slot
        const GameObject* owner = nullptr;  // the collider's object (it never changes)
        std::uint64_t order = 0;       // the collider's creation order
        ColliderType type = ColliderType::Other;
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btCollisionShape> shape;
        bool inWorld = false;
        // What the geometry was last computed from: the transform chain and the shape settings.
        bool poseKnown = false;
        Collider::Pose pose;
        std::array<ChainLink, kMaxCachedDepth> chain;
        int chainDepth = 0;  // 0: not cacheable (too deep) or unknown
        LocalShape local;
        ColliderGeometry geometry;  // as Bullet has it
        std::uint64_t stamp = 0;    // the last query that looked at this collider
        // The body the collider moves with, valid while bodyEpoch matches Rigidbody::epoch().
        const Rigidbody* body = nullptr;
        std::uint64_t bodyEpoch = 0;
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
    std::vector<int> candidates;         // broad-phase scratch

    // The query shape handed to Bullet when a pair has no closed-form test.
    btCollisionObject queryObject;
    std::optional<btSphereShape> querySphere;
    std::optional<btCapsuleShape> queryCapsule;
    std::optional<btBoxShape> queryBox;
    bool queryBuilt = false;

    btCollisionWorld& World() {
        if (!world) world = std::make_unique<btCollisionWorld>(&dispatcher, &broadphase, &configuration);
        return *world;
    }

    // Walks the collider's transform chain once: whether every object on it is active, and
    // whether it is exactly as cached (same transforms, same local values).
    static void WalkChain(const Entry& e, const Transform& start, bool& active, bool& unchanged) {
        active = true;
        unchanged = e.chainDepth > 0;
        int depth = 0;
        for (const Transform* t = &start; t; t = t->parent(), ++depth) {
            if (!t->gameObject().activeSelf()) {
                active = false;
                return;
            }
            if (!unchanged) continue;
            if (depth >= e.chainDepth) {
                unchanged = false;
                continue;
            }
            const ChainLink* link = &e.chain[static_cast<size_t>(depth)];
            unchanged = t == link->transform && t->localPosition == link->position &&
                        t->localRotation == link->rotation && t->localScale == link->scale;
        }
        unchanged = unchanged && depth == e.chainDepth;
    }

    static void CacheChain(Entry& e, const Transform& start) {
        int depth = 0;
        bool sameParents = e.chainDepth > 0;
        for (const Transform* t = &start; t; t = t->parent()) {
            if (depth == kMaxCachedDepth) {
                e.chainDepth = 0;
                e.bodyEpoch = 0;
                return;
            }
            ChainLink& link = e.chain[static_cast<size_t>(depth++)];
            sameParents = sameParents && depth <= e.chainDepth && link.transform == t;
            link = ChainLink{t, t->localPosition, t->localRotation, t->localScale};
        }
        // A new parent may bring a different body.
        if (!sameParents || depth != e.chainDepth) e.bodyEpoch = 0;
        e.chainDepth = depth;
    }

    static const Rigidbody* BodyOf(Entry& e) {
        if (e.bodyEpoch != Rigidbody::epoch()) {
            e.body = e.collider->attachedRigidbody();
            e.bodyEpoch = Rigidbody::epoch();
        }
        return e.body;
    }

    void RemoveFromWorld(Entry& e) {
        if (e.inWorld) {
            world->removeCollisionObject(e.object.get());
            e.inWorld = false;
        }
    }

    // Brings one collider's collision object up to date with its component and transform.
    void Sync(Entry& e) {
        Collider& c = *e.collider;
        const Transform& t = e.owner->transform();
        bool active = false;
        bool unchanged = false;
        if (c.enabled && !e.owner->isDestroyPending()) WalkChain(e, t, active, unchanged);
        if (!active) {
            RemoveFromWorld(e);
            return;
        }
        const LocalShape local = LocalShapeOf(c, e.type);
        if (e.inWorld && unchanged && e.type != ColliderType::Other && local == e.local) return;
        if (!e.poseKnown || !unchanged) {
            e.pose = Collider::PoseOf(t);
            e.poseKnown = true;
            CacheChain(e, t);
        }
        e.local = local;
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

    // Slots of the colliders in the world whose broad-phase boxes meet `box`.
    void Candidates(const Bounds& box) {
        ProxyCollector collector(candidates);
        broadphase.aabbTest(ToBt(box.min()), ToBt(box.max()), collector);
    }

    // Whether a query on `mask` (and its trigger rule) reports this collider.
    static bool Accepts(const Collider& c, LayerMask mask, QueryTriggerInteraction triggers) {
        if ((Layers::MaskOf(c.gameObject().layer) & mask) == 0) return false;
        return !(c.isTrigger && triggers == QueryTriggerInteraction::Ignore);
    }

    // The query shape as a Bullet object, built on first need.
    btCollisionObject& QueryObject(const ColliderGeometry& q) {
        if (queryBuilt) return queryObject;
        btCollisionShape* shape = nullptr;
        switch (q.kind) {
            case ColliderGeometry::Kind::Sphere:
                shape = &querySphere.emplace(std::max(q.radius, kMinShapeSize));
                break;
            case ColliderGeometry::Kind::Capsule:
                shape = &queryCapsule.emplace(std::max(q.radius, kMinShapeSize), 2.0f * q.halfSegment);
                break;
            case ColliderGeometry::Kind::Box: {
                const glm::vec3 he = glm::max(q.halfExtents, glm::vec3(kMinShapeSize));
                auto& box = queryBox.emplace(ToBt(he));
                box.setMargin(BoxMargin(he));
                shape = &box;
                break;
            }
        }
        queryObject.setCollisionShape(shape);
        queryObject.setWorldTransform(btTransform(ToBt(q.rotation), ToBt(q.center)));
        queryBuilt = true;
        return queryObject;
    }

    // Narrow phase: closed form where there is one, Bullet otherwise. `objectA` is a's Bullet
    // object, or null for the query shape (built on first need).
    bool Touching(const ColliderGeometry& a, btCollisionObject* objectA, Entry& b) {
        if (const std::optional<bool> exact = ShapeOverlap::Test(a, b.geometry, kTouchTolerance)) return *exact;
        PairToucher toucher;
        world->contactPairTest(objectA ? objectA : &QueryObject(a), b.object.get(), toucher);
        return toucher.touching;
    }

    // Every collider touching the query shape, on the mask, in creation order.
    void Overlap(const ColliderGeometry& q, LayerMask mask, QueryTriggerInteraction triggers,
                 std::vector<Collider*>& results) {
        results.clear();
        if (!world) return;
        SyncAll();
        Candidates(q.bounds());
        queryBuilt = false;
        for (int slot : candidates) {
            Entry& e = entries[static_cast<size_t>(slot)];
            if (!Accepts(*e.collider, mask, triggers)) continue;
            if (Touching(q, nullptr, e)) results.push_back(e.collider);
        }
        std::sort(results.begin(), results.end(),
                  [](const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); });
    }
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
        const int slot = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
        return CollisionState::Accepts(*impl_.entries[static_cast<size_t>(slot)].collider, mask_, triggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
        const auto& e = impl_.entries[static_cast<size_t>(hit.m_collisionObject->getUserIndex())];
        btVector3 normal = hit.m_hitNormalLocal;
        if (!normalInWorldSpace) normal = hit.m_collisionObject->getWorldTransform().getBasis() * normal;
        RaycastHit out;
        out.collider = e.collider;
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

ColliderGeometry QueryGeometry(ColliderGeometry::Kind kind, const glm::vec3& center, const glm::quat& rotation) {
    ColliderGeometry g;
    g.kind = kind;
    g.center = center;
    g.rotation = rotation;
    return g;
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
    e.owner = &collider.gameObject();
    e.order = collider.creationOrder();
    e.type = TypeOf(collider);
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
    if (!(radius >= 0.0f)) return;
    ColliderGeometry q = QueryGeometry(ColliderGeometry::Kind::Sphere, center, glm::quat(1, 0, 0, 0));
    q.radius = radius;
    impl_->Overlap(q, mask, triggers, results);
}

void PhysicsWorld::OverlapCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius, LayerMask mask,
                                  QueryTriggerInteraction triggers, std::vector<Collider*>& results) {
    results.clear();
    if (!(radius >= 0.0f)) return;
    const glm::vec3 axis = p1 - p0;
    const float length = glm::length(axis);
    // The capsule stands along its local y; turn y onto the segment.
    glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
    if (length > kMinShapeSize) turn = glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), axis / length);
    ColliderGeometry q = QueryGeometry(ColliderGeometry::Kind::Capsule, (p0 + p1) * 0.5f, turn);
    q.radius = radius;
    q.halfSegment = 0.5f * length;
    impl_->Overlap(q, mask, triggers, results);
}

void PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                              LayerMask mask, QueryTriggerInteraction triggers, std::vector<Collider*>& results) {
    ColliderGeometry q = QueryGeometry(ColliderGeometry::Kind::Box, center, rotation);
    q.halfExtents = glm::max(halfExtents, glm::vec3(0.0f));
    impl_->Overlap(q, mask, triggers, results);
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

    // Find this step's contacts: each trigger against the solid colliders of other bodies.
    auto& contacts = impl_->contacts;
    contacts.clear();
    for (size_t i = 0; i < impl_->byOrder.size(); ++i) {
        const int slot = impl_->byOrder[i];
        auto& t = impl_->entries[static_cast<size_t>(slot)];
        if (!t.inWorld || !t.collider->isTrigger) continue;
        const GameObject* triggerObject = &t.collider->gameObject();
        const Rigidbody* triggerBody = CollisionState::BodyOf(t);
        impl_->Candidates(t.geometry.bounds());
        const size_t first = contacts.size();
        for (int other : impl_->candidates) {
            auto& o = impl_->entries[static_cast<size_t>(other)];
            if (o.collider->isTrigger || &o.collider->gameObject() == triggerObject) continue;
            if (triggerBody && CollisionState::BodyOf(o) == triggerBody) continue;
            if (impl_->Touching(t.geometry, t.object.get(), o)) {
                contacts.push_back(CollisionState::Contact{t.order, o.order, slot, other});
            }
        }
        std::sort(contacts.begin() + static_cast<std::ptrdiff_t>(first), contacts.end());
    }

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
