#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstring>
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

// Bullet's result callbacks accept every filter group: the layer masks, trigger rules and body
// rules are applied by our own code.
constexpr int kAllFilterBits = -1;
constexpr float kTouchTolerance = PhysicsWorld::kTouchTolerance;
// Bullet rounds box corners by its collision margin; ours is kept small so boxes stay sharp.
constexpr btScalar kBoxMargin = 0.001f;
// Shapes thinner than this (metres) are given this size so Bullet's algorithms stay sound.
constexpr float kMinShapeSize = 1e-4f;
// Rays longer than this (metres) are cut to it (an unbounded ray has no end point).
constexpr float kMaxRayDistance = 1.0e5f;
// Our broad phase widens each collider's box by this much (metres) so that no pair the narrow
// phase would call touching (within kTouchTolerance, or Bullet's slack on its pairs) is missed.
constexpr float kBroadPhaseMargin = PhysicsWorld::kContactBoxMargin;
// A body moving less than this per step (metres) stays where it is.
constexpr float kMinStepMove = 1e-6f;
// How many query masks keep their own list of colliders before the lists start over (the game
// asks with a handful).
constexpr std::size_t kMaskedLists = 8;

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

// The settings of a collider's own shape (centre and sizes), to notice edits cheaply.
struct LocalShape {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};  // sphere: radius; capsule: radius, height; box: size
};

// Brings `known` to `now`; true when it was different (bit for bit: any write is seen).
template <typename T>
bool Take(T& known, const T& now) {
    if (std::memcmp(&known, &now, sizeof(T)) == 0) return false;
    known = now;
    return true;
}

enum class ColliderType { Sphere, Capsule, Box, Other };

ColliderType TypeOf(const Collider& c) {
    if (dynamic_cast<const SphereCollider*>(&c)) return ColliderType::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ColliderType::Capsule;
    if (dynamic_cast<const BoxCollider*>(&c)) return ColliderType::Box;
    return ColliderType::Other;
}

// Brings `known` up to date with the collider's shape settings; true when they had changed
// (always for a kind of collider this world does not know).
bool TakeLocalShape(const Collider& c, ColliderType type, LocalShape& known) {
    switch (type) {
        case ColliderType::Sphere: {
            const auto& s = static_cast<const SphereCollider&>(c);
            return Take(known.center, s.center) | Take(known.size.x, s.radius);
        }
        case ColliderType::Capsule: {
            const auto& s = static_cast<const CapsuleCollider&>(c);
            return Take(known.center, s.center) | Take(known.size.x, s.radius) | Take(known.size.y, s.height);
        }
        case ColliderType::Box: {
            const auto& s = static_cast<const BoxCollider&>(c);
            return Take(known.center, s.center) | Take(known.size, s.size);
        }
        case ColliderType::Other:
            break;
    }
    return true;
}

