#pragma once
// On the arena camera: every frame, walls that stand on the line from the camera to the
// player's fighter wear their see-through look, and walls that no longer do take their own look
// back. A wall is see-through exactly for the frames in which it blocks the view. A world no view
// draws (a headless run) casts no ray and keeps every wall's look as it is.

#include <vector>

#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/Ref.h"
#include "engine/physics/RaycastHit.h"

namespace vd {

class GameObject;

class HideWalls : public Component {
public:
    LayerMask layerMask = Layers::MaskOf(Layers::Walls);  // the layers that can hide the fighter
    Ref<GameObject> player;                              // the fighter's object (tagged "Player")
    std::vector<Ref<GameObject>> hiddenObjects;          // walls now see-through, in order of switching

    void Start() override;
    void Update() override;

private:
    std::vector<RaycastHit> hits_;          // this frame's ray hits (reused)
    std::vector<const GameObject*> seen_;   // the objects hit this frame (reused)
};

}  // namespace vd
