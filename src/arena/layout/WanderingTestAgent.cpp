/*
 * Each frame, Update compares the walker's position with its goal, drops the goal on arrival or
 * timeout, and has ChooseGoal pick another in that same frame. ChooseGoal takes a point only once
 * the mesh, the path query and the agent have all accepted it, so the goal, its flag and its start
 * time are set together.
 */
#include "arena/layout/WanderingTestAgent.h"

#include "core/Random.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"

namespace vd {

void WanderingTestAgent::Start() { agent_ = GetComponent<NavMeshAgent>(); }

void WanderingTestAgent::Update() {
    NavMeshAgent* agent = agent_.get();
    if (!agent || !agent->isOnNavMesh()) return;
    if (hasGoal_) {
        const glm::vec3 here = transform().position();
        // Height is left out, so a gap between the object's origin and the mesh surface cannot
        // keep a goal from being reached.
        const glm::vec2 offset(goal_.x - here.x, goal_.z - here.z);
        if (glm::length(offset) <= kArriveDistance) {
            ++goalsReached_;
            hasGoal_ = false;
        } else if (Time::time() - walkStarted_ > kMaxWalkTime) {
            // A walk given up does not count as reached, so goalsChosen_ runs ahead of
            // goalsReached_.
            hasGoal_ = false;
        }
    }
    if (!hasGoal_) ChooseGoal();
}

bool WanderingTestAgent::ChooseGoal() {
    const NavMesh* mesh = NavigationWorld::Of(world()).activeMesh();
    NavMeshAgent* agent = agent_.get();
    if (!mesh || !agent) return false;
    const Bounds area = mesh->bounds();
    const glm::vec3 here = transform().position();
    Random& random = Random::Engine();
    for (int i = 0; i < kTriesPerGoal; ++i) {
        const glm::vec3 p(random.Range(area.min().x, area.max().x), here.y, random.Range(area.min().z, area.max().z));
        const auto hit = mesh->SamplePosition(p, kSampleDistance);
        // The mesh also holds the bonus stage: keep to points this walker can get to.
        if (!hit || !mesh->CalculatePath(here, hit->position).complete()) continue;
        if (!agent->SetDestination(hit->position)) continue;
        goal_ = hit->position;
        hasGoal_ = true;
        walkStarted_ = Time::time();
        ++goalsChosen_;
        return true;
    }
    return false;
}

}  // namespace vd
