#pragma once
// The way out of the bonus stage: when the player's fighter (the object tagged "Player") walks
// into its trigger volume, it calls its bonus stage's NextStageAction, and the match flow loads
// the next arena of the zone. Other fighters pass through it without effect.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class BonusIsland;
class Collider;

class Portal : public Component {
public:
    static constexpr const char* kPlayerTag = "Player";

    Ref<vd::BonusIsland> bonusIsland;  // scene-set; no effect without one

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace vd
