#include "arena/ZoningBotController.h"

#include "arena/BotController.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/SphereCollider.h"

namespace vd {

void ZoningBotController::OnTriggerEnter(Collider& other) { Touch(other); }
void ZoningBotController::OnTriggerStay(Collider& other) { Touch(other); }

void ZoningBotController::Touch(const Collider& other) const {
    if (!other.gameObject().CompareTag(kBorderTag)) return;
    if (BotController* bot = Bot()) bot->NearVoidZone();
}

BotController* ZoningBotController::Bot() const {
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<BotController>() : nullptr;
}

void ZoningBotController::Register(const std::string& name, float radius, float height) {
    Templates::Register(name, [name, radius, height](World& world) {
        GameObject* sensor = world.Create(name);
        sensor->layer = Layers::Zone;
        auto* volume = sensor->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = radius;
        volume->center = glm::vec3(0.0f, height, 0.0f);
        sensor->AddComponent<ZoningBotController>();
        return sensor;
    });
}

}  // namespace vd
