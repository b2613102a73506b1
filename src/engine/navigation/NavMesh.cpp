/*
 * Loads one Detour tile and answers position, path, ray and movement queries on it. Build turns
 * geometry into bytes, FromData gives Detour a copy and sets up the query, and a mesh is handed
 * out only when both succeeded. The point queries first look for a polygon near their input with
 * Impl::Nearest, because Detour works from polygon references. They share one dtNavMeshQuery with
 * its internal node pool, so calls on one mesh must not overlap between threads.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cfloat>
#include <cstring>

#include <glm/gtx/norm.hpp>

#include "engine/navigation/NavMeshBuilder.h"

namespace vd {
namespace {

// Search nodes of the mesh's own query (paths, ray casts).
constexpr int kQueryNodes = 2048;
// Polygons a single surface move may cross.
constexpr int kMaxMovePolygons = 16;
// How far beside a polygon a point still counts as over it, metres.
constexpr float kOverPolygonTolerance = 1e-3f;

const float* Ptr(const glm::vec3& v) { return &v.x; }
glm::vec3 Vec(const float* f) { return glm::vec3(f[0], f[1], f[2]); }

}  // namespace

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;

    // The query refers to the mesh, so it goes first. Both calls accept null, which a
    // half-finished FromData leaves behind.
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    // The nearest polygon within the box, and the nearest point on it.
    dtPolyRef Nearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest,
                      bool* overPoly = nullptr) const {
        dtPolyRef ref = 0;
        float pt[3] = {point.x, point.y, point.z};
        bool over = false;
        // A successful call can still find no polygon: ref is then 0 and nearest is merely the
        // input point, so callers must test the reference. On failure nearest is not written.
        if (dtStatusFailed(query->findNearestPoly(Ptr(point), Ptr(halfExtents), &filter, &ref, pt, &over))) return 0;
        nearest = Vec(pt);
        if (overPoly) *overPoly = over;
        return ref;
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

NavMeshBuildResult NavMesh::Build(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
    NavMeshBuildResult result;
    std::vector<std::uint8_t> data = NavMeshBuilder::Build(source, settings, result.error);
    if (data.empty()) return result;
    result.mesh = FromData(std::move(data), settings);
    if (!result.mesh) result.error = "the navigation data could not be loaded";
    return result;
}

std::shared_ptr<NavMesh> NavMesh::FromData(std::vector<std::uint8_t> data, const NavMeshBuildSettings& settings) {
    if (data.empty()) return nullptr;
    std::shared_ptr<NavMesh> mesh(new NavMesh());
    // Detour keeps its own copy: it writes polygon links into the data it is given.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!copy) return nullptr;
    std::memcpy(copy, data.data(), data.size());
    Impl& impl = *mesh->impl_;
    impl.mesh = dtAllocNavMesh();
    // On failure Detour has not taken the copy.
    if (!impl.mesh || dtStatusFailed(impl.mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);
        return nullptr;
    }
    impl.query = dtAllocNavMeshQuery();
    // The mesh has owned the copy since its init (DT_TILE_FREE_DATA), so a failure here needs no
    // dtFree; the Impl destructor releases it.
    if (!impl.query || dtStatusFailed(impl.query->init(impl.mesh, kQueryNodes))) return nullptr;
    mesh->settings_ = settings;
    mesh->data_ = std::move(data);
    // Read through a const pointer because Detour's non-const getTile overload is private. A mesh
    // initialised from a single block of data has just tile 0.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl.mesh)->getTile(0);
    if (tile && tile->header) mesh->bounds_ = Bounds::FromMinMax(Vec(tile->header->bmin), Vec(tile->header->bmax));
    return mesh;
}

dtNavMesh* NavMesh::detourMesh() const { return impl_->mesh; }

int NavMesh::polygonCount() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh)->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

std::optional<NavMeshHit> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance) const {
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    glm::vec3 nearest;
    if (!impl_->Nearest(point, glm::vec3(maxDistance), nearest)) return std::nullopt;
    const float distance = glm::distance(point, nearest);
    // The search box reaches further at its corners than maxDistance: with 1, a point 0.8 off in
    // both x and z is found but lies 1.13 away and is refused.
    if (distance > maxDistance) return std::nullopt;
    NavMeshHit hit;
    hit.hit = true;
    hit.position = nearest;
    hit.distance = distance;
    return hit;
}

std::optional<glm::vec3> NavMesh::NearestPoint(const glm::vec3& point) const {
    glm::vec3 nearest;
    if (!impl_->Nearest(point, glm::vec3(kSnapHorizontal, kSnapVertical, kSnapHorizontal), nearest)) return std::nullopt;
    return nearest;
}

bool NavMesh::IsOnMesh(const glm::vec3& point, float maxVertical) const {
    glm::vec3 nearest;
    bool over = false;
    if (!impl_->Nearest(point, glm::vec3(kOverPolygonTolerance, maxVertical, kOverPolygonTolerance), nearest, &over)) {
        return false;
    }
    // A point just beside an edge is not over the polygon, so a horizontal gap up to the tolerance
    // is accepted too. The height is tested again because the box is matched against polygon
    // bounds, not surfaces.
    const glm::vec2 d(nearest.x - point.x, nearest.z - point.z);
    return (over || glm::length2(d) <= kOverPolygonTolerance * kOverPolygonTolerance) &&
           std::abs(nearest.y - point.y) <= maxVertical;
}

std::optional<float> NavMesh::HeightAt(const glm::vec3& point) const {
    glm::vec3 nearest;
    bool over = false;
    // Spans the mesh's full height from wherever the point is: bounds from 0 to 4 and a point at
    // 10 give 4 + 8 = 12, so the box covers -2 to 22.
    const float reach = bounds_.size().y + std::abs(point.y - bounds_.center.y);
    if (!impl_->Nearest(point, glm::vec3(kOverPolygonTolerance, reach, kOverPolygonTolerance), nearest, &over) || !over) {
        return std::nullopt;
    }
    return nearest.y;
}

NavMeshPath NavMesh::CalculatePath(const glm::vec3& start, const glm::vec3& end) const {
    NavMeshPath path;
    const glm::vec3 snap(kSnapHorizontal, kSnapVertical, kSnapHorizontal);
    glm::vec3 from;
    glm::vec3 to;
    const dtPolyRef startRef = impl_->Nearest(start, snap, from);
    const dtPolyRef endRef = impl_->Nearest(end, snap, to);
    if (!startRef || !endRef) return path;

    dtPolyRef polys[kMaxPathPolygons];
    int count = 0;
    const dtStatus status = impl_->query->findPath(startRef, endRef, Ptr(from), Ptr(to), &impl_->filter, polys, &count,
                                                   kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return path;
    // When the goal cannot be reached, findPath still succeeds with a corridor towards it and sets
    // DT_PARTIAL_RESULT. The polygon test also catches a corridor cut off at kMaxPathPolygons.
    const bool reached = polys[count - 1] == endRef && !(status & DT_PARTIAL_RESULT);
    if (!reached) {
        // Head for the point of the last polygon nearest the wanted end.
        float closest[3];
        if (dtStatusSucceed(impl_->query->closestPointOnPoly(polys[count - 1], Ptr(to), closest, nullptr))) to = Vec(closest);
    }
    float corners[kMaxPathCorners * 3];
    int cornerCount = 0;
    // Pulls the polygon corridor tight into the corners to walk through, returned as a flat x, y,
    // z array.
    if (dtStatusFailed(impl_->query->findStraightPath(Ptr(from), Ptr(to), polys, count, corners, nullptr, nullptr,
                                                      &cornerCount, kMaxPathCorners))) {
        return path;
    }
    path.corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(Vec(&corners[i * 3]));
    path.status = reached ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    return path;
}

NavMeshHit NavMesh::Raycast(const glm::vec3& start, const glm::vec3& end) const {
    NavMeshHit hit;
    // Set up as blocked at the start, so the early returns below report a ray that gets nowhere,
    // not free passage.
    hit.hit = true;
    hit.position = start;
    glm::vec3 from;
    const dtPolyRef startRef = impl_->Nearest(start, glm::vec3(kSnapHorizontal, kSnapVertical, kSnapHorizontal), from);
    if (!startRef) return hit;
    float t = 0.0f;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    dtPolyRef visited[kMaxPathPolygons];
    int visitedCount = 0;
    if (dtStatusFailed(impl_->query->raycast(startRef, Ptr(from), Ptr(end), &impl_->filter, &t, normal, visited,
                                             &visitedCount, kMaxPathPolygons))) {
        return hit;
    }
    // Detour sets t to FLT_MAX when the ray reaches the end unhindered; otherwise t is the
    // fraction covered, so 0.25 on the way from x = 0 to x = 8 stops at x = 2.
    hit.hit = t != FLT_MAX;
    hit.position = hit.hit ? from + (end - from) * t : end;
    hit.normal = hit.hit ? Vec(normal) : glm::vec3(0.0f);
    // The ray is cast in the horizontal plane, so the y so far is only that of the straight line.
    // The last polygon crossed gives the surface height; if it cannot, the line's value stays.
    if (visitedCount > 0) {
        float h = 0.0f;
        if (dtStatusSucceed(impl_->query->getPolyHeight(visited[visitedCount - 1], Ptr(hit.position), &h))) {
            hit.position.y = h;
        }
    }
    hit.distance = glm::distance(from, hit.position);
    return hit;
}

std::optional<glm::vec3> NavMesh::MoveAlongSurface(const glm::vec3& start, const glm::vec3& end) const {
    glm::vec3 from;
    const dtPolyRef startRef = impl_->Nearest(start, glm::vec3(kSnapHorizontal, kSnapVertical, kSnapHorizontal), from);
    if (!startRef) return std::nullopt;
    float result[3];
    dtPolyRef visited[kMaxMovePolygons];
    int visitedCount = 0;
    if (dtStatusFailed(impl_->query->moveAlongSurface(startRef, Ptr(from), Ptr(end), &impl_->filter, result, visited,
                                                      &visitedCount, kMaxMovePolygons)) ||
        visitedCount == 0) {
        return std::nullopt;
    }
    // moveAlongSurface does not fit the result's height to the surface, so it is looked up on the
    // last polygon visited; if that fails, the unadjusted height stays.
    float h = result[1];
    if (dtStatusSucceed(impl_->query->getPolyHeight(visited[visitedCount - 1], result, &h))) result[1] = h;
    return Vec(result);
}

std::vector<glm::vec3> NavMesh::Triangles() const {
    std::vector<glm::vec3> out;
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh)->getTile(0);
    if (!tile || !tile->header) return out;
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        const dtPolyDetail& detail = tile->detailMeshes[i];
        for (int j = 0; j < detail.triCount; ++j) {
            // Four bytes per triangle: three vertex indices, then edge flags, which are not needed
            // here.
            const unsigned char* t = &tile->detailTris[(detail.triBase + static_cast<unsigned>(j)) * 4];
            for (int k = 0; k < 3; ++k) {
                // Indices below vertCount name the polygon's own corners, higher ones its extra
                // detail vertices: with 4 corners, 5 means detail vertex vertBase + 1.
                const float* v = t[k] < poly.vertCount
                                     ? &tile->verts[poly.verts[t[k]] * 3]
                                     : &tile->detailVerts[(detail.vertBase + t[k] - poly.vertCount) * 3];
                out.push_back(Vec(v));
            }
        }
    }
    return out;
}

}  // namespace vd
