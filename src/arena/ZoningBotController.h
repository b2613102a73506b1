#pragma once
// The zone-border sensor a league bot carries: a trigger volume on a child object of the bot.
// While it touches a collider tagged "VoidBorder" (the ring at the safe zone's edge) it tells
// the bot's BotController, on its parent object, that it is near the void, so the bot turns
// back inwards on its next decision. It reports on the first contact and on every fixed step
// the contact lasts.
//
// Its template (name kTemplateName) is a child object with this component and a trigger
// sphere on the "Zone" layer; Register() makes it.

#include <string>

#include "engine/Component.h"

namespace vd {

class BotController;
class Collider;

class ZoningBotController : public Component {
public:
    static constexpr const char* kTemplateName = "ZoningBotController";
    static constexpr const char* kBorderTag = "VoidBorder";

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    // The bot this sensor rides on: the BotController of its parent object, or null.
    BotController* Bot() const;

    // Registers the sensor template under `name`: a trigger sphere of `radius` metres whose
    // centre stands `height` metres above its object's origin (the bot's feet).
    static void Register(const std::string& name, float radius, float height);

private:
    void Touch(const Collider& other) const;
};

}  // namespace vd
