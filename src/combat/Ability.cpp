/*
 * Carries one ability from cast to clean-up for the fighter it is bound to. Cast forgets earlier
 * targets, opens the timers through Enable and starts a flight, trap or dash. While ttlImpact is
 * positive, FixedUpdate tests the hit volume and passes hits to the target's AbilitiesImpact,
 * whose answer decides whether a pooled hit effect appears. Update counts the timers down and
 * calls Disable once ttlFx runs out. Init has to come before Cast, because the impact test and the
 * flight, trap and dash steps return early without a caster.
 */
#include "combat/Ability.h"

#include <algorithm>

#include "arena/Player.h"
#include "combat/AbilitiesImpact.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace vd {

float Ability::CooldownValue() const {
    // The scale shrinks the period to the wait actually running, so both kinds start full: with a
    // cooldown of 4, Enqueue gives 4 / 4 = 1 and Gcd gives 0.5 / (4 x 0.125) = 1.
    const float period = cooldown * cooldownMod;
    return period > 0.0f ? cooldownValue / period : 0.0f;
}

Ability* Ability::Init(Player* player) {
    caster = Ref<Player>(player);
    // Needs the caster set above, since Disable attaches this object to it.
    Disable();
    CreatePool();
    return this;
}

Ability* Ability::CreateCopy(Transform* parent) const {
    GameObject* copy = Templates::Instantiate(templateName, parent);
    return copy ? copy->GetComponent<Ability>() : nullptr;
}

void Ability::CreatePool() {
    // Tests the list of copies, not the pool: the pool can be empty simply because its copies are
    // lent out.
    if (hitFx.empty() || !hitFxCopies_.empty()) return;
    for (int i = 0; i < kHitFxPoolSize; ++i) {
        GameObject* fx = Templates::Instantiate(hitFx, &transform());
        if (!fx) return;
        hitFxLocalPosition_ = fx->transform().localPosition();
        fx->SetActive(false);
        hitFxPool.emplace_back(fx);
        hitFxCopies_.emplace_back(fx);
    }
}

void Ability::Enqueue() {
    cooldownValue = cooldown;
    cooldownMod = 1.0f;
}

void Ability::Gcd() {
    // A longer wait already running keeps its value and scale, so this can only lengthen a
    // cooldown.
    if (cooldownValue < kGlobalCooldown) {
        cooldownValue = kGlobalCooldown;
        cooldownMod = kGlobalCooldown / cooldown;
    }
}

void Ability::Cast() {
    affected.clear();
    Enable();
    // Melee, Aura and Buff need no step here: the window opened by Enable is enough for
    // FixedUpdate to run them.
    if (mechanic == Mechanics::Range) ApplyRangeMechanic();
    if (mechanic == Mechanics::Dash) ApplyDashMechanic();
    if (mechanic == Mechanics::Trap) ApplyTrapMechanic();
}

void Ability::Enable() {
    if (mainFx) mainFx->SetActive(true);
    stopMove = false;
    hitTheWall = false;
    buffDone = false;
    ttlImpact = duration;
    ttlFx = mainFxDuration;
}

