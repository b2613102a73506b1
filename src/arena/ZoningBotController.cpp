#include "arena/ZoningBotController.h"

#include <algorithm>
#include <cstring>

#include "arena/BotController.h"
#include "arena/ZoneBorderContacts.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

namespace vd {

void ZoningBotController::TouchBorder() const {
    if (BotController* bot = Bot()) bot->NearVoidZone();
}

BotController* ZoningBotController::Bot() const {
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<BotController>() : nullptr;
}

const ColliderGeometry& ZoningBotController::Ball() {
    const std::uint64_t pose = transform().poseVersion();
    // settings compared bit for bit, as the physics world notices a collider's edits
    if (pose != ballPose_ || std::memcmp(&radius, &ballRadius_, sizeof radius) != 0 ||
        std::memcmp(&center, &ballCenter_, sizeof center) != 0) {
        ballPose_ = pose;
        ballRadius_ = radius;
        ballCenter_ = center;
        ball_ = SphereCollider::GeometryOf(center, radius, Collider::PoseOf(transform()));
    }
    return ball_;
}

void ZoningBotController::Reach(glm::vec3& point, float& reach) const {
    // Slack against rounding (metres, and a share of the distance from the origin): far more
    // than single precision loses in a hierarchy of a few levels, far less than a sensor's size.
    constexpr float kSlack = 1e-2f;
    constexpr float kRelativeSlack = 1e-5f;
    // A ball's world box reaches at most this many radii from its centre (a corner): sqrt(3),
    // rounded up.
    constexpr float kBoxCornerReach = 1.7321f;
    float stretch = 1.0f;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const glm::vec3 s = glm::abs(t->localScale());
        stretch *= std::max({s.x, s.y, s.z});
    }
    point = transform().position();
    const float offset = glm::length(center) + kBoxCornerReach * std::max(radius, 0.0f);
    reach = stretch * offset + kSlack + kRelativeSlack * glm::length(point);
}

void ZoningBotController::Awake() {
    if (registered_) return;
    ZoneBorderContacts::Of(world()).Add(*this);
    registered_ = true;
}

void ZoningBotController::OnDestroy() {
    if (!registered_) return;
    ZoneBorderContacts::Of(world()).Remove(*this);
    registered_ = false;
}

void ZoningBotController::Register(const std::string& name, float radius, float height) {
    Templates::Register(name, [name, radius, height](World& world) {
        GameObject* sensor = world.Create(name);
        sensor->layer = Layers::Zone;
        auto* ball = sensor->AddComponent<ZoningBotController>();
        ball->radius = radius;
        ball->center = glm::vec3(0.0f, height, 0.0f);
        return sensor;
    });
}

}  // namespace vd
