/*
 * Moves agents over the active mesh by giving each one a slot in a Detour crowd and writing the
 * crowd's results back to the transforms. The component holds the lasting state (mode,
 * destination, wanted velocity, stop flag), so an agent can lose its slot and get another without
 * losing its move. Refresh ties this together: it joins or drops the agent, then passes on
 * settings through SyncParams and the move through SendRequest. A crowdIndex_ of zero or more
 * means the agent has a slot in the present crowd, and SyncParams and SendRequest rely on that.
 */
#include "engine/navigation/NavigationWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "core/Format.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"

namespace vd {
namespace {

constexpr const char* kNavigationWorldLog = "navigation";
// An object that moved more than this since the crowd last placed it was moved from outside, metres.
constexpr float kMovedTolerance = 1e-3f;
// Below this horizontal speed an agent keeps its heading, m/s.
constexpr float kTurnMinSpeed = 1e-2f;
// Destinations are matched to the mesh first straight above or below them, then this far around, metres.
constexpr float kDestinationReachHorizontal = 10.0f;
constexpr float kDestinationReachVertical = 12.0f;
// Crowd tuning, in multiples of the agent radius: how far it looks for neighbours and how far
// ahead it straightens its path.
constexpr float kCollisionQueryRangeRadii = 6.0f;
constexpr float kPathOptimizationRangeRadii = 15.0f;
// How strongly path agents keep apart from each other.
constexpr float kSeparationWeight = 2.0f;
// Smallest agent size the crowd is given, metres.
constexpr float kMinAgentSize = 0.01f;
constexpr float kPi = 3.14159265358979f;

// Relies on x, y and z lying next to each other in memory. The pointer is good only as long as the
// vector it was taken from.
const float* Ptr(const glm::vec3& v) { return &v.x; }
glm::vec3 Vec(const float* f) { return glm::vec3(f[0], f[1], f[2]); }
void Store(float* out, const glm::vec3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Velocity-obstacle sampling for the avoidance qualities Low, Medium and High (None turns it off).
dtObstacleAvoidanceParams AvoidanceParams(int rings, int depth, int divs) {
    dtObstacleAvoidanceParams p{};
    // The weights are the same for every quality; only the sampling pattern passed in differs.
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = static_cast<unsigned char>(divs);
    p.adaptiveRings = static_cast<unsigned char>(rings);
    p.adaptiveDepth = static_cast<unsigned char>(depth);
    return p;
}

// Bit for bit: the same rotation gives the same heading.
bool SameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Compares field by field because the struct can hold padding bytes that differ between equal
// settings. A field newly set in ParamsOf has to be added here too, or a change to it alone is not
// sent.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
           a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
           a.queryFilterType == b.queryFilterType && a.userData == b.userData;
}

// Brings an angle into the range above -pi up to pi, so a turn goes the shorter way round. From a
// heading of 170 degrees to one of -170 the plain difference is -340, which becomes +20.
float WrapAngle(float radians) {
    while (radians > kPi) radians -= 2.0f * kPi;
    while (radians <= -kPi) radians += 2.0f * kPi;
    return radians;
}

}  // namespace

struct NavigationWorld::Impl {
    // Null while no mesh is set and also when the setup on a mesh failed, so a set mesh_ does not
    // prove there is a crowd.
    dtCrowd* crowd = nullptr;

    ~Impl() { dtFreeCrowd(crowd); }

    // Returns null for an agent without a slot. The crowd itself is not checked here, so callers
    // that may run without one test it first.
    const dtCrowdAgent* Agent(const NavMeshAgent& a) const {
        return a.crowdIndex_ >= 0 ? crowd->getAgent(a.crowdIndex_) : nullptr;
    }

    // Everything of the agent's own that ParamsOf reads.
    static NavMeshAgent::ParamsInputs InputsOf(const NavMeshAgent& a) {
        // SyncParams stops early when these values are unchanged. A member that ParamsOf starts to
        // read must be listed here as well, or changes to it will not reach the crowd.
        return {a.radius, a.height, a.acceleration, a.speed, a.mode_, a.arrived_, a.isStopped, a.obstacleAvoidance};
    }