void Ability::Disable() {
    if (mainFx) mainFx->SetActive(false);
    // The timers are left alone, so the mechanics can call this in the middle of a cast without
    // closing its window.
    if (Player* owner = caster.get()) {
        transform().SetParent(&owner->transform(), false);
        transform().SetLocalPosition(glm::vec3(0.0f));
        transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

bool Ability::Impact(bool rememberAffected) {
    Player* owner = caster.get();
    if (!owner) return false;
    const glm::vec3 centre = Centre();
    const glm::quat facing = Facing();
    static const LayerMask mask = Layers::GetMask("Character", "Walls");
    // Whether any fighter took the hit in this step, whatever order the colliders come in (the
    // caster itself, always inside its own launch volume, never takes it).
    bool anyHit = false;
    triedThisStep_.clear();
    // Sensors and pickups are volumes, not bodies: the test only sees solid colliders.
    Physics::OverlapCapsuleNonAlloc(range.PointA(centre, facing), range.PointB(centre, facing), range.radius, overlaps_,
                                    mask, QueryTriggerInteraction::Ignore);
    for (Collider* collider : overlaps_) {
        if (!collider) continue;
        GameObject& object = collider->gameObject();
        AbilitiesImpact* impact = object.layer == Layers::Character ? object.GetComponentInParent<AbilitiesImpact>() : nullptr;
        if (impact) {
            const Player* target = impact->player.get();
            if (!target) continue;
            const auto seen = [target](const std::vector<const Player*>& list) {
                return std::find(list.begin(), list.end(), target) != list.end();
            };
            // One fighter is tried once per step, however many body colliders it has.
            if (seen(affected) || seen(triedThisStep_)) continue;
            // Noted before the attempt, so a refused hit is not repeated through a second
            // collider. The fighter is not yet in `affected`, so a later step may try again.
            triedThisStep_.push_back(target);
            if (!impact->Impact(owner, *this)) continue;
            anyHit = true;
            // An aura pulse does not remember whom it hit, but each landed hit still shows.
            if (rememberAffected) affected.push_back(target);
            ApplyHitFx(impact->player->transform());
        } else if (mechanic == Mechanics::Range && !passThroughWalls) {
            // Only a flag here: the loop goes on, so fighters overlapped in the same step as the
            // wall are still tried.
            hitTheWall = true;
            ApplyHitFx(transform());
        }
    }
    return anyHit;
}

void Ability::Buff() {
    // FixedUpdate calls this on every step of the window; Enable clears the flag for the next
    // cast.
    if (buffDone) return;
    if (Player* owner = caster.get(); owner && owner->abilitiesImpact) owner->abilitiesImpact->SelfImpact(*this);
    buffDone = true;
}

void Ability::ApplyHitFx(Transform& target) {
    if (hitFxPool.empty() || !TargetOnScreen(target.position())) return;
    Ref<GameObject> fx = hitFxPool.front();
    // Taken out before the null check, so a copy destroyed along with its target leaves the pool
    // for good.
    hitFxPool.pop_front();
    if (!fx) return;
    fx->transform().SetParent(&target, false);
    fx->transform().SetLocalPosition(hitFxLocalPosition_);
    // A wall hit stays where the wall was struck, even after the projectile is brought back.
    if (&target == &transform()) fx->transform().SetParent(transform().parent(), true);
    fx->SetActive(true);
    StartSequence(BackToPool(fx, hitFxDuration));
}

bool Ability::TargetOnScreen(const glm::vec3& point) const {
    if (!camera_) camera_ = Ref<Camera>(Camera::main());
    const Camera* cam = camera_.get();
    if (!cam) return false;
    const glm::vec3 v = cam->WorldToViewportPoint(point);
    // The depth test matters because a point behind the camera can still project inside the 0 to 1
    // range.
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f;
}

void Ability::ApplyRangeMechanic() {
    Player* owner = caster.get();
    if (!owner) return;
    Transform& self = transform();
    Transform& casterTransform = owner->transform();
    // A recast while the last projectile still flies starts again from the caster.
    StopSequence(flight_);
    if (self.parent() != &casterTransform) Disable();
    // Disable may just have hidden the effect that Enable showed.
    if (mainFx) mainFx->SetActive(true);
    // Moved beside the caster, so that the caster's later steps and turns do not drag the
    // projectile along.
    self.SetParent(casterTransform.parent(), true);
    const glm::vec3 forward = casterTransform.forward();
    self.LookAt(self.position() + forward);
    flight_ = StartSequence(Shoot(self.position() + forward * distance));
}

void Ability::ApplyTrapMechanic() {
    Player* owner = caster.get();
    if (!owner) return;
    Transform& self = transform();
    Transform& casterTransform = owner->transform();
    // A recast while the last trap still lies picks it up first.
    if (self.parent() != &casterTransform) Disable();
    if (mainFx) mainFx->SetActive(true);
    // The trap stays where it was laid while its caster moves on.
    self.SetParent(casterTransform.parent(), true);
}

void Ability::ApplyDashMechanic() {
    Player* owner = caster.get();
    if (!owner) return;
    const glm::vec3 dir = owner->transform().forward();
    transform().LookAt(transform().position() + dir);
    StartSequence(Dash(dir));
}

Sequence Ability::Shoot(glm::vec3 destination) {
    const glm::vec3 start = transform().position();
    float t = 0.0f;
    while (true) {
        if (ttlImpact <= 0.0f || stopMove) co_return;
        t = duration > 0.0f ? t + Time::deltaTime() / duration : 1.0f;
        transform().SetPosition(glm::mix(start, destination, std::clamp(t, 0.0f, 1.0f)));
        if (t >= 1.0f) co_return;
        co_await NextFrame();
    }
}

Sequence Ability::Dash(glm::vec3 dir) {
    Player* owner = caster.get();
    Rigidbody* body = owner ? owner->GetComponent<Rigidbody>() : nullptr;
    if (!body) co_return;
    // The fighter's body may be gone by the end of the wait, so it is held by a reference that can
    // be tested.
    Ref<Rigidbody> bodyRef(body);
    // A kinematic body ignores forces, so this has to come before the push.
    body->SetKinematic(false);
    body->AddForce(dir * distance * kDashForcePerDistance);
    co_await Wait(duration);
    if (bodyRef) bodyRef->SetKinematic(true);
}

Sequence Ability::BackToPool(Ref<GameObject> effect, float time) {
    co_await Wait(time);
    if (!effect) co_return;  // went with the fighter it was shown on
    effect->transform().SetParent(&transform(), false);
    effect->transform().SetLocalPosition(hitFxLocalPosition_);
    effect->SetActive(false);
    // Returned at the back while ApplyHitFx takes from the front, so the copies are used in turn.
    hitFxPool.push_back(effect);
}

glm::vec3 Ability::Centre() const { return mainFx ? mainFx->transform().position() : transform().position(); }

glm::quat Ability::Facing() const { return mainFx ? mainFx->transform().rotation() : transform().rotation(); }

void Ability::Update() {
    const float dt = Time::deltaTime();
    if (cooldownValue > kCooldownReadyThreshold) {
        cooldownValue = std::clamp(cooldownValue - dt, 0.0f, cooldown);
    } else {
        cooldownValue = 0.0f;
        cooldownMod = 1.0f;
    }
    // Either timer keeps both counting, so ttlImpact can fall below zero while the effect still
    // shows; readers therefore compare with <= 0.
    if (ttlImpact > 0.0f || ttlFx > 0.0f) {
        ttlImpact -= dt;
        ttlFx -= dt;
        if (ttlFx <= 0.0f) Disable();
    }
}

void Ability::FixedUpdate() {
    if (ttlImpact <= 0.0f) return;
    switch (mechanic) {
        case Mechanics::Range:
            if (!stopMove) {
                const bool hit = Impact(true);
                // Judged after the whole impact test, so one step can hit several fighters even
                // when the projectile stops at the first.
                if ((hit && !passThroughPlayers) || (hitTheWall && !passThroughWalls)) StopProjectile();
            }
            break;
        case Mechanics::Melee:
        case Mechanics::Dash:
        case Mechanics::Trap:
            Impact(true);
            break;
        case Mechanics::Aura:
            // The last pulse time outlives a cast: after a pulse at 10.0, a recast at 10.2 does
            // not pulse until the clock has passed 10.5.
            if (Time::time() > lastAuraImpact + kAuraPulseInterval) {
                Impact(false);
                lastAuraImpact = Time::time();
            }
            break;
        case Mechanics::Buff:
            Buff();
            break;
    }
}

// Walks the list of all copies, because those lent out are not in the pool.
void Ability::OnDestroy() {
    // Hit effects lent to other fighters would otherwise stay shown on them.
    for (const auto& fx : hitFxCopies_) {
        if (fx && fx->transform().parent() != &transform()) world().Destroy(fx.get());
    }
}

// Ends both the flight and further impact tests, but leaves the object where it stopped until
// Disable brings it back.
void Ability::StopProjectile() {
    stopMove = true;
    if (mainFx) mainFx->SetActive(false);
}

}  // namespace vd
