#pragma once
// Screen-wide looks the desktop renderer draws over the scene, set by game code on the main
// camera's object: the red edge while the safe zone hurts the player's fighter. Plain values.

#include "engine/Component.h"

namespace vd {

class ScreenEffects : public Component {
public:
    float hurtEdge = 0.0f;  // 0..1: strength of the red edge around the screen (it pulses slowly)
};

}  // namespace vd
