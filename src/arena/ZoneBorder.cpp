#include "arena/ZoneBorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "arena/ZoneBorderContacts.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeOverlap.h"

namespace vd {
namespace {

// Slack (metres) on the ring's reach against the rounding of the distances it is made of:
// far more than single precision loses over an arena, far less than a sensor's size.
constexpr float kReachSlack = 1e-2f;
// A ball's world box reaches at most this many radii from its centre across the ground (its
// corner): sqrt(2), rounded up.
constexpr float kBoxCornerReach = 1.4143f;

bool Meets(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin, const glm::vec3& bMax) {
    return aMin.x <= bMax.x && aMin.y <= bMax.y && aMin.z <= bMax.z && bMin.x <= aMax.x && bMin.y <= aMax.y &&
           bMin.z <= aMax.z;
}

}  // namespace

void ZoneBorder::AddPiece(GameObject& piece, const glm::vec3& size) {
    Piece p;
    p.object = &piece;
    p.size = size;
    pieces_.push_back(p);
}

void ZoneBorder::Awake() {
    if (registered_) return;
    ZoneBorderContacts::Of(world()).Add(*this);
    registered_ = true;
}

void ZoneBorder::OnDestroy() {
    if (!registered_) return;
    ZoneBorderContacts::Of(world()).Remove(*this);
    registered_ = false;
}

// Whether a piece's pose is the one its geometry was worked out for: its parent (whose pose
// version is `parentVersion` now) and its own local values are the same as then, which is what
// the transform itself compares, level by level.
bool ZoneBorder::Posed(const Piece& p, const Transform& t, std::uint64_t parentVersion) {
    return p.poseVersion != 0 && t.parent() == p.parent && parentVersion == p.parentVersion &&
           std::memcmp(&t.localPosition(), &p.localPosition, sizeof p.localPosition) == 0 &&
           std::memcmp(&t.localRotation(), &p.localRotation, sizeof p.localRotation) == 0 &&
           std::memcmp(&t.localScale(), &p.localScale, sizeof p.localScale) == 0;
}

void ZoneBorder::Refresh() {
    const glm::vec3 centre = transform().position();
    const glm::vec2 centre2(centre.x, centre.z);
    bool changed = !reachKnown_ || std::memcmp(&centre2, &centre_, sizeof centre_) != 0;
    centre_ = centre2;
    const Transform* knownParent = nullptr;
    std::uint64_t knownVersion = 0;
    bool parentKnown = false;
    for (Piece& p : pieces_) {
        const GameObject* object = p.object.get();
        const bool inPlay = object && object->activeInHierarchy() && !object->isDestroyPending();
        changed |= inPlay != p.inPlay;
        p.inPlay = inPlay;
        if (!inPlay) continue;
        const Transform& t = object->transform();
        // the pieces share their parent: its pose is looked at once
        if (t.parent() != knownParent || !parentKnown) {
            knownParent = t.parent();
            knownVersion = knownParent ? knownParent->poseVersion() : 0;
            parentKnown = true;
        }
        if (Posed(p, t, knownVersion)) continue;
        const std::uint64_t version = t.poseVersion();
        p.parent = knownParent;
        p.parentVersion = knownVersion;
        p.localPosition = t.localPosition();
        p.localRotation = t.localRotation();
        p.localScale = t.localScale();
        if (version == p.poseVersion) continue;
        p.poseVersion = version;
        p.geometry = BoxCollider::GeometryOf(glm::vec3(0.0f), p.size, Collider::PoseOf(t));
        const Bounds box = p.geometry.bounds();
        p.boxMin = box.min() - glm::vec3(PhysicsWorld::kContactBoxMargin);
        p.boxMax = box.max() + glm::vec3(PhysicsWorld::kContactBoxMargin);
        changed = true;
    }
    if (!changed) return;
    reachKnown_ = true;
    nearest_ = std::numeric_limits<float>::infinity();
    farthest_ = -std::numeric_limits<float>::infinity();
    for (const Piece& p : pieces_) {
        if (!p.inPlay) continue;
        // How near and far the box lies from the centre across the ground.
        const glm::vec2 lo(p.boxMin.x, p.boxMin.z);
        const glm::vec2 hi(p.boxMax.x, p.boxMax.z);
        const glm::vec2 inside = glm::clamp(centre_, lo, hi);
        const glm::vec2 corner = glm::max(glm::abs(centre_ - lo), glm::abs(hi - centre_));
        nearest_ = std::min(nearest_, glm::length(centre_ - inside));
        farthest_ = std::max(farthest_, glm::length(corner));
    }
}

bool ZoneBorder::Near(const glm::vec3& point, float reach) const {
    if (farthest_ < nearest_) return false;  // no piece in play
    const float distance = glm::length(glm::vec2(point.x, point.z) - centre_);
    return distance + reach >= nearest_ && distance - reach <= farthest_;
}

bool ZoneBorder::Touches(const ColliderGeometry& ball) const {
    // Far inside the ring or far outside it, the ball's box meets no piece's box.
    if (!Near(ball.center, kBoxCornerReach * ball.radius + kReachSlack)) return false;
    const Bounds box = ball.bounds();
    const glm::vec3 lo = box.min();
    const glm::vec3 hi = box.max();
    for (const Piece& p : pieces_) {
        if (!p.inPlay || !Meets(p.boxMin, p.boxMax, lo, hi)) continue;
        // A ball and a box always have the closed-form test.
        if (ShapeOverlap::Test(ball, p.geometry, PhysicsWorld::kTouchTolerance).value_or(false)) return true;
    }
    return false;
}

}  // namespace vd