    // Turns the component's settings into crowd settings, clamping sizes to a small minimum and
    // speeds to zero or more. A radius of 0.5 gives a neighbour range of 3 and a path
    // straightening range of 7.5 metres.
    dtCrowdAgentParams ParamsOf(NavMeshAgent& a) const {
        dtCrowdAgentParams p{};
        p.radius = std::max(a.radius, kMinAgentSize);
        p.height = std::max(a.height, kMinAgentSize);
        p.maxAcceleration = std::max(a.acceleration, 0.0f);
        // A path agent is held by a top speed of zero, which leaves its target in the crowd so it
        // can walk on later. Velocity agents are stopped in SendRequest instead, by a zero
        // velocity.
        const bool holding = a.mode_ == NavMeshAgent::Mode::Path && (a.arrived_ || a.isStopped);
        p.maxSpeed = holding ? 0.0f : std::max(a.speed, 0.0f);
        p.collisionQueryRange = p.radius * kCollisionQueryRangeRadii;
        p.pathOptimizationRange = p.radius * kPathOptimizationRangeRadii;
        p.separationWeight = kSeparationWeight;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        // A set velocity is kept exactly: no steering around or away from neighbours.
        if (a.mode_ != NavMeshAgent::Mode::Velocity) {
            p.updateFlags |= DT_CROWD_SEPARATION;
            if (a.obstacleAvoidance != ObstacleAvoidanceQuality::None) {
                p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
                // Qualities start at 1 for Low but the crowd's avoidance slots start at 0, so High
                // (3) uses slot 2. SetActiveMesh fills slots 0 to 2 in the same order.
                p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.obstacleAvoidance) - 1);
            }
        }
        // The same filter that Nearest searches with, so destinations are matched under the rules
        // the agents walk by.
        p.queryFilterType = 0;
        p.userData = &a;
        return p;
    }

    // The nearest polygon in the box around `point`.
    dtPolyRef Nearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest) const {
        // The query can succeed without finding a polygon and then leaves 0 here, so callers test
        // the returned reference. Starting pt at the point itself keeps `nearest` defined in that
        // case.
        dtPolyRef ref = 0;
        float pt[3] = {point.x, point.y, point.z};
        if (dtStatusFailed(crowd->getNavMeshQuery()->findNearestPoly(Ptr(point), Ptr(halfExtents), crowd->getFilter(0),
                                                                     &ref, pt))) {
            return 0;
        }
        nearest = Vec(pt);
        return ref;
    }
};

NavigationWorld::NavigationWorld(World& world) : world_(&world), impl_(std::make_unique<Impl>()) {}

// Clears the link in every agent still registered, so none keeps a pointer to this object or an
// index into the crowd that is about to be freed.
NavigationWorld::~NavigationWorld() {
    for (NavMeshAgent* a : agents_) {
        a->navigation_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

NavigationWorld& NavigationWorld::Of(World& world) { return world.System<NavigationWorld>(); }

// Agents leave the old crowd while it still exists, since their indices mean nothing in another
// one. They are not placed here: each joins the new crowd at its next Refresh, and clearing
// warnedOffMesh_ lets those that failed on the old mesh try again.
void NavigationWorld::SetActiveMesh(std::shared_ptr<const NavMesh> mesh) {
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ >= 0) Remove(*a, false);
        a->warnedOffMesh_ = false;
    }
    // The crowd works on the Detour mesh owned by mesh_, so it has to go before mesh_ lets go of
    // the old one.
    dtFreeCrowd(impl_->crowd);
    impl_->crowd = nullptr;
    mesh_ = std::move(mesh);
    if (!mesh_) return;
    impl_->crowd = dtAllocCrowd();
    if (!impl_->crowd || !impl_->crowd->init(kMaxAgents, kMaxAgentRadius, mesh_->detourMesh())) {
        Log::Error(kNavigationWorldLog, "the agent crowd could not be set up on the navigation mesh; agents will not move");
        dtFreeCrowd(impl_->crowd);
        // With a null crowd Refresh treats every agent as unwanted, so the rest of the class keeps
        // working and agents just stay where they are.
        impl_->crowd = nullptr;
        return;
    }
    // Avoidance qualities Low, Medium, High: more rings, depth and divisions sample more velocities.
    const dtObstacleAvoidanceParams low = AvoidanceParams(2, 1, 5);
    const dtObstacleAvoidanceParams medium = AvoidanceParams(2, 2, 5);
    const dtObstacleAvoidanceParams high = AvoidanceParams(2, 3, 7);
    impl_->crowd->setObstacleAvoidanceParams(0, &low);
    impl_->crowd->setObstacleAvoidanceParams(1, &medium);
    impl_->crowd->setObstacleAvoidanceParams(2, &high);
}