// Whether the segment a-b meets the box lo-hi (slabs, each axis cutting the segment's span).
bool SegmentMeetsBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& lo, const glm::vec3& hi) {
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float start = a[axis];
        const float span = b[axis] - start;
        if (span == 0.0f) {
            if (start < lo[axis] || start > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - start) / span;
        float t1 = (hi[axis] - start) / span;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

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
    // One registered collider. What every sync reads comes first, within one cache line.
    struct alignas(kHotDataAlignment) Entry {
        Collider* collider = nullptr;       // null for a free slot
        const GameObject* owner = nullptr;  // the collider's object (it never changes)
        // The world's hierarchy version when the collider was last found on an inactive object
        // (0 when it was not): while the version stays, so does that.
        std::uint64_t restingAt = 0;
        // What the geometry was last computed from: the transform's pose version (0: never)
        // and the shape settings.
        std::uint64_t poseVersion = 0;
        LocalShape local;
        ColliderType type = ColliderType::Other;
        bool inPlay = false;

        std::uint64_t order = 0;  // the collider's creation order
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btCollisionShape> shape;
        ColliderGeometry geometry;  // as Bullet has it
        glm::vec3 boxMin{0.0f};     // our broad-phase box: the geometry's, widened by kBroadPhaseMargin
        glm::vec3 boxMax{0.0f};
        // The body the collider moves with, valid while bodyEpoch matches Rigidbody::epoch()
        // and bodyHierarchy the world's hierarchy version (a new parent may bring another).
        const Rigidbody* body = nullptr;
        std::uint64_t bodyEpoch = 0;
        std::uint64_t bodyHierarchy = 0;
    };

    // A collider in play as the last sync left it, in creation order with the others: what
    // the broad phase needs, side by side.
    struct LiveBox {
        LiveBox(const glm::vec3& lo, const glm::vec3& hi, int s, bool t) : min(lo), max(hi), slot(s), trigger(t) {}
        glm::vec3 min;
        glm::vec3 max;
        int slot;
        bool trigger;
        bool Meets(const glm::vec3& lo, const glm::vec3& hi) const {
            return min.x <= hi.x && min.y <= hi.y && min.z <= hi.z && lo.x <= max.x && lo.y <= max.y && lo.z <= max.z;
        }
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

    explicit CollisionState(const vd::World& owner) : owner(&owner) {}

    const vd::World* owner;  // the world whose objects these are
    // Bullet is asked for pair tests and ray tests of single objects only: no object joins its
    // world, so its broad phase stays empty and keeps no pairs.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btNullPairCache noPairs;
    btDbvtBroadphase broadphase{&noPairs};
    std::unique_ptr<btCollisionWorld> world;  // made with the first collider

    std::vector<Entry> entries;          // by slot
    std::vector<int> freeSlots;
    std::vector<int> byOrder;            // slots of registered colliders, in creation order
    // The slots of byOrder not resting on an inactive object as of hierarchy version
    // awakeHierarchy (0: to be redone, after a registration or removal).
    std::vector<int> awake;
    std::uint64_t awakeHierarchy = 0;
    std::uint64_t awakeBuilds = 0;  // how many times `awake` was redone
    // The slots of `awake` on the layers of one query mask, in the same order: a query walks
    // only the colliders it can see. They hold while `awake` was not redone and no layer was
    // set anywhere (GameObject::layerEdits) since they were made.
    struct MaskedAwake {
        LayerMask mask;
        std::vector<int> slots;
    };
    std::vector<MaskedAwake> masked;
    std::uint64_t maskedBuild = 0;
    std::uint64_t maskedLayers = 0;
    std::vector<LiveBox> live;           // the colliders in play at the last sync, creation order
    std::vector<LiveBox> solids;         // the non-triggers of `live` (this step's contact search)
    std::vector<Rigidbody*> bodies;      // registration order

    std::vector<Contact> contacts;       // this step's
    std::vector<Contact> previous;       // the last step's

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

    const Rigidbody* BodyOf(Entry& e) const {
        const std::uint64_t hierarchy = owner->hierarchyVersion();
        if (e.bodyEpoch != Rigidbody::epoch() || e.bodyHierarchy != hierarchy) {
            e.body = e.collider->attachedRigidbody();
            e.bodyEpoch = Rigidbody::epoch();
            e.bodyHierarchy = hierarchy;
        }
        return e.body;
    }

    // Brings one collider's collision object up to date with its component and transform.
    // `hierarchy` is the world's hierarchy version now.
    void Sync(Entry& e, std::uint64_t hierarchy) {
        if (!e.inPlay && e.restingAt == hierarchy) return;  // still on an inactive object
        const GameObject& object = *e.owner;
        if (!object.activeInHierarchy()) {
            e.restingAt = hierarchy;
            e.inPlay = false;
            return;
        }
        e.restingAt = 0;
        Collider& c = *e.collider;
        if (!c.enabled || object.isDestroyPending()) {
            e.inPlay = false;
            return;
        }
        const bool reshaped = TakeLocalShape(c, e.type, e.local);
        const bool moved = Take(e.poseVersion, object.transform().poseVersion());
        if (e.inPlay && !moved && !reshaped) return;
        Place(e);
    }

    // Puts a collider in play where its object now stands, with its shape now.
    void Place(Entry& e) {
        const ColliderGeometry g = e.collider->GeometryAt(Collider::PoseOf(e.owner->transform()));
        const bool shapeChanged = !e.shape || !SameShape(g, e.geometry);
        if (e.inPlay && !shapeChanged && SamePlace(g, e.geometry)) return;
        if (shapeChanged) {
            e.shape = MakeShape(g);
            e.object->setCollisionShape(e.shape.get());
        }
        e.object->setWorldTransform(btTransform(ToBt(g.rotation), ToBt(g.center)));
        e.geometry = g;
        const Bounds box = g.bounds();
        e.boxMin = box.min() - glm::vec3(kBroadPhaseMargin);
        e.boxMax = box.max() + glm::vec3(kBroadPhaseMargin);
        e.inPlay = true;
    }

    // Brings the list of colliders not resting on an inactive object up to date: redone only
    // after an object was activated, deactivated or re-parented (or a collider came or went).
    // One on an inactive object is out of play until then and is not even looked at.
    const std::vector<int>& Awake() {
        const std::uint64_t hierarchy = owner->hierarchyVersion();
        if (hierarchy == awakeHierarchy) return awake;
        awake.clear();
        awakeHierarchy = hierarchy;
        ++awakeBuilds;
        for (int slot : byOrder) {
            Entry& e = entries[static_cast<size_t>(slot)];
            if (!e.owner->activeInHierarchy()) {
                e.restingAt = hierarchy;
                e.inPlay = false;
                continue;
            }
            e.restingAt = 0;
            awake.push_back(slot);
        }
        return awake;
    }

    // The slots of Awake() on the layers of `mask`, in creation order.
    const std::vector<int>& AwakeOn(LayerMask mask) {
        const std::vector<int>& all = Awake();
        if (maskedBuild != awakeBuilds || maskedLayers != GameObject::layerEdits()) {
            masked.clear();
            maskedBuild = awakeBuilds;
            maskedLayers = GameObject::layerEdits();
        }
        for (const MaskedAwake& m : masked) {
            if (m.mask == mask) return m.slots;
        }
        if (masked.size() >= kMaskedLists) masked.clear();  // only when a new mask finds no room
        MaskedAwake& m = masked.emplace_back(MaskedAwake{mask, {}});
        for (int slot : all) {
            if ((Layers::MaskOf(entries[static_cast<size_t>(slot)].owner->layer()) & mask) != 0) m.slots.push_back(slot);
        }
        return m.slots;
    }

    // Syncs every collider and lists those in play.
    void SyncAll() {
        if (!world) return;
        const std::uint64_t hierarchy = owner->hierarchyVersion();
        live.clear();
        for (int slot : Awake()) {
            Entry& e = entries[static_cast<size_t>(slot)];
            Sync(e, hierarchy);
            if (e.inPlay) live.emplace_back(e.boxMin, e.boxMax, slot, e.collider->isTrigger);
        }
    }

    // Calls `visit` with each collider in play on the layers of `mask` (by the trigger rule),
    // in creation order, syncing only those: a query cannot see a collider on another layer,
    // so it need not look at whether it moved (the next query or step that can see it does).
    template <typename Visit>
    void ForEachInPlay(LayerMask mask, QueryTriggerInteraction triggers, Visit&& visit) {
        const std::uint64_t hierarchy = owner->hierarchyVersion();
        const bool withTriggers = triggers != QueryTriggerInteraction::Ignore;
        for (int slot : AwakeOn(mask)) {
            Entry& e = entries[static_cast<size_t>(slot)];
            Sync(e, hierarchy);
            if (!e.inPlay || (e.collider->isTrigger && !withTriggers)) continue;
            visit(e);
        }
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
        const Bounds box = q.bounds();
        const glm::vec3 lo = box.min();
        const glm::vec3 hi = box.max();
        queryBuilt = false;
        ForEachInPlay(mask, triggers, [&](Entry& e) {
            if (!Meets(e, lo, hi)) return;
            if (Touching(q, nullptr, e)) results.push_back(e.collider);
        });
    }

    static bool Meets(const Entry& e, const glm::vec3& lo, const glm::vec3& hi) {
        return e.boxMin.x <= hi.x && e.boxMin.y <= hi.y && e.boxMin.z <= hi.z && lo.x <= e.boxMax.x &&
               lo.y <= e.boxMax.y && lo.z <= e.boxMax.z;
    }

    // Hands every collider in play on the mask (by the trigger rule) whose box the segment
    // from-to meets to Bullet's ray test; `collector` hears each hit.
    void RayTest(const glm::vec3& from, const glm::vec3& to, LayerMask mask, QueryTriggerInteraction triggers,
                 btCollisionWorld::RayResultCallback&& collector) {
        btTransform rayFrom;
        rayFrom.setIdentity();
        rayFrom.setOrigin(ToBt(from));
        btTransform rayTo;
        rayTo.setIdentity();
        rayTo.setOrigin(ToBt(to));
        ForEachInPlay(mask, triggers, [&](Entry& e) {
            if (!SegmentMeetsBox(from, to, e.boxMin, e.boxMax)) return;
            btCollisionWorld::rayTestSingle(rayFrom, rayTo, e.object.get(), e.shape.get(), e.object->getWorldTransform(),
                                            collector);
        });
    }
};

// Collects every collider a ray meets.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const CollisionState& impl, float length, std::vector<RaycastHit>& results)
        : impl_(impl), length_(length), results_(results) {
        m_collisionFilterGroup = kAllFilterBits;
        m_collisionFilterMask = kAllFilterBits;
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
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
    const CollisionState& impl_;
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
        Component* c = components[i].get();
        // one that does not listen has nothing to hear (and nothing it does can have changed)
        if (!(entered ? c->hearsTriggerEnter() : c->hearsTriggerStay())) continue;
        if (!self.isLive() || !other.isLive()) return;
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

struct PhysicsWorld::Impl : CollisionState {
    using CollisionState::CollisionState;
};

PhysicsWorld::PhysicsWorld(World& world) : world_(&world), impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& e : impl_->entries) {
        if (!e.collider) continue;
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
    impl_->awakeHierarchy = 0;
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
    e.inPlay = false;
    impl_->awakeHierarchy = 0;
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
    const glm::vec3 dir = direction / dirLength;
    const float length = std::min(maxDistance, kMaxRayDistance);
    impl_->RayTest(origin, origin + dir * length, mask, triggers, RayCollector(*impl_, length, results));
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

    // Find this step's contacts: each trigger against the solid colliders of other bodies,
    // triggers and then the others in creation order (so the list comes out sorted).
    auto& contacts = impl_->contacts;
    contacts.clear();
    auto& solids = impl_->solids;
    solids.clear();
    for (const CollisionState::LiveBox& b : impl_->live) {
        if (!b.trigger) solids.push_back(b);
    }
    for (const CollisionState::LiveBox& tb : impl_->live) {
        if (!tb.trigger) continue;
        auto& t = impl_->entries[static_cast<size_t>(tb.slot)];
        const GameObject* triggerObject = t.owner;
        const Rigidbody* triggerBody = impl_->BodyOf(t);
        const Bounds reach = t.geometry.bounds();
        const glm::vec3 lo = reach.min();
        const glm::vec3 hi = reach.max();
        for (const CollisionState::LiveBox& ob : solids) {
            if (!ob.Meets(lo, hi)) continue;
            auto& o = impl_->entries[static_cast<size_t>(ob.slot)];
            if (o.owner == triggerObject) continue;
            if (triggerBody && impl_->BodyOf(o) == triggerBody) continue;
            if (impl_->Touching(t.geometry, t.object.get(), o)) {
                contacts.push_back(CollisionState::Contact{t.order, o.order, tb.slot, ob.slot});
            }
        }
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
