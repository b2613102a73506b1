#pragma once
// The ground of one area (the arena or its bonus stage) as boxes: the floor slabs fighters
// walk on and the walls that stand in their way. Answers, from geometry alone, where a fighter
// of a given radius can stand.

#include <vector>

#include <glm/glm.hpp>

#include "arena/layout/ArenaBox.h"
#include "arena/layout/ArenaLayout.h"

namespace vd {

class ArenaWalkableArea {
public:
    // How far above or below a floor top a point may lie and still stand on it, metres.
    static constexpr float kFloorSnap = 0.3f;

    ArenaWalkableArea(const std::vector<ArenaBox>& floors, const std::vector<WallLayout>& walls);

    // The floor whose top the point stands on, or -1.
    int FloorUnder(const glm::vec3& point) const;
    // The point and a ring of `radius` around it all stand on floor tops.
    bool OnFloor(const glm::vec3& point, float radius) const;
    // The first wall that a circle of `radius` at the point overlaps, or -1.
    int WallAt(const glm::vec3& point, float radius) const;
    // A body of `radius` can stand here: on the floor and clear of every wall.
    bool Standable(const glm::vec3& point, float radius) const { return OnFloor(point, radius) && WallAt(point, radius) < 0; }

    const std::vector<ArenaBox>& floors() const { return *floors_; }
    const std::vector<WallLayout>& walls() const { return *walls_; }

private:
    const std::vector<ArenaBox>* floors_;
    const std::vector<WallLayout>* walls_;
};

}  // namespace vd