int NavigationWorld::placedAgentCount() const {
    return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](const NavMeshAgent* a) { return a->crowdIndex_ >= 0; }));
}

// Only enters the agent in the list; it gets its slot at the next Refresh.
void NavigationWorld::Register(NavMeshAgent& agent) {
    agent.navigation_ = this;
    agents_.push_back(&agent);
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0) Remove(agent, false);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
    agent.navigation_ = nullptr;
}

// Needs both a mesh and a crowd, which the callers check. On success the object is moved to the
// snapped point; on failure it stays where it is and the agent has no slot.
bool NavigationWorld::Place(NavMeshAgent& agent, const glm::vec3& position) {
    const std::optional<glm::vec3> snapped = mesh_->NearestPoint(position);
    // Set before any failure return, because Refresh compares against it to tell whether a
    // rejected agent has been moved since.
    agent.lastWritten_ = position;
    if (!snapped) {
        if (!agent.warnedOffMesh_) {
            Log::Warn(kNavigationWorldLog, Format("agent '{0}' at ({1:F2}, {2:F2}, {3:F2}) is not on the navigation mesh; it "
                                           "stays put until it is moved onto it",
                                           agent.gameObject().name, position.x, position.y, position.z));
        }
        agent.warnedOffMesh_ = true;
        return false;
    }
    const dtCrowdAgentParams params = impl_->ParamsOf(agent);
    const int index = impl_->crowd->addAgent(Ptr(*snapped), &params);
    // Records what the crowd was just given, so the next SyncParams has nothing to send unless a
    // setting changes.
    agent.paramsInputs_ = Impl::InputsOf(agent);
    // The crowd gives a negative index when all kMaxAgents slots are taken.
    if (index < 0) {
        if (!agent.warnedOffMesh_) {
            Log::Error(kNavigationWorldLog, Format("agent '{0}' cannot join the crowd: {1} agents are already on the mesh",
                                            agent.gameObject().name, kMaxAgents));
        }
        agent.warnedOffMesh_ = true;
        return false;
    }
    agent.crowdIndex_ = index;
    agent.warnedOffMesh_ = false;
    // The new slot knows nothing of the agent's move, so the request has to be sent again.
    agent.requestSent_ = false;
    Transform& t = agent.transform();
    t.SetPosition(*snapped);
    // Read back rather than copied from the snapped point: Refresh compares with what the
    // transform reports, which may differ by rounding.
    agent.lastWritten_ = t.position();
    return true;
}

// Does nothing to the crowd for an agent without a slot, but still clears the request flag and,
// without keepMove, the move. With keepMove, mode, destination and wanted velocity stay on the
// component for the next slot.
void NavigationWorld::Remove(NavMeshAgent& agent, bool keepMove) {
    if (agent.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.requestSent_ = false;
    if (!keepMove) {
        agent.mode_ = NavMeshAgent::Mode::Idle;
        agent.arrived_ = false;
    }
}

// Can be called at any time and as often as needed: an agent that is already up to date causes no
// crowd changes. Switching an agent off here drops its move, whereas moving its object keeps it.
void NavigationWorld::Refresh(NavMeshAgent& agent) {
    const bool wanted = impl_->crowd && agent.IsAlive() && agent.isActiveAndEnabled() &&
                        !agent.gameObject().isDestroyPending();
    if (!wanted) {
        if (agent.crowdIndex_ >= 0) Remove(agent, false);
        return;
    }
    const glm::vec3 position = agent.transform().position();
    if (agent.crowdIndex_ >= 0) {
        // Squared lengths are compared to save a square root: more than 0.001 metres is more than
        // 0.000001 squared.
        if (glm::distance2(position, agent.lastWritten_) > kMovedTolerance * kMovedTolerance) {
            // Moved from outside (a push, a scripted move): stand where the object now is and
            // carry on with the same move and speed.
            const glm::vec3 velocity = Vec(impl_->Agent(agent)->vel);
            // The velocity is copied out first because a newly added crowd agent starts at rest.
            // The index is read again afterwards, as the new slot may be a different one.
            Remove(agent, true);
            if (Place(agent, position)) Store(impl_->crowd->getEditableAgent(agent.crowdIndex_)->vel, velocity);
        }
    } else if (!(agent.warnedOffMesh_ && position == agent.lastWritten_)) {
        // Reached for an agent without a slot, unless it was already rejected at exactly this
        // position; that saves a mesh search every frame for an agent standing off the mesh.
        Place(agent, position);
    }
    // Placing may just have failed, and the calls below need a slot.
    if (agent.crowdIndex_ < 0) return;
    SyncParams(agent);
    // A changed isStopped matters most to velocity agents, whose request carries either zero or
    // the wanted velocity.
    if (!agent.requestSent_ || agent.appliedStopped_ != agent.isStopped) SendRequest(agent);
}

// Checks twice: first the raw inputs, then the settings made from them. A speed going from -1 to
// -2 changes the inputs, but both give a top speed of 0, so the crowd is left alone.
void NavigationWorld::SyncParams(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0) return;
    // The crowd's settings change only through here and Place, both from these inputs.
    const NavMeshAgent::ParamsInputs inputs = Impl::InputsOf(agent);
    if (inputs == agent.paramsInputs_) return;
    agent.paramsInputs_ = inputs;
    const dtCrowdAgentParams params = impl_->ParamsOf(agent);
    if (!SameParams(params, impl_->Agent(agent)->params)) impl_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
}

