#pragma once
// The body of every fighter, shared by the fighter template (its navigation agent and capsule)
// and by the arena rules that keep fighters from overlapping at their spawn points.

namespace vd {

struct FighterSize {
    static constexpr float kRadius = 0.5f;  // metres: agent and capsule radius
    static constexpr float kHeight = 2.0f;  // metres: capsule height, feet to head
    // The point the arena camera must see for the fighter to count as visible.
    static constexpr float kCentreHeight = kHeight * 0.5f;  // metres above the feet
    static constexpr float kWidth = 2.0f * kRadius;         // metres: two fighters closer than this overlap
};

}  // namespace vd
