#pragma once
// Plays the bonus stage for the simulator: once the player's fighter has landed there and its
// victory dance is over, it walks up to each vendor in turn (the perk vendor, then the heal
// vendor), standing still while an offer or an upgrade choice is on screen, back over the
// landing point between two stops (the portal may stand between the vendors), then into the
// portal. Everywhere else it
// hands the controls to the arena autopilot it wraps. It steers like a player does, through
// the joystick, along the walkable mesh.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "arena/PlayerInput.h"
#include "engine/Ref.h"

namespace vd {

class ArenaController;
class BonusIsland;
class GameObject;
class Player;

class BonusStageAutopilot final : public PlayerInput {
public:
    static constexpr float kReplanInterval = 0.25f;  // seconds between two route plans
    static constexpr float kCornerReached = 0.4f;    // metres: a route corner this near counts as reached
    static constexpr float kVisitShare = 0.8f;       // share of a vendor's trigger radius that counts as a visit
    static constexpr float kWaypointReach = 1.0f;    // metres: the landing point this near counts as passed

    // `arenaPilot` plays the arena (may be null: the fighter stands idle there). `offerOpen`
    // tells whether an offer panel waits for an answer (unset: never).
    explicit BonusStageAutopilot(std::shared_ptr<PlayerInput> arenaPilot, std::function<bool()> offerOpen = {});

    void Read(const PlayerController& control, PlayerCommand& command) override;

    // Stops still to visit, in order: the vendors (perk first), then the portal.
    std::size_t StopsLeft() const { return stops_.size() - nextStop_; }

private:
    struct Stop {
        Ref<GameObject> place;
        float reach = 0.0f;  // metres (flat) from the place that count as arrived; 0: walk in and on
    };
    BonusIsland* Island(const Player& self);
    void PlanStops(const BonusIsland& island);
    glm::vec3 Steer(const glm::vec3& from, const glm::vec3& goal);

    std::shared_ptr<PlayerInput> arenaPilot_;
    std::function<bool()> offerOpen_;
    Ref<ArenaController> arena_;
    std::vector<Stop> stops_;
    std::size_t nextStop_ = 0;
    bool planned_ = false;
    std::vector<glm::vec3> route_;
    std::size_t nextCorner_ = 0;
    float nextPlan_ = 0.0f;  // game-clock seconds of the next route plan
};

}  // namespace vd
