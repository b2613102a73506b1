#pragma once
// A walkable navigation mesh built from arena boxes (NavMeshSource), with the queries the game
// and the arena checks need. Build it once per arena (NavMesh::Build), hand it to
// Navigation::SetActiveMesh for the agents, and query it directly for checks.
//
//   auto built = NavMesh::Build(source, settings);
//   if (!built.mesh) Log::Error("nav", built.error);
//   NavMeshPath path = built.mesh->CalculatePath(spawn, rune);
//   bool reachable = path.complete();
//
// Points are matched to the mesh within a search box: SamplePosition takes the distance; the
// other queries look kSnapHorizontal metres sideways and kSnapVertical up or down.
// Queries are not thread safe (the game runs them on its one thread).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/navigation/NavMeshBuildResult.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/Bounds.h"

class dtNavMesh;

namespace vd {

class NavMesh {
public:
    static constexpr float kSnapHorizontal = 0.5f;  // metres: how far beside the mesh a point still maps onto it
    static constexpr float kSnapVertical = 1.0f;    // metres: how far above or below the mesh a point still maps
    static constexpr int kMaxPathPolygons = 512;    // longest polygon corridor a path may take
    static constexpr int kMaxPathCorners = 256;     // most corners a calculated path reports

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh of `source` (see NavMeshBuilder for the steps).
    static NavMeshBuildResult Build(const NavMeshSource& source, const NavMeshBuildSettings& settings = {});
    // A mesh from the data NavMeshBuilder produced (for caches); null when the data is bad.
    static std::shared_ptr<NavMesh> FromData(std::vector<std::uint8_t> data, const NavMeshBuildSettings& settings);

    // The nearest point of the mesh within `maxDistance` metres of `point`, or none.
    std::optional<NavMeshHit> SamplePosition(const glm::vec3& point, float maxDistance) const;
    // The mesh point matched to `point` within the snap box (kSnapHorizontal, kSnapVertical).
    std::optional<glm::vec3> NearestPoint(const glm::vec3& point) const;
    // The point stands on the mesh: over a polygon and within `maxVertical` metres of it.
    bool IsOnMesh(const glm::vec3& point, float maxVertical = kSnapVertical) const;
    // The shortest path from `start` to `end` (both matched to the mesh).
    NavMeshPath CalculatePath(const glm::vec3& start, const glm::vec3& end) const;
    // Walks a straight line over the mesh from `start` towards `end`; hit is true when an edge
    // of the mesh (a wall or a floor edge) stops it before `end`. Invalid start: hit is true at
    // `start` with distance 0.
    NavMeshHit Raycast(const glm::vec3& start, const glm::vec3& end) const;
    // Moves from `start` towards `end` over the mesh, sliding along the edges it meets; the
    // result stands on the mesh surface. None when `start` is not on the mesh.
    std::optional<glm::vec3> MoveAlongSurface(const glm::vec3& start, const glm::vec3& end) const;

    // The height of the mesh surface under `point`, or none when no polygon lies beneath it.
    std::optional<float> HeightAt(const glm::vec3& point) const;
    // The triangles of the mesh surface, three corners each (for debug drawing).
    std::vector<glm::vec3> Triangles() const;
    // The box that holds the whole mesh.
    Bounds bounds() const { return bounds_; }
    int polygonCount() const;
    const NavMeshBuildSettings& settings() const { return settings_; }
    // The serialised mesh (what FromData takes back).
    const std::vector<std::uint8_t>& data() const { return data_; }

private:
    friend class NavigationWorld;
    NavMesh();
    dtNavMesh* detourMesh() const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    NavMeshBuildSettings settings_;
    std::vector<std::uint8_t> data_;
    Bounds bounds_;
};

}  // namespace vd
