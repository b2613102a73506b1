#pragma once
// How a navigation mesh is built: the agent it is built for and the voxel resolution.
// The defaults fit the arena fighters (0.5 m radius, 2 m tall).

namespace vd {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // metres, > 0: clearance kept from walls and floor edges
    float agentHeight = 2.0f;    // metres, > 0: head room needed to stand
    float agentClimb = 0.4f;     // metres, >= 0: highest step walked up or down
    float maxSlope = 45.0f;      // degrees, 0..90: steepest floor walked on
    float cellSize = 0.25f;      // metres, > 0: voxel width; smaller is finer and slower to build
    float cellHeight = 0.1f;     // metres, > 0: voxel height
    float minRegionSize = 2.0f;  // metres: floor islands narrower than this (per side) are dropped
    float mergeRegionSize = 6.0f;      // metres: regions smaller than this merge into neighbours
    float maxEdgeLength = 12.0f;       // metres: longest polygon edge along the outline
    float maxSimplificationError = 1.3f;  // voxels: how far an outline may stray from the voxels
    float detailSampleDistance = 6.0f;    // metres: spacing of height samples on the polygons
    float detailSampleMaxError = 1.0f;    // voxels: height error allowed on the detail mesh
};

}  // namespace vd
