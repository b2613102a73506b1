#pragma once
// The soak's every-frame check of a running match (vorndaggers-sim --check-invariants):
//   - every fighter in play: 0 <= current health <= its maximum;
//   - experience: 0 <= Xp < Level + 1;
//   - upgrades waiting: AvailableUpgrades >= 0;
//   - every living fighter stands on the navigation mesh (within kMeshTolerance);
//   - the pool holds: fighters in play plus idle bodies never exceed the pool size.
// The first broken rule is kept, with its frame, and ends the run.

#include <cstdint>
#include <optional>
#include <string>

#include "arena/sim/FlowRunner.h"

namespace vd {

class ArenaController;
class World;

class InvariantChecker {
public:
    static constexpr float kMeshTolerance = 0.75f;  // metres between a fighter's feet and the mesh

    // Steps the world one frame (World::Frame) and checks it; false at the first broken rule.
    FlowRunner::FrameStep Step();
    // Checks the match in `world`, if one runs; false (and kept) at the first broken rule.
    bool Check(const World& world);
    bool Check(const ArenaController& arena);

    std::int64_t framesChecked() const { return framesChecked_; }
    // "frame 812: Bot#3 health 131.0 above its maximum 120" for the first broken rule.
    const std::optional<std::string>& failure() const { return failure_; }

private:
    bool Fail(const std::string& what);

    std::int64_t framesChecked_ = 0;
    std::optional<std::string> failure_;
};

}  // namespace vd
