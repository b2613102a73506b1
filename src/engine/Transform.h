#pragma once
// Position, rotation and scale of a GameObject, relative to its parent, and the ordered
// list of its children.
//
// The world values are kept once computed: a read recomputes them only when this transform's
// local values (compared bit for bit, so writing the value it already has changes nothing) or
// its parent's world values have changed since. Reading a world value up a chain of unchanged
// transforms costs one comparison per level instead of a matrix product per level, and nothing
// at all while no transform anywhere was written or re-parented since that chain was last
// found up to date (the local values are written only through their setters, which count).

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vd {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Local values, relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& local) {
        localPosition_ = local;
        Edited();
    }
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& local) {
        localRotation_ = local;
        Edited();
    }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& local) {
        localScale_ = local;
        Edited();
    }

    // World values.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;
    // The object's axes in world space (forward is +z, as the arena content is authored).
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    // Euler angles in degrees (x pitch, y yaw, z roll).
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // Turns the object so that forward points at `target` (up stays world up).
    void LookAt(const glm::vec3& target);

    glm::mat4 LocalToWorld() const { return Matrix(); }
    // LocalToWorld(), rotation() and lossyScale() together, for one look at the chain.
    void WorldValues(glm::mat4& localToWorld, glm::quat& rotation, glm::vec3& scale) const {
        const WorldPose& pose = Pose();
        localToWorld = PosedMatrix();
        rotation = pose.rotation;
        scale = pose.scale;
    }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world position and rotation are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A child by name, or a path of names separated by "/".
    Transform* Find(std::string_view path) const;
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // A number that changes whenever the world values may have changed (this transform's local
    // values, a parent's or the parent itself) and stays the same while they have not. It is
    // never 0 and never repeats, even across transforms, so a cache can keep it to tell whether
    // what it computed from the world values still holds.
    std::uint64_t poseVersion() const {
        Pose();
        return poseVersion_;
    }

private:
    friend class GameObject;
    friend class World;
    void Detach();

    // The world values of the last computation (the matrix is made only when asked for).
    struct WorldPose {
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 position{0.0f};
        glm::vec3 scale{1.0f};
    };
    // The world values, recomputed first when they are out of date.
    const WorldPose& Pose() const {
        if (checkedAtEdit_ != sEdits) {
            if (!ChainPosed()) Refresh();
            checkedAtEdit_ = sEdits;
        }
        return pose_;
    }
    // Counts a write of local values or a change of parent somewhere.
    static void Edited() { ++sEdits; }
    // Whether the cached poses of this transform and all its parents still hold.
    bool ChainPosed() const;
    // Brings the cached poses up to date, the parents' first.
    void Refresh() const;
    void Recompute(std::uint64_t parentVersion) const;
    // The local-to-world matrix of the current pose; PosedMatrix when the poses of this
    // transform and its parents are known to be up to date.
    const glm::mat4& Matrix() const;
    const glm::mat4& PosedMatrix() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // How many writes of local values and changes of parent there were, in all transforms
    // (starts at 1); and its value when this chain's poses were last found or made up to date
    // (0: never). While the two are equal nothing anywhere changed, so the poses still hold.
    static inline std::uint64_t sEdits = 1;
    mutable std::uint64_t checkedAtEdit_ = 0;
    // What a read of the world values checks comes right after the local values: the parent,
    // and what the cached pose was computed from (the local values and the parent's pose
    // version, 0 without a parent; poseVersion_ is 0 until the first computation).
    Transform* parent_ = nullptr;
    mutable std::uint64_t poseVersion_ = 0;
    mutable std::uint64_t posedParentVersion_ = 0;
    mutable glm::vec3 posedPosition_{0.0f};
    mutable glm::quat posedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 posedScale_{1.0f};
    mutable WorldPose pose_;
    // The local-to-world matrix and its inverse, valid while their versions equal poseVersion_.
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::mat4 worldToLocal_{1.0f};
    mutable std::uint64_t matrixVersion_ = 0;
    mutable std::uint64_t inverseVersion_ = 0;
    GameObject* owner_;
    std::vector<Transform*> children_;
};

}  // namespace vd