// Hands the agent's mode to its slot, which must exist. The flags are set first so that Refresh
// does not send the same request again next frame.
void NavigationWorld::SendRequest(NavMeshAgent& agent) {
    const int index = agent.crowdIndex_;
    agent.requestSent_ = true;
    agent.appliedStopped_ = agent.isStopped;
    switch (agent.mode_) {
        case NavMeshAgent::Mode::Idle:
            impl_->crowd->resetMoveTarget(index);
            break;
        case NavMeshAgent::Mode::Path: {
            glm::vec3 nearest;
            const dtPolyRef ref =
                impl_->Nearest(agent.destination_, glm::vec3(NavMesh::kSnapHorizontal, NavMesh::kSnapVertical,
                                                             NavMesh::kSnapHorizontal),
                               nearest);
            if (ref) {
                impl_->crowd->requestMoveTarget(index, ref, Ptr(nearest));
            } else {
                // A destination that no longer matches the mesh ends the move. The changed mode
                // reaches the crowd settings at the next SyncParams.
                agent.mode_ = NavMeshAgent::Mode::Idle;
                impl_->crowd->resetMoveTarget(index);
            }
            break;
        }
        case NavMeshAgent::Mode::Velocity: {
            // wantedVelocity_ itself is left untouched, so clearing isStopped makes Refresh send
            // it again.
            const glm::vec3 v = agent.isStopped ? glm::vec3(0.0f) : agent.wantedVelocity_;
            impl_->crowd->requestMoveVelocity(index, Ptr(v));
            // Take the new velocity at once rather than accelerating into it.
            Store(impl_->crowd->getEditableAgent(index)->vel, v);
            break;
        }
    }
}

// Returns false, with any earlier move still running, when the agent has no slot or no mesh is
// near the target. Refresh comes first so that an agent switched on this frame can be placed
// before it is asked to walk.
bool NavigationWorld::AgentSetDestination(NavMeshAgent& agent, const glm::vec3& target) {
    Refresh(agent);
    if (agent.crowdIndex_ < 0) return false;
    glm::vec3 nearest;
    dtPolyRef ref = impl_->Nearest(target, glm::vec3(NavMesh::kSnapHorizontal, kDestinationReachVertical,
                                                     NavMesh::kSnapHorizontal),
                                   nearest);
    // The first search is a narrow column, so a target 8 metres above a floor finds the floor
    // below it. Only if that is empty is the box widened to 10 metres each way, which may pick a
    // point off to the side.
    if (!ref) {
        ref = impl_->Nearest(target, glm::vec3(kDestinationReachHorizontal, kDestinationReachVertical,
                                               kDestinationReachHorizontal),
                             nearest);
    }
    if (!ref) return false;
    agent.mode_ = NavMeshAgent::Mode::Path;
    agent.destination_ = nearest;
    agent.arrived_ = false;
    // An agent that had arrived has a top speed of 0 in the crowd, and clearing arrived_ only
    // helps once the settings are sent.
    SyncParams(agent);
    impl_->crowd->requestMoveTarget(agent.crowdIndex_, ref, Ptr(nearest));
    agent.requestSent_ = true;
    agent.appliedStopped_ = agent.isStopped;
    return true;
}

