/*
 * Runs Recast's stages in a fixed order to turn floor and wall boxes into one serialised Detour
 * tile. Check comes first, so the divisions by cell size and the later stages have positive sizes
 * to work with. Only floors become triangles; walls later mark areas of the voxelised floor as
 * unwalkable. Each stage reads what earlier ones produced, held in owning pointers that free it on
 * an early return, and a failure sets `error` and returns empty data.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <array>
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "core/Format.h"

namespace vd {
namespace {

// Voxel grids wider than this along either side are refused (memory grows with the square).
constexpr int kMaxGridSide = 2048;
// Polygons have at most this many corners (Detour's own limit is 6).
constexpr int kVertsPerPoly = 6;
// The polygon flag every walkable polygon carries; the default query filter accepts it.
constexpr unsigned short kWalkableFlag = 1;
// A box side is "positive" above this, metres.
constexpr float kMinBoxSide = 1e-4f;
// Steepest slope Recast accepts, degrees.
constexpr float kMaxSlopeLimit = 90.0f;

// Recast objects must go back through Recast's own free functions, not delete; these deleters let
// unique_ptr do that on each return path.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

glm::quat YawRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

// The eight corners of a box, index bits: 1 = +x, 2 = +y, 4 = +z.
std::array<glm::vec3, 8> Corners(const NavMeshBox& box) {
    const glm::quat r = YawRotation(box.yaw);
    const glm::vec3 h = box.size * 0.5f;
    std::array<glm::vec3, 8> c{};
    for (int i = 0; i < 8; ++i) {
        // Each bit of the index picks the sign on one axis: corner 5 (binary 101) is +x, -y, +z.
        // The footprint and face tables below depend on this numbering.
        const glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        c[static_cast<size_t>(i)] = box.center + r * local;
    }
    return c;
}

// Appends the twelve triangles of a box, wound so their normals point out of it.
void AppendBox(const NavMeshBox& box, std::vector<float>& verts, std::vector<int>& tris) {
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const auto corners = Corners(box);
    // Taken before the corners are pushed, so indices point at this box's own vertices: for a
    // second box, 24 floats / 3 gives 8.
    const int base = static_cast<int>(verts.size() / 3);
    for (const glm::vec3& c : corners) {
        verts.push_back(c.x);
        verts.push_back(c.y);
        verts.push_back(c.z);
    }
    // The table lists corners in order round each face, but not all with the same winding, so each
    // triangle is tested against the outward direction and its last two corners swapped if needed.
    // For the top face of an unturned box, 2, 3, 7 gives a normal along -y while outward is +y, so
    // it is stored as 2, 7, 3. A top facing down would not count as walkable.
    for (const auto& f : kFaces) {
        glm::vec3 faceCentre(0.0f);
        for (int k : f) faceCentre += corners[static_cast<size_t>(k)] * 0.25f;
        const glm::vec3 outward = faceCentre - box.center;
        for (const std::array<int, 3> t : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
            const glm::vec3 a = corners[static_cast<size_t>(t[0])];
            const glm::vec3 b = corners[static_cast<size_t>(t[1])];
            const glm::vec3 c = corners[static_cast<size_t>(t[2])];
            const bool outwards = glm::dot(glm::cross(b - a, c - a), outward) > 0.0f;
            tris.push_back(base + t[0]);
            tris.push_back(base + (outwards ? t[1] : t[2]));
            tris.push_back(base + (outwards ? t[2] : t[1]));
        }
    }
}

// The comparison is negated so that a NaN side fails it too.
std::string CheckBox(const NavMeshBox& box, const char* kind, size_t index) {
    if (!(box.size.x > kMinBoxSide && box.size.y > kMinBoxSide && box.size.z > kMinBoxSide)) {
        return Format("{0} box {1} has a size that is not positive ({2} x {3} x {4} m)", kind, index, box.size.x,
                      box.size.y, box.size.z);
    }
    // One NaN or infinite term makes the whole sum non-finite, so a single test covers all four
    // values.
    if (!std::isfinite(box.center.x + box.center.y + box.center.z + box.yaw)) {
        return Format("{0} box {1} has a centre or yaw that is not a number", kind, index);
    }
    return {};
}

}  // namespace

// Reports the first problem found: floors, then walls, then settings, with box indices counted
// from 0. An empty wall list is fine. The negated comparisons also turn away NaN settings.
std::string NavMeshBuilder::Check(const NavMeshSource& source, const NavMeshBuildSettings& s) {
    if (source.floors.empty()) return "there are no floor boxes to walk on";
    for (size_t i = 0; i < source.floors.size(); ++i) {
        if (auto e = CheckBox(source.floors[i], "floor", i); !e.empty()) return e;
    }
    for (size_t i = 0; i < source.walls.size(); ++i) {
        if (auto e = CheckBox(source.walls[i], "wall", i); !e.empty()) return e;
    }
    if (!(s.agentRadius > 0.0f) || !(s.agentHeight > 0.0f) || !(s.agentClimb >= 0.0f)) {
        return "agent radius and height must be positive and climb not negative";
    }
    if (!(s.maxSlope >= 0.0f && s.maxSlope <= kMaxSlopeLimit)) return "the maximum slope must lie between 0 and 90 degrees";
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return "cell size and cell height must be positive";
    return {};
}

std::vector<std::uint8_t> NavMeshBuilder::Build(const NavMeshSource& source, const NavMeshBuildSettings& s,
                                                std::string& error) {
    error = Check(source, s);
    if (!error.empty()) return {};

    // Floor triangles and the box they fill.
    std::vector<float> verts;
    std::vector<int> tris;
    // Matches what AppendBox adds per box: 8 corners of 3 floats and 12 triangles of 3 indices.
    verts.reserve(source.floors.size() * 8 * 3);
    tris.reserve(source.floors.size() * 12 * 3);
    for (const NavMeshBox& f : source.floors) AppendBox(f, verts, tris);
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Whole voxels are rounded towards caution: height and radius up, climb down. The defaults
    // give 20, 4 and 2; a radius of 0.6 m would be 2.4 cells and become 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Recast wants region limits as areas in cells, so the side in cells is squared: by default 2
    // m / 0.25 m = 8 gives 64, and 6 m gives 24 and 576.
    cfg.minRegionArea = static_cast<int>(std::lround(std::pow(s.minRegionSize / s.cellSize, 2.0f)));
    cfg.mergeRegionArea = static_cast<int>(std::lround(std::pow(s.mergeRegionSize / s.cellSize, 2.0f)));
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = s.detailSampleDistance;
    // Converts voxels to metres, by default 0.1 m; the sample distance above is in metres already.
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    // Only floors set the bounds, so walls reaching past them add no cells.
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // Room above the highest floor for the agent to stand.
    cfg.bmax[1] += s.agentHeight;
    // Here width counts cells along x and height counts cells along z, not upwards. The limit is
    // tested before anything of that size is allocated; at 0.25 m cells, 2048 a side is 512 m.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide) {
        error = Format("the floors span {0} x {1} cells of {2} m, more than {3} a side; raise the cell size", cfg.width,
                       cfg.height, cfg.cs, kMaxGridSide);
        return {};
    }

    // False switches off Recast's logging and timers; failures are noticed through return values
    // alone.
    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the voxel grid";
        return {};
    }
    // Marking only sets the triangles that are gentle enough, so all must start as unwalkable. At
    // the default 45 degrees just the box tops pass; sides and bottoms are still rasterised, as
    // solid matter that takes up head room.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb)) {
        error = "the floors could not be voxelised";
        return {};
    }
    // The order matters: the first filter makes low steps walkable again and would undo the ledge
    // filter if it ran after it. The ledge filter then drops spans beside a fall greater than the
    // climb, and the last one drops spans without enough head room.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "out of memory for the walkable surface";
        return {};
    }
    // The compact field holds what the later stages need, so the voxel grid's memory is released
    // early.
    solid.reset();

    // Walls cut the floor they stand on (and any floor within head height below them); the
    // erosion that follows keeps the agent's radius clear of them and of the floor edges.
    for (const NavMeshBox& w : source.walls) {
        const auto c = Corners(w);
        // Corners 0, 1, 5, 4 go round the bottom face in order, as a polygon outline must; 0, 1,
        // 4, 5 would cross itself. Yaw is the only rotation, so this outline covers the whole box
        // seen from above.
        const float footprint[] = {c[0].x, c[0].y, c[0].z, c[1].x, c[1].y, c[1].z,
                                   c[5].x, c[5].y, c[5].z, c[4].x, c[4].y, c[4].z};
        const float bottom = w.center.y - 0.5f * w.size.y;
        const float top = w.center.y + 0.5f * w.size.y;
        // For a wall from y = 2 to y = 4 and a 2 m agent, floor surfaces from 0 to 4 are cut; a
        // floor above the wall's top stays walkable.
        rcMarkConvexPolyArea(&ctx, footprint, 4, bottom - s.agentHeight, top, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        error = "out of memory while keeping clear of walls";
        return {};
    }
    // Region building reads the distance field, so the left call must succeed first. The border
    // size is 0 because the single tile has no neighbours to join.
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable surface could not be split into regions";
        return {};
    }

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "the walkable outlines could not be traced";
        return {};
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "the walkable outlines could not be turned into polygons (too many corners; raise the cell size)";
        return {};
    }
    // Recast does not treat an empty polygon mesh as a failure; without this test
    // dtCreateNavMeshData would fail below with a misleading message.
    if (pmesh->npolys == 0) {
        error = "no walkable floor is left: the floors are narrower than the agent or covered by walls";
        return {};
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "the surface heights could not be sampled";
        return {};
    }
    // Recast leaves the flags at 0, and a polygon with no flags is rejected by Detour's query
    // filter.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] != RC_NULL_AREA) pmesh->flags[i] = kWalkableFlag;
    }

    // The parameters only point into pmesh and dmesh, so both must stay alive until the data is
    // made. Agent sizes are passed in metres here, unlike the voxel counts in cfg.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "the navigation data could not be made (too many vertices; raise the cell size)";
        return {};
    }
    // Detour allocated the buffer, so it is copied out first and then released with dtFree.
    std::vector<std::uint8_t> out(data, data + size);
    dtFree(data);
    return out;
}

}  // namespace vd
