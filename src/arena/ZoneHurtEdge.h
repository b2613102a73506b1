#pragma once
// Tells the screen when the safe zone hurts the player's fighter: while the fighter is alive
// and outside the shrinking zone, the main camera's ScreenEffects shows the red edge. It sits
// on the main camera's object and only passes on what the fighter already knows.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class ArenaController;
class ScreenEffects;

class ZoneHurtEdge : public Component {
public:
    Ref<ArenaController> arena;  // the match whose player's fighter is watched

    void Awake() override;
    void LateUpdate() override;

private:
    Ref<ScreenEffects> screen_;
};

}  // namespace vd
