/*
 * Each frame Read either passes the controls to the wrapped arena pilot or, once the island's
 * playerLanded is set, walks a list of stops. The list is built once, on the first frame the
 * fighter is free to move, and nextStop_ only moves forward through it. Steer turns the current
 * stop into a joystick direction along a route that is replanned at intervals and dropped whenever
 * a stop is passed.
 */
#include "arena/BonusStageAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arena/ArenaController.h"
#include "arena/BonusIsland.h"
#include "arena/Player.h"
#include "arena/PlayerController.h"
#include "arena/Portal.h"
#include "combat/SessionUpgrades.h"
#include "combat/Vendor.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"

namespace vd {
namespace {

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

BonusStageAutopilot::BonusStageAutopilot(std::shared_ptr<PlayerInput> arenaPilot, std::function<bool()> offerOpen)
    : arenaPilot_(std::move(arenaPilot)), offerOpen_(std::move(offerOpen)) {}

// The arena is looked up through the fighter's parent and kept; while none is found, the search is
// repeated on the next call.
BonusIsland* BonusStageAutopilot::Island(const Player& self) {
    if (!arena_) {
        if (const Transform* parent = self.transform().parent()) arena_ = parent->gameObject().GetComponent<ArenaController>();
    }
    return arena_ ? arena_->BonusIsland() : nullptr;
}

// With two vendors and a landing point the list is vendor, landing, vendor, landing, portal: five
// stops. Without a landing point it is vendor, vendor, portal.
void BonusStageAutopilot::PlanStops(const BonusIsland& island) {
    planned_ = true;
    std::vector<Vendor*> vendors = island.gameObject().GetComponentsInChildren<Vendor>();
    std::stable_sort(vendors.begin(), vendors.end(), [](const Vendor* a, const Vendor* b) { return a->type < b->type; });
    for (Vendor* vendor : vendors) {
        // back to the landing point between two stops: the portal may stand between them
        if (!stops_.empty() && island.spawn) stops_.push_back({island.spawn, kWaypointReach});
        const Collider* trigger = vendor->GetComponent<Collider>();
        // A share below 1 puts the arrival point inside the trigger: with an extent of 1.5 the
        // stop counts as reached at 1.2 from its centre.
        const float reach = trigger ? kVisitShare * trigger->bounds().extents.x : 0.0f;
        stops_.push_back({Ref<GameObject>(&vendor->gameObject()), reach});
    }
    if (!stops_.empty() && island.spawn) stops_.push_back({island.spawn, kWaypointReach});
    if (Portal* portal = island.gameObject().GetComponentInChildren<Portal>()) {
        stops_.push_back({Ref<GameObject>(&portal->gameObject()), 0.0f});
    }
}

void BonusStageAutopilot::Read(const PlayerController& control, PlayerCommand& command) {
    const Player* self = control.Player.get();
    BonusIsland* island = self ? Island(*self) : nullptr;
    if (!island || !island->playerLanded) {
        if (arenaPilot_) arenaPilot_->Read(control, command);
        return;
    }
    // on the stage: a level-up choice is still taken as the arena pilot would take it
    if (arenaPilot_) {
        // The arena pilot fills a scratch command, so its joystick and button choices never reach
        // the fighter here; only the card is copied.
        PlayerCommand arenaCommand;
        arenaPilot_->Read(control, arenaCommand);
        command.card = arenaCommand.card;
    }
    if (self->IsDead || self->IsDancig) return;
    if (offerOpen_ && offerOpen_()) return;  // the panel is up: stand and read it
    if (const SessionUpgrades* picker = control.upgradePicker.get(); picker && picker->shown) return;  // choosing
    if (!planned_) PlanStops(*island);

    const glm::vec3 from = self->transform().position();
    while (nextStop_ < stops_.size()) {
        const Stop& stop = stops_[nextStop_];
        const GameObject* place = stop.place.get();
        // A place that no longer exists is skipped. A reach of 0 never counts as arrived, so the
        // fighter keeps walking into the portal.
        if (place && (stop.reach <= 0.0f || FlatDistance(from, place->transform().position()) > stop.reach)) break;
        ++nextStop_;  // arrived (its offer, if any, opens at once and holds the pilot above)
        // An empty route makes Steer plan at once for the new stop instead of following the old
        // corners until the interval ends.
        route_.clear();
    }
    if (nextStop_ >= stops_.size()) return;
    const glm::vec3 direction = Steer(from, stops_[nextStop_].place->transform().position());
    command.horizontal = direction.x;
    command.vertical = direction.z;
}

glm::vec3 BonusStageAutopilot::Steer(const glm::vec3& from, const glm::vec3& goal) {
    const float now = Time::time();
    // Without a mesh no route is planned and the fighter heads straight for the goal.
    if (const NavMesh* mesh = Navigation::ActiveMesh(); mesh && (now >= nextPlan_ || route_.empty())) {
        nextPlan_ = now + kReplanInterval;
        route_ = mesh->CalculatePath(from, goal).corners;
        // Corner 0 is where the route starts, so walking begins at corner 1.
        nextCorner_ = 1;
    }
    while (nextCorner_ < route_.size() && FlatDistance(from, route_[nextCorner_]) <= kCornerReached) ++nextCorner_;
    // The last corner is replaced by the goal itself: with three corners, index 1 is walked to as
    // it is, while index 2 gives the goal.
    const glm::vec3 target = nextCorner_ + 1 < route_.size() ? route_[nextCorner_] : goal;
    const glm::vec3 d(target.x - from.x, 0.0f, target.z - from.z);
    const float length = glm::length(d);
    // Standing on the target gives no direction; dividing by this length would yield invalid
    // numbers.
    if (length <= std::numeric_limits<float>::epsilon()) return glm::vec3(0.0f);
    return d / length;
}

}  // namespace vd
