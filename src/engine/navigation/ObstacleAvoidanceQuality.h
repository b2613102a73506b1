#pragma once
// How carefully a navigation agent steers around the agents near it. Higher is smoother and
// costs more time per frame; None relies on the crowd pushing overlapping agents apart.

namespace vd {

enum class ObstacleAvoidanceQuality {
    None = 0,
    Low = 1,
    Medium = 2,
    High = 3,
};

}  // namespace vd
