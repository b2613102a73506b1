#pragma once
// The navigation of one World: the active navigation mesh and the crowd that moves every
// NavMeshAgent on it. One per World (NavigationWorld::Of), created on first use. Game code
// uses Navigation and NavMeshAgent; this is the engine side.
//
// Each frame, after every Update (AfterUpdate), agents are handled in creation order:
//   1. agents switched on join the crowd at their object's position (snapped to the mesh);
//      agents switched off, or on inactive objects, leave it and drop their path or velocity;
//   2. an agent whose object was moved from outside since the last frame is placed anew there;
//   3. changed settings (speed, acceleration, radius...) reach the crowd;
//   4. path agents within their stopping distance stop;
//   5. the crowd moves everyone for the frame time (at most kMaxCrowdStep seconds);
//   6. positions (and headings, with updateRotation) are written back to the transforms.
// A scene change drops the mesh and the crowd; the next scene sets its own mesh.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/World.h"

namespace vd {

class NavMesh;
class NavMeshAgent;

class NavigationWorld final : public WorldSystem {
public:
    static constexpr int kMaxAgents = 64;           // agents on the mesh at once; more are not placed
    static constexpr float kMaxAgentRadius = 1.0f;  // metres: the widest agent the crowd plans for
    static constexpr float kMaxCrowdStep = 0.1f;    // seconds: longer frames move the crowd this much

    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // The navigation of `world`, created on first use.
    static NavigationWorld& Of(World& world);

    // Makes `mesh` the one agents walk on (null clears it); agents are placed on it anew.
    void SetActiveMesh(std::shared_ptr<const NavMesh> mesh);
    const NavMesh* activeMesh() const { return mesh_.get(); }
    const std::shared_ptr<const NavMesh>& activeMeshShared() const { return mesh_; }
    // Agents now standing on the mesh.
    int placedAgentCount() const;

    void AfterUpdate(float dt) override;
    void OnSceneUnload() override;

private:
    friend class NavMeshAgent;
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // Brings one agent's crowd membership up to date with its component and transform.
    void Refresh(NavMeshAgent& agent);
    bool Place(NavMeshAgent& agent, const glm::vec3& position);
    // Takes the agent out of the crowd; without keepMove its path or velocity is dropped.
    void Remove(NavMeshAgent& agent, bool keepMove);
    void SendRequest(NavMeshAgent& agent);
    bool AgentSetDestination(NavMeshAgent& agent, const glm::vec3& target);
    void AgentSetVelocity(NavMeshAgent& agent, const glm::vec3& velocity);
    void AgentResetPath(NavMeshAgent& agent);
    bool AgentWarp(NavMeshAgent& agent, const glm::vec3& position);
    glm::vec3 AgentVelocity(const NavMeshAgent& agent) const;
    glm::vec3 AgentPosition(const NavMeshAgent& agent) const;
    bool AgentPathPending(const NavMeshAgent& agent) const;
    bool AgentHasPath(const NavMeshAgent& agent) const;
    void SyncParams(NavMeshAgent& agent);
    // Within stopping distance of the destination, judged from the crowd's next corners.
    bool WithinStoppingDistance(const NavMeshAgent& agent) const;
    float AgentRemainingDistance(const NavMeshAgent& agent) const;

    struct Impl;
    World* world_;
    std::shared_ptr<const NavMesh> mesh_;
    std::vector<NavMeshAgent*> agents_;  // registration order
    std::unique_ptr<Impl> impl_;
};

}  // namespace vd
