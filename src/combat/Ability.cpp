#include "combat/Ability.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace vd {

float Ability::CooldownValue() const {
    const float period = cooldown * cooldownMod;
    return period > 0.0f ? cooldownValue / period : 0.0f;
}

Ability* Ability::Init(Player* player) {
    (void)player;  // bound once the fighter class is in
    Disable();
    CreatePool();
    return this;
}

Ability* Ability::CreateCopy(Transform* parent) const {
    GameObject* copy = Templates::Instantiate(templateName, parent);
    return copy ? copy->GetComponent<Ability>() : nullptr;
}

void Ability::CreatePool() {}

void Ability::Enqueue() {
    cooldownValue = cooldown;
    cooldownMod = 1.0f;
}

void Ability::Gcd() {
    if (cooldownValue < kGlobalCooldown) {
        cooldownValue = kGlobalCooldown;
        cooldownMod = kGlobalCooldown / cooldown;
    }
}

void Ability::Cast() {}
void Ability::Enable() {}
void Ability::Disable() {}
bool Ability::Impact(bool rememberAffected) {
    (void)rememberAffected;
    return false;
}
void Ability::Buff() {}
void Ability::ApplyHitFx(Transform& target) { (void)target; }
bool Ability::TargetOnScreen(const glm::vec3& point) {
    (void)point;
    return false;
}
void Ability::ApplyRangeMechanic() {}
void Ability::ApplyDashMechanic() {}
Sequence Ability::Shoot(glm::vec3 destination) {
    (void)destination;
    co_return;
}
Sequence Ability::Dash(glm::vec3 dir) {
    (void)dir;
    co_return;
}
Sequence Ability::BackToPool(Ref<GameObject> effect, float time) {
    (void)effect;
    co_await Wait(time);
}
glm::vec3 Ability::Centre() const {
    return mainFx ? mainFx->transform().position() : transform().position();
}
void Ability::Update() {}
void Ability::FixedUpdate() {}
void Ability::StopProjectile() {}

}  // namespace vd
