#pragma once
// The zone-border sensor a league bot carries: a ball on a child object of the bot. While the
// ball touches the "VoidBorder" ring at the safe zone's edge (ZoneBorder) it tells the bot's
// BotController, on its parent object, that it is near the void, so the bot turns back inwards
// on its next decision. It reports on every physics step the touch lasts (ZoneBorderContacts
// tests it, by the physics step's contact rules, right after that step).
//
// Its template (name kTemplateName) is a child object on the "Zone" layer with this component;
// Register() makes it.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/physics/ColliderGeometry.h"

namespace vd {

class BotController;

class ZoningBotController : public Component {
public:
    static constexpr const char* kTemplateName = "ZoningBotController";
    static constexpr const char* kBorderTag = "VoidBorder";

    // ---- template-set ----
    float radius = 0.5f;         // object-local units: the ball, scaled like a sphere collider's
    glm::vec3 center{0.0f};      // object-local units: the ball's centre

    // The bot this sensor rides on: the BotController of its parent object, or null.
    BotController* Bot() const;
    // The ball in the world now, as a trigger SphereCollider of this radius and centre would be.
    const ColliderGeometry& Ball();
    // A point and a distance that hold the ball's world box, worked out without the ball:
    // the sensor's world position, and a bound on how far the ball's centre and the corners of
    // its box may lie from it (the largest scale of each level of the hierarchy bounds how
    // far the object stretches an offset).
    void Reach(glm::vec3& point, float& reach) const;
    // The ball touches the border: the bot turns back on its next decision.
    void TouchBorder() const;

    void Awake() override;
    void OnDestroy() override;

    // Registers the sensor template under `name`: a ball of `radius` metres whose centre stands
    // `height` metres above its object's origin (the bot's feet).
    static void Register(const std::string& name, float radius, float height);

private:
    ColliderGeometry ball_;
    std::uint64_t ballPose_ = 0;  // the pose version `ball_` was worked out for (0: never)
    float ballRadius_ = 0.0f;     // and its settings
    glm::vec3 ballCenter_{0.0f};
    bool registered_ = false;
};

}  // namespace vd