// The velocity is stored before Refresh, so an agent still waiting for a slot keeps it and starts
// with it once placed.
void NavigationWorld::AgentSetVelocity(NavMeshAgent& agent, const glm::vec3& velocity) {
    agent.mode_ = NavMeshAgent::Mode::Velocity;
    agent.wantedVelocity_ = velocity;
    agent.arrived_ = false;
    agent.requestSent_ = false;
    Refresh(agent);
}

void NavigationWorld::AgentResetPath(NavMeshAgent& agent) {
    agent.mode_ = NavMeshAgent::Mode::Idle;
    agent.arrived_ = false;
    // Makes Refresh send the idle mode, which clears the target in the crowd.
    agent.requestSent_ = false;
    Refresh(agent);
}

// Ends any move and stands the agent at the mesh point nearest to the position. True means it now
// has a slot there. An active agent whose target is off the mesh is left as it was, move included.
bool NavigationWorld::AgentWarp(NavMeshAgent& agent, const glm::vec3& position) {
    const std::optional<glm::vec3> snapped = mesh_ ? mesh_->NearestPoint(position) : std::nullopt;
    const bool active = impl_->crowd && agent.isActiveAndEnabled() && !agent.gameObject().isDestroyPending();
    if (!active) {
        // Without a crowd slot to fill, only the object moves: to the mesh point if there is one,
        // otherwise to the raw position.
        agent.transform().SetPosition(snapped.value_or(position));
        agent.mode_ = NavMeshAgent::Mode::Idle;
        agent.arrived_ = false;
        return false;
    }
    if (!snapped) return false;
    Remove(agent, false);
    if (!Place(agent, *snapped)) return false;
    SyncParams(agent);
    SendRequest(agent);
    return true;
}

glm::vec3 NavigationWorld::AgentVelocity(const NavMeshAgent& agent) const {
    const dtCrowdAgent* a = impl_->crowd ? impl_->Agent(agent) : nullptr;
    return a ? Vec(a->vel) : glm::vec3(0.0f);
}

// Without a slot the object's own position is the answer.
glm::vec3 NavigationWorld::AgentPosition(const NavMeshAgent& agent) const {
    const dtCrowdAgent* a = impl_->crowd ? impl_->Agent(agent) : nullptr;
    return a ? Vec(a->npos) : agent.transform().position();
}

