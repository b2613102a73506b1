#pragma once
// A walker for arenas opened on their own: it sends the NavMeshAgent on its object to a random
// walkable point it can reach, and picks the next one when it arrives or when a walk takes too
// long. Points come from the engine's random source, so a seeded run walks the same way.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class NavMeshAgent;

class WanderingTestAgent : public Component {
public:
    static constexpr float kArriveDistance = 0.75f;  // metres from the goal that count as arrived
    static constexpr float kMaxWalkTime = 15.0f;     // seconds before a goal is given up
    static constexpr float kSampleDistance = 2.0f;   // metres searched around a random point for the mesh
    static constexpr int kTriesPerGoal = 8;          // random points tried before waiting a frame

    void Start() override;
    void Update() override;

    int goalsReached() const { return goalsReached_; }
    int goalsChosen() const { return goalsChosen_; }
    bool hasGoal() const { return hasGoal_; }
    glm::vec3 goal() const { return goal_; }

private:
    bool ChooseGoal();

    Ref<NavMeshAgent> agent_;
    glm::vec3 goal_{0.0f};      // metres, on the mesh
    bool hasGoal_ = false;
    float walkStarted_ = 0.0f;  // game time the current goal was set, seconds
    int goalsReached_ = 0;
    int goalsChosen_ = 0;
};

}  // namespace vd
