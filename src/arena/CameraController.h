#pragma once
// The arena camera: it follows the player's fighter at a fixed offset, late in each frame after
// the fighters have moved, and never turns. The scene places the camera relative to the world
// origin as it should stand relative to the fighter; that position is the offset. While the
// fighter is dead the camera stays where it was.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class Camera;
class Player;
class PlayerController;

class CameraController : public Component {
public:
    Ref<PlayerController> playerController;  // the player control; its fighter is followed
    glm::vec3 offset{0.0f};                  // world units: the camera's position relative to the fighter
    Ref<Camera> cam;                         // the camera on this object

    void Start() override;
    void LateUpdate() override;

private:
    Player* Fighter() const;
};

}  // namespace vd
