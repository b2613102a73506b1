#pragma once
// Tells the league bots' zone-border sensors (ZoningBotController) when they touch the safe
// zone's border ring (ZoneBorder), once per physics step, right after the physics world's own
// step and its trigger reports: each ring's pieces are brought up to date, then each sensor in
// play whose ball touches a piece of a ring in play tells its bot. That is what the trigger
// contacts of a sensor ball with solid ring pieces did, at the same moment of the step (a bot's
// "near the void" mark is all a contact does, so the reports' order among the step's others
// changes nothing), without the ring and the sensors in the physics world.
//
// One per World (ZoneBorderContacts::Of), created when the first ring or sensor wakes; it makes
// sure the physics world is there first, so that it steps after it.

#include <vector>

#include "engine/World.h"

namespace vd {

class ZoneBorder;
class ZoningBotController;

class ZoneBorderContacts final : public WorldSystem {
public:
    explicit ZoneBorderContacts(World& world);
    static ZoneBorderContacts& Of(World& world);

    void Add(ZoneBorder& border);
    void Remove(ZoneBorder& border);
    void Add(ZoningBotController& sensor);
    void Remove(ZoningBotController& sensor);

    void FixedStep(float dt) override;

private:
    std::vector<ZoneBorder*> borders_;
    std::vector<ZoningBotController*> sensors_;
};

}  // namespace vd
