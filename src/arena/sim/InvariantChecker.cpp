/*
 * Tests a running match against fixed rules after a frame and remembers the first one broken. Step
 * wraps the world's frame and the check into one callable for the runner; the world overload finds
 * the arena and hands it to the arena overload, which does the testing. Once a failure is stored,
 * later checks return false without testing again.
 */
#include "arena/sim/InvariantChecker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "arena/ArenaController.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "core/Format.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/Navigation.h"

namespace vd {

FlowRunner::FrameStep InvariantChecker::Step() {
    // The callable holds a bare this, so the checker must outlive the runner's use of it.
    return [this](World& world, float dt) {
        world.Frame(dt);
        return Check(world);
    };
}

bool InvariantChecker::Fail(const std::string& what) {
    // The counter is raised before the tests, so the first frame checked is named frame 1.
    if (!failure_) failure_ = Format("frame {0}: {1}", framesChecked_, what);
    return false;
}

bool InvariantChecker::Check(const World& world) {
    const ArenaController* arena = world.FindObjectOfType<ArenaController>();
    // This path counts the frame itself because it does not reach the arena overload, which counts
    // its own.
    if (!arena) {  // the menu or a loading scene: no match to check
        ++framesChecked_;
        return !failure_;
    }
    return Check(*arena);
}

bool InvariantChecker::Check(const ArenaController& match) {
    ++framesChecked_;
    if (failure_) return false;
    const ArenaController* arena = &match;

    const std::int64_t inPlay = static_cast<std::int64_t>(arena->Players.size());
    const std::int64_t idle = static_cast<std::int64_t>(arena->playersPool.size());
    // With a limit of 10, a total of 11 passes and 12 fails.
    if (inPlay + idle > arena->playersLimit + 1) {  // the player's own fighter stands outside the pool
        return Fail(Format("{0} fighters in play and {1} idle bodies exceed the pool of {2}", inPlay, idle,
                           arena->playersLimit));
    }
    const NavMesh* mesh = Navigation::ActiveMesh();
    std::vector<const Player*> fighters;
    for (const Ref<Player>& ref : arena->Players) {
        if (const Player* p = ref.get()) fighters.push_back(p);
    }
    // Added when missing from Players, so the player's fighter is tested exactly once either way.
    if (const Player* own = arena->Player.get(); own && std::find(fighters.begin(), fighters.end(), own) == fighters.end()) {
        fighters.push_back(own);
    }
    for (const Player* fighter : fighters) {
        if (!fighter->Info) continue;
        const PlayerInfo& info = *fighter->Info;
        const std::string who = info.nick.empty() ? std::string("a fighter") : info.nick;
        // The negated comparison also catches NaN, which would slip through a plain "below 0"
        // test.
        if (!(info.CurrentHealth >= 0.0f) || info.CurrentHealth > static_cast<float>(info.Health)) {
            return Fail(Format("{0} health {1:F1} outside 0..{2}", who, info.CurrentHealth, info.Health));
        }
        // At level 3, an Xp of 3.99 passes and 4.0 fails; NaN fails too.
        if (!(info.Xp >= 0.0f) || !(info.Xp < static_cast<float>(info.Level) + 1.0f)) {
            return Fail(Format("{0} xp {1:F2} outside 0..level + 1 (level {2})", who, info.Xp, info.Level));
        }
        if (info.AvailableUpgrades < 0) return Fail(Format("{0} has {1} upgrades waiting", who, info.AvailableUpgrades));
        // Dead fighters, and scenes with no active mesh, skip the position test.
        if (mesh && !fighter->IsDead) {
            const glm::vec3 feet = fighter->transform().position();
            const auto hit = mesh->SamplePosition(feet, kMeshTolerance);
            if (!hit || !hit->hit) {
                return Fail(Format("{0} at ({1:F2}, {2:F2}, {3:F2}) is off the navigation mesh", who, feet.x, feet.y, feet.z));
            }
        }
    }
    return true;
}

}  // namespace vd
