/*
 * Forwards an agent's calls to the NavigationWorld it is registered with, and answers from its own
 * fields, the object's transform or plain defaults while it has none. Awake registers it;
 * OnDestroy and the destructor each unregister it if navigation_ is still set. Queries that read
 * crowd state go through Synced first, so they see a current placement.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/navigation/NavigationWorld.h"

namespace vd {

NavMeshAgent::~NavMeshAgent() {
    if (navigation_) navigation_->Unregister(*this);
}

void NavMeshAgent::Awake() {
    if (!navigation_) NavigationWorld::Of(world()).Register(*this);
}

void NavMeshAgent::OnDestroy() {
    if (navigation_) navigation_->Unregister(*this);
}

// A crowdIndex_ read before this call may be out of date, so getters must read it from the
// returned reference.
const NavMeshAgent& NavMeshAgent::Synced() const {
    auto& self = const_cast<NavMeshAgent&>(*this);
    if (navigation_) navigation_->Refresh(self);
    return self;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    return navigation_ && navigation_->AgentSetDestination(*this, target);
}

glm::vec3 NavMeshAgent::destination() const {
    return mode_ == Mode::Path ? destination_ : transform().position();
}

void NavMeshAgent::ResetPath() {
    if (navigation_) {
        navigation_->AgentResetPath(*this);
    } else {
        mode_ = Mode::Idle;
    }
}

glm::vec3 NavMeshAgent::velocity() const {
    return navigation_ ? navigation_->AgentVelocity(Synced()) : glm::vec3(0.0f);
}

// Without a navigation world the request is only recorded in mode_ and wantedVelocity_; nothing
// moves here.
void NavMeshAgent::SetVelocity(const glm::vec3& v) {
    if (navigation_) {
        navigation_->AgentSetVelocity(*this, v);
    } else {
        mode_ = Mode::Velocity;
        wantedVelocity_ = v;
    }
}

// Without a navigation world the object goes to exactly `position`, not matched to the mesh, and
// false says it is not placed.
bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!navigation_) {
        transform().SetPosition(position);
        return false;
    }
    return navigation_->AgentWarp(*this, position);
}

bool NavMeshAgent::isOnNavMesh() const { return navigation_ && Synced().crowdIndex_ >= 0; }

bool NavMeshAgent::hasPath() const { return navigation_ && navigation_->AgentHasPath(Synced()); }

bool NavMeshAgent::pathPending() const { return navigation_ && navigation_->AgentPathPending(Synced()); }

float NavMeshAgent::remainingDistance() const {
    return navigation_ ? navigation_->AgentRemainingDistance(Synced()) : 0.0f;
}

glm::vec3 NavMeshAgent::nextPosition() const {
    return navigation_ ? navigation_->AgentPosition(Synced()) : transform().position();
}

}  // namespace vd
