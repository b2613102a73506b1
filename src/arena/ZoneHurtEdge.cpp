/*
 * Rewrites the screen's hurtEdge as 1 or 0 on each late update, so a missing match, a missing
 * fighter or a death clears it at once.
 */
#include "arena/ZoneHurtEdge.h"

#include "arena/ArenaController.h"
#include "arena/Player.h"
#include "engine/GameObject.h"
#include "engine/ScreenEffects.h"

namespace vd {

void ZoneHurtEdge::Awake() {
    ScreenEffects* screen = gameObject().GetComponent<ScreenEffects>();
    // An effects component already on the object is shared; one is added only if none exists.
    if (!screen) screen = gameObject().AddComponent<ScreenEffects>();
    screen_ = screen;
}

void ZoneHurtEdge::LateUpdate() {
    ScreenEffects* screen = screen_.get();
    if (!screen) return;
    const ArenaController* match = arena.get();
    const Player* fighter = match ? match->Player.get() : nullptr;
    screen->hurtEdge = fighter && !fighter->IsDead && fighter->IsOutOfZone ? 1.0f : 0.0f;
}

}  // namespace vd