bool NavigationWorld::AgentPathPending(const NavMeshAgent& agent) const {
    const dtCrowdAgent* a = impl_->crowd ? impl_->Agent(agent) : nullptr;
    if (!a || agent.mode_ != NavMeshAgent::Mode::Path) return false;
    // These states cover the time from the request until the crowd has a path or gives up on it.
    return a->targetState == DT_CROWDAGENT_TARGET_REQUESTING || a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavigationWorld::AgentHasPath(const NavMeshAgent& agent) const {
    const dtCrowdAgent* a = impl_->crowd ? impl_->Agent(agent) : nullptr;
    return a && agent.mode_ == NavMeshAgent::Mode::Path && a->targetState == DT_CROWDAGENT_TARGET_VALID &&
           a->corridor.getPathCount() > 0;
}

// Measures along the path, not through walls. It also gives 0 when there is no path, so 0 alone
// does not mean the agent has arrived; AgentHasPath tells the two apart.
float NavigationWorld::AgentRemainingDistance(const NavMeshAgent& agent) const {
    if (!AgentHasPath(agent)) return 0.0f;
    const dtCrowdAgent* a = impl_->Agent(agent);
    float corners[NavMesh::kMaxPathCorners * 3];
    int count = 0;
    if (dtStatusFailed(impl_->crowd->getNavMeshQuery()->findStraightPath(
            a->npos, a->corridor.getTarget(), a->corridor.getPath(), a->corridor.getPathCount(), corners, nullptr,
            nullptr, &count, NavMesh::kMaxPathCorners)) ||
        count == 0) {
        // If no corners come out, the straight line to the target stands in for the path length.
        return glm::distance(Vec(a->npos), Vec(a->corridor.getTarget()));
    }
    float length = 0.0f;
    glm::vec3 previous = Vec(a->npos);
    // Each corner adds its distance from the one before. Starting at (0,0,0) with corners (0,0,0),
    // (3,0,0) and (3,0,4) the sum is 0 + 3 + 4 = 7.
    for (int i = 0; i < count; ++i) {
        const glm::vec3 c = Vec(&corners[i * 3]);
        length += glm::distance(previous, c);
        previous = c;
    }
    return length;
}

bool NavigationWorld::WithinStoppingDistance(const NavMeshAgent& agent) const {
    if (agent.stoppingDistance <= 0.0f || !AgentHasPath(agent)) return false;
    const dtCrowdAgent* a = impl_->Agent(agent);
    // The crowd keeps the next few corners; when they end the path their length is exact,
    // otherwise the path is at least that long.
    float length = 0.0f;
    glm::vec3 previous = Vec(a->npos);
    bool reachesEnd = false;
    for (int i = 0; i < a->ncorners; ++i) {
        const glm::vec3 c = Vec(&a->cornerVerts[i * 3]);
        length += glm::distance(previous, c);
        previous = c;
        if (a->cornerFlags[i] & DT_STRAIGHTPATH_END) reachesEnd = true;
    }
    // With a stopping distance of 2, near corners adding up to 3.5 already rule it out, so the
    // full path query runs only for agents that may be close.
    if (length > agent.stoppingDistance) return false;
    return (reachesEnd ? length : AgentRemainingDistance(agent)) <= agent.stoppingDistance;
}

void NavigationWorld::AfterUpdate(float dt) {
    if (!impl_->crowd) return;
    const size_t count = agents_.size();
    // The starting count leaves agents registered during the loop for the next frame, and the size
    // check keeps the index inside the list if it shrinks.
    for (size_t i = 0; i < count && i < agents_.size(); ++i) Refresh(*agents_[i]);
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0 || a->mode_ != NavMeshAgent::Mode::Path) continue;
        const bool within = WithinStoppingDistance(*a);
        // Works both ways: an agent pushed back out of its stopping distance loses arrived_, gets
        // its speed back and walks on.
        if (within != a->arrived_) {
            a->arrived_ = within;
            SyncParams(*a);
        }
    }

    const float step = std::min(dt, kMaxCrowdStep);
    // Written this way round so that a NaN time also stops here. Joining, leaving and stopping
    // have been handled by then, even in a frame of zero length.
    if (!(step > 0.0f)) return;
    impl_->crowd->update(step, nullptr);

    for (NavMeshAgent* a : agents_) {
        const dtCrowdAgent* ca = impl_->Agent(*a);
        if (!ca) continue;
        Transform& t = a->transform();
        t.SetPosition(Vec(ca->npos));
        // Marks this position as the crowd's own, so the next Refresh does not take it for a move
        // from outside.
        a->lastWritten_ = t.position();
        if (!a->updateRotation) continue;
        // The horizontal velocity: v.y holds the world z component.
        const glm::vec2 v(ca->vel[0], ca->vel[2]);
        if (glm::length2(v) < kTurnMinSpeed * kTurnMinSpeed) continue;
        // The heading of the object's rotation, worked out again only when the rotation changed
        // (an agent walking straight on keeps the one it was given).
        const glm::quat rotation = t.rotation();
        if (!a->headingKnown_ || !SameBits(rotation, a->headingRotation_)) {
            // Headings are measured from +z towards +x, so an object facing +x has a heading of 90
            // degrees.
            const glm::vec3 f = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
            a->heading_ = std::atan2(f.x, f.z);
            a->headingRotation_ = rotation;
            a->headingKnown_ = true;
        }
        const float current = a->heading_;
        const float turn = WrapAngle(std::atan2(v.x, v.y) - current);
        // angularSpeed is in degrees per second: 120 over a step of 0.1 allows 12 degrees. The
        // capped step is used, so turning keeps pace with the crowd's movement.
        const float maxTurn = glm::radians(std::max(a->angularSpeed, 0.0f)) * step;
        const float yaw = current + std::clamp(turn, -maxTurn, maxTurn);
        // Only the turn about the y axis is kept; any pitch or roll the object had is replaced.
        t.SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

void NavigationWorld::OnSceneUnload() { SetActiveMesh(nullptr); }

}  // namespace vd
