#pragma once
// An object that walks on the active navigation mesh (Navigation::SetActiveMesh). While the
// component is enabled and its object active, the agent stands on the mesh and the crowd moves
// it each frame after all Update calls, writing its position (and, with updateRotation, its
// heading) back to the transform. Switched off, it leaves the crowd and drops its path or
// velocity, and its transform is free; switched on again it joins where its object stands.
//
// Two ways to move:
//   - SetDestination(p): follows a path to the point of the mesh nearest p, at up to `speed`,
//     slowing down with `acceleration`, and stops `stoppingDistance` short of it;
//   - SetVelocity(v): moves with exactly v (still held to the mesh) until a new destination,
//     ResetPath or Warp. Setting a zero velocity stands still.
// Moving the transform from outside (a push, a scripted move) puts the agent where the
// transform now is; Warp(p) is the explicit instant move. An agent whose object stands more
// than NavMesh::kSnapHorizontal / kSnapVertical from the mesh is not placed (isOnNavMesh is
// false) until it is moved onto it; its calls then return false and nothing moves.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/navigation/ObstacleAvoidanceQuality.h"

namespace vd {

class NavigationWorld;

class NavMeshAgent final : public Component {
public:
    ~NavMeshAgent() override;

    float speed = 3.5f;             // m/s, >= 0: top speed along a path
    float angularSpeed = 720.0f;    // degrees/s, >= 0: how fast updateRotation turns the object
    float acceleration = 8.0f;      // m/s², > 0: speed change per second; a large value starts and stops at once
    float radius = 0.5f;            // metres, > 0: the agent's width for avoidance and crowding
    float height = 2.0f;            // metres, > 0
    float stoppingDistance = 0.0f;  // metres, >= 0: how far along the path from the destination it stops
    bool updateRotation = true;     // turn the object to face the way it moves
    bool isStopped = false;         // holds the agent still without dropping its path
    // How carefully it steers round nearby agents; Low keeps a full arena within its frame budget.
    ObstacleAvoidanceQuality obstacleAvoidance = ObstacleAvoidanceQuality::Low;

    // Walks to the mesh point nearest `target`. False (and nothing changes) when the agent is
    // not on the mesh or no mesh point lies near the target.
    bool SetDestination(const glm::vec3& target);
    // The point walked to (on the mesh), or the object's position without a path.
    glm::vec3 destination() const;
    // Drops the path or velocity; the agent slows to a stop.
    void ResetPath();

    // The agent's current velocity, m/s (zero when it is not on the mesh).
    glm::vec3 velocity() const;
    // Moves with exactly this velocity (m/s) from now on; see the top of this file.
    void SetVelocity(const glm::vec3& velocity);

    // Moves the agent at once to the mesh point nearest `position` and drops its path. True
    // when the agent stands on the mesh there. A switched-off agent's object is moved all the
    // same, so it starts there when switched on.
    bool Warp(const glm::vec3& position);

    bool isOnNavMesh() const;
    // A destination is set and a path to it has been found (it stays set on arrival).
    bool hasPath() const;
    // A destination is set and its path is still being searched.
    bool pathPending() const;
    // Metres along the path to the destination; 0 without a path.
    float remainingDistance() const;
    // Where the crowd has the agent now (its object's position once the frame's move is written).
    glm::vec3 nextPosition() const;

    void Awake() override;
    void OnDestroy() override;

private:
    friend class NavigationWorld;
    enum class Mode { Idle, Path, Velocity };
    // This agent with its crowd placement brought up to date (placement is a cache of the
    // component's own state, so const queries may refresh it).
    const NavMeshAgent& Synced() const;

    NavigationWorld* navigation_ = nullptr;  // set while registered
    int crowdIndex_ = -1;                     // the agent's slot in the crowd, -1 when not placed
    Mode mode_ = Mode::Idle;
    glm::vec3 destination_{0.0f};    // metres, on the mesh, while mode_ is Path
    glm::vec3 wantedVelocity_{0.0f}; // m/s, while mode_ is Velocity
    glm::vec3 lastWritten_{0.0f};    // the position the crowd last gave the transform (unplaced: the spot last tried)
    bool arrived_ = false;           // within stoppingDistance of the destination
    bool requestSent_ = false;       // the crowd has the current move request
    bool appliedStopped_ = false;    // isStopped as the crowd last heard it
    bool warnedOffMesh_ = false;     // an off-mesh warning was logged for the current spot
    // What the crowd's settings for this agent were last made from (while placed): the same
    // inputs give the same settings.
    struct ParamsInputs {
        float radius, height, acceleration, speed;
        Mode mode;
        bool arrived, stopped;
        ObstacleAvoidanceQuality avoidance;
        bool operator==(const ParamsInputs&) const = default;
    };
    ParamsInputs paramsInputs_{};
    // The heading last worked out from the object's world rotation (while headingKnown_).
    glm::quat headingRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float heading_ = 0.0f;
    bool headingKnown_ = false;
};

}  // namespace vd
