/*
 * Shows an effect by storing an end time that Update compares with the game clock.
 */
#include "combat/ReusableFx.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace vd {

void ReusableFx::Activate() { Activate(lifeTime); }

void ReusableFx::Activate(float t) {
    // Overwrites, never adds: Activate(2) at time 10 gives 12, again at 11 gives 13.
    timeToDie = Time::time() + t;
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
}

void ReusableFx::Deactivate() { gameObject().SetActive(false); }

bool ReusableFx::IsShown() const { return IsAlive() && gameObject().activeSelf(); }

void ReusableFx::Update() {
    if (timeToDie < Time::time()) Deactivate();
}

}  // namespace vd
