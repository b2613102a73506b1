/*
 * Drives a vendor's idle chatter and passes the player's approach on to the bonus stage. Start
 * launches an endless sequence, while the trigger callback works independently of it and keeps no
 * memory of earlier offers.
 */
#include "combat/Vendor.h"

#include "arena/BonusIsland.h"
#include "core/Random.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"

namespace vd {

void Vendor::Start() { StartSequence(IdleTalk()); }

Sequence Vendor::IdleTalk() {
    // Runs for the vendor's whole life; it ends with the vendor's object.
    for (;;) {
        Random& random = Random::Engine();
        const int line = random.Range(0, kTalkLines);
        // The line is drawn before this check, so the random engine advances equally with or
        // without an animator.
        if (Animator* anim = animator.get()) anim->SetInteger(kTalkParameter, line);
        co_await Wait(random.Range(0.0f, kMaxTalkPause));
    }
}

void Vendor::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    BonusIsland* island = bonusIsland.get();
    if (!island || !island->VendorOfferAction) return;
    island->VendorOfferAction(type);
}

}  // namespace vd
