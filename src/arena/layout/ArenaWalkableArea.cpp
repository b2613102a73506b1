/*
 * Answers standing questions by testing points against floor and wall boxes, without the
 * navigation mesh. The floor and wall lists are held by pointer, so they must outlive this object.
 */
#include "arena/layout/ArenaWalkableArea.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/FighterBody.h"

namespace vd {
namespace {

// Eight points lie 45 degrees apart; a gap narrower than their spacing can slip between them.
constexpr int kRingSamples = 8;  // points on the circle tested besides its centre

}  // namespace

ArenaWalkableArea::ArenaWalkableArea(const std::vector<ArenaBox>& floors, const std::vector<WallLayout>& walls)
    : floors_(&floors), walls_(&walls) {}

int ArenaWalkableArea::FloorUnder(const glm::vec3& point) const {
    for (size_t i = 0; i < floors_->size(); ++i) {
        const ArenaBox& f = (*floors_)[i];
        // With a top at 1.0, heights from about 0.7 to 1.3 count. Where floors overlap, the lowest
        // index wins.
        if (std::abs(point.y - f.Top()) <= kFloorSnap && f.FootprintContains(point)) return static_cast<int>(i);
    }
    return -1;
}

bool ArenaWalkableArea::OnFloor(const glm::vec3& point, float radius) const {
    if (FloorUnder(point) < 0) return false;
    for (int k = 0; k < kRingSamples; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / kRingSamples;
        // Ring points may land on different floors, so a body can straddle two adjoining slabs.
        if (FloorUnder(point + glm::vec3(std::cos(a) * radius, 0.0f, std::sin(a) * radius)) < 0) return false;
    }
    return true;
}

int ArenaWalkableArea::WallAt(const glm::vec3& point, float radius) const {
    for (size_t i = 0; i < walls_->size(); ++i) {
        const ArenaBox& w = (*walls_)[i].box;
        // Only walls that reach into a standing body's height count.
        const bool overlapsHeight = w.Top() > point.y && w.Bottom() < point.y + FighterBody::Shipped().height;
        // Strict comparison: a circle that just touches the wall does not overlap it.
        if (overlapsHeight && w.FootprintDistance(point) < radius) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace vd
