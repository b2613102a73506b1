/*
 * Passes a tagged visitor's entry on to the bonus stage's NextStageAction, recording it first when
 * a match trace is installed.
 */
#include "arena/Portal.h"

#include "arena/BonusIsland.h"
#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"

namespace vd {

void Portal::OnTriggerEnter(Collider& other) {
    GameObject& visitor = other.gameObject();
    if (!visitor.CompareTag(kPlayerTag)) return;
    BonusIsland* island = bonusIsland.get();
    // An unset action ends the visit here, before anything is traced.
    if (!island || !island->NextStageAction) return;
    if (MatchTrace* trace = MatchTrace::Installed()) {
        if (const Player* fighter = visitor.GetComponent<Player>()) trace->Portal(*fighter);
    }
    island->NextStageAction();
}

}  // namespace vd
