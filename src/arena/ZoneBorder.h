#pragma once
// The "VoidBorder" ring at the safe zone's edge, which the league bots' zone-border sensors feel
// (ZoningBotController): straight box pieces on child objects, shrinking with the zone. Nothing
// but those sensors ever touches the ring, so its pieces are plain geometry, not physics
// colliders: the physics step neither carries them nor places them again while the zone shrinks,
// and the sensors test them here (ZoneBorderContacts) by the physics step's own contact rules. A
// piece is what a solid BoxCollider of its size centred on its object would be: the object's
// position, rotation and scale place it, and it takes part while the object is active.
//
// Once per physics step Refresh() brings each piece's world box up to date (only pieces whose
// object moved are worked out again) and the ring's reach: how near to and how far from its
// centre (this object's position) the pieces lie across the ground, so that a sensor far from
// the ring is told apart with one distance.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/physics/ColliderGeometry.h"

namespace vd {

class GameObject;
class Transform;

class ZoneBorder : public Component {
public:
    // A piece of the ring: a box of full `size` (object-local units) on `piece`.
    void AddPiece(GameObject& piece, const glm::vec3& size);
    std::size_t pieceCount() const { return pieces_.size(); }

    // Brings the pieces' world boxes and the ring's reach up to date with their objects now.
    void Refresh();
    // Whether some ball lying wholly within `reach` metres of `point` may touch a piece: false
    // when it lies far inside or far outside the ring (as of the last Refresh()).
    bool Near(const glm::vec3& point, float reach) const;
    // Whether a trigger ball (world shape) touches a piece in play, as the physics step would
    // find a trigger ball touching a solid box: their world boxes meet (the piece's widened by
    // the contact margin) and the exact test says they touch. As of the last Refresh().
    bool Touches(const ColliderGeometry& ball) const;

    void Awake() override;
    void OnDestroy() override;

private:
    struct Piece {
        Ref<GameObject> object;
        glm::vec3 size{0.0f};
        bool inPlay = false;
        // What `geometry` was worked out from: the piece's pose version (0: never), and its
        // parent with that parent's pose version and the piece's local values then, which
        // tell cheaply that the pose still holds.
        std::uint64_t poseVersion = 0;
        const Transform* parent = nullptr;
        std::uint64_t parentVersion = 0;
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        ColliderGeometry geometry;
        glm::vec3 boxMin{0.0f};  // the world box, widened by the contact margin
        glm::vec3 boxMax{0.0f};
    };
    static bool Posed(const Piece& p, const Transform& t, std::uint64_t parentVersion);

    std::vector<Piece> pieces_;
    glm::vec2 centre_{0.0f};  // the ring's centre across the ground (x, z)
    float nearest_ = 0.0f;    // the nearest and farthest any piece's box reaches from it (metres)
    float farthest_ = -1.0f;  // below nearest_ while no piece is in play
    bool registered_ = false;
    bool reachKnown_ = false;  // nearest_ and farthest_ hold for the pieces as they are
};

}  // namespace vd
