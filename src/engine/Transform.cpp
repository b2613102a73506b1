/*
 * Computes world position, rotation, scale and matrices from local values on demand, and keeps the
 * parent and child links consistent. Writes and re-parenting just count an edit; the next read
 * walks the parent chain and recomputes the levels whose inputs changed. Each recomputation takes
 * a fresh version number, by which children, matrices and inverses notice that they are stale.
 * World setters convert into the parent's space and then write local values.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace vd {
namespace {

// Pose versions are handed out from one counter so that no two computations share one.
std::uint64_t gNextPoseVersion = 1;

// Bit for bit, so that any write (even of -0 over +0) is seen and a NaN left alone is not.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

bool Transform::ChainPosed() const {
    // Each level holds when it was computed from its local values now and from its parent's
    // pose as cached; the top one holds on its own, so then every level does.
    for (const Transform* t = this; t; t = t->parent_) {
        const std::uint64_t parentVersion = t->parent_ ? t->parent_->poseVersion_ : 0;
        if (t->poseVersion_ == 0 || parentVersion != t->posedParentVersion_ ||
            !SameBits(t->localPosition_, t->posedPosition_) || !SameBits(t->localRotation_, t->posedRotation_) ||
            !SameBits(t->localScale_, t->posedScale_)) {
            return false;
        }
    }
    return true;
}

// Works from the root down: a parent that was recomputed has a new version, which no longer
// matches the one stored here, so the change reaches this level even when its own local values are
// untouched.
void Transform::Refresh() const {
    if (parent_) parent_->Refresh();
    const std::uint64_t parentVersion = parent_ ? parent_->poseVersion_ : 0;
    if (poseVersion_ == 0 || parentVersion != posedParentVersion_ || !SameBits(localPosition_, posedPosition_) ||
        !SameBits(localRotation_, posedRotation_) || !SameBits(localScale_, posedScale_)) {
        Recompute(parentVersion);
    }
}

void Transform::Recompute(std::uint64_t parentVersion) const {
    if (parent_) {
        const WorldPose& up = parent_->pose_;  // brought up to date by Refresh()
        pose_.rotation = up.rotation * localRotation_;
        // The position goes through the parent's full matrix, so it follows rotated and uneven
        // scaling above. Rotation and scale are combined separately, so the scale is a per-axis
        // product without any shear.
        pose_.position = glm::vec3(parent_->PosedMatrix() * glm::vec4(localPosition_, 1.0f));
        pose_.scale = up.scale * localScale_;
    } else {
        pose_.rotation = localRotation_;
        pose_.position = localPosition_;
        pose_.scale = localScale_;
    }
    posedPosition_ = localPosition_;
    posedRotation_ = localRotation_;
    posedScale_ = localScale_;
    posedParentVersion_ = parentVersion;
    // The new number also outdates the matrix and its inverse, which are rebuilt when next asked
    // for.
    poseVersion_ = gNextPoseVersion++;
}

const glm::mat4& Transform::Matrix() const {
    // Called for its effect: it brings the whole chain up to date, which PosedMatrix() relies on.
    Pose();
    return PosedMatrix();
}

const glm::mat4& Transform::PosedMatrix() const {
    if (matrixVersion_ != poseVersion_) {
        // Scale applies first, then rotation, then translation: with position (1,0,0), no rotation
        // and scale 2, the local point (1,0,0) lands at (3,0,0).
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                                glm::scale(glm::mat4(1.0f), localScale_);
        localToWorld_ = parent_ ? parent_->PosedMatrix() * local : local;
        matrixVersion_ = poseVersion_;
    }
    return localToWorld_;
}

glm::vec3 Transform::position() const { return Pose().position; }

void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const { return Pose().rotation; }

void Transform::SetRotation(const glm::quat& world) {
    // Undoes the parent's rotation first: under a parent yawed 90 degrees, a world yaw of 120 is
    // stored as a local yaw of 30.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const { return Pose().scale; }

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

void Transform::LookAt(const glm::vec3& target) {
    const glm::vec3 dir = target - position();
    // The limit is on the squared length, so a target closer than a millionth of a unit leaves the
    // rotation alone; normalizing a zero vector would give NaN.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(Matrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const glm::mat4& localToWorld = Matrix();
    if (inverseVersion_ != poseVersion_) {
        worldToLocal_ = glm::inverse(localToWorld);
        inverseVersion_ = poseVersion_;
    }
    return glm::vec3(worldToLocal_ * glm::vec4(world, 1.0f));
}

// Unlinks from the parent but leaves the local values as they are, so the world pose may jump;
// SetParent() saves the world values beforehand.
void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Edited();
    owner_->world().HierarchyChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Read before Detach(), while the old chain still defines them.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Edited();
    owner_->RefreshActiveInHierarchy();
    owner_->world().HierarchyChanged();
    // Scale is not compensated: a local scale of 1 moved under a parent of scale 2 becomes a world
    // scale of 2.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Moved out from under an inactive parent: what never woke up wakes now, as on SetActive.
    if (owner_->activeInHierarchy()) owner_->world().AwakeTree(*owner_);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name == head) {
            if (slash == std::string_view::npos) return c;
            // Siblings may share a name: for "a/b", when the first "a" has no "b", the next "a" is
            // tried.
            if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index counts the other siblings: of four children three
    // remain, giving 0 to 3, and 10 puts this one last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

}  // namespace vd
