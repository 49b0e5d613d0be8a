// Recast build of one solo tile from the scene's static triangles, following
// Recast's own pipeline: rasterise, filter, erode by the agent radius,
// regions, contours, polygons, detail heights, then Detour's mesh data.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "platform/navigation/navigation_local.h"

namespace afus {

void NavigationSource::add_triangle(Vec3 a, Vec3 b, Vec3 c) {
    if (vertices.empty()) min = max = a;
    int first = static_cast<int>(vertices.size() / 3);
    for (Vec3 v : {a, b, c}) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
        min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
        max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
    }
    // Recast walks on a triangle whose cross(b - a, c - a) points up. Collider
    // faces come wound either way, so each is turned to face up: a downward
    // face only ever lies under solid that rasterises over it.
    Vec3 n = cross(b - a, c - a);
    if (n.y >= 0) triangles.insert(triangles.end(), {first, first + 1, first + 2});
    else triangles.insert(triangles.end(), {first, first + 2, first + 1});
}

NavigationMesh::~NavigationMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

namespace {

// Recast's working sets, freed together however the build ends.
struct RecastScratch {
    rcHeightfield* heightfield = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~RecastScratch() {
        rcFreeHeightField(heightfield);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

constexpr unsigned short kWalkableFlag = 1;

}  // namespace

std::unique_ptr<NavigationMesh> NavigationMesh::build(const NavigationSource& source, const NavigationSettings& s) {
    if (source.triangles.empty()) return nullptr;
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = std::max(s.cell_size, 0.01f);
    cfg.ch = std::max(s.cell_height, 0.01f);
    cfg.walkableSlopeAngle = s.max_slope;
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agent_height / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    // Room above the highest surface for the agent to stand on it. The grid
    // starts half a cell low so that a surface at a round height falls mid-cell
    // (no rounding flip between two cells); the half cell is taken off the
    // results below, so such a surface comes out at its own height.
    const float half_cell = 0.5f * cfg.ch;
    Vec3 lo = source.min - Vec3{0, half_cell, 0}, hi = source.max + Vec3{0, s.agent_height, 0};
    rcVcopy(cfg.bmin, as_floats(lo));
    rcVcopy(cfg.bmax, as_floats(hi));
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Detour keeps vertex coordinates in 16 bits.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 65000 || cfg.height > 65000) return nullptr;

    RecastScratch r;
    const int nverts = static_cast<int>(source.vertices.size() / 3);
    const int ntris = static_cast<int>(source.triangles.size() / 3);
    if (!rcCreateHeightfield(&ctx, *r.heightfield, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, source.vertices.data(), nverts, source.triangles.data(),
                            ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, source.vertices.data(), nverts, source.triangles.data(), areas.data(), ntris,
                              *r.heightfield, cfg.walkableClimb))
        return nullptr;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.heightfield);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.heightfield);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.heightfield);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.heightfield, *r.compact))
        return nullptr;
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *r.compact)) return nullptr;
    if (!rcBuildRegions(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    if (!rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours)) return nullptr;
    if (!rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polygons)) return nullptr;
    if (!rcBuildPolyMeshDetail(&ctx, *r.polygons, *r.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *r.detail))
        return nullptr;
    if (r.polygons->npolys == 0) return nullptr;
    for (int i = 0; i < r.polygons->npolys; ++i) {
        r.polygons->flags[i] = r.polygons->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
        r.polygons->areas[i] = 0;
    }

    dtNavMeshCreateParams p{};
    p.verts = r.polygons->verts;
    p.vertCount = r.polygons->nverts;
    p.polys = r.polygons->polys;
    p.polyAreas = r.polygons->areas;
    p.polyFlags = r.polygons->flags;
    p.polyCount = r.polygons->npolys;
    p.nvp = r.polygons->nvp;
    p.detailMeshes = r.detail->meshes;
    p.detailVerts = r.detail->verts;
    p.detailVertsCount = r.detail->nverts;
    p.detailTris = r.detail->tris;
    p.detailTriCount = r.detail->ntris;
    p.walkableHeight = s.agent_height;
    p.walkableRadius = s.agent_radius;
    p.walkableClimb = s.max_climb;
    // Span tops sit at the top of their cell, up to one cell over the surface.
    for (int i = 0; i < r.detail->nverts; ++i) r.detail->verts[3 * i + 1] -= half_cell;
    r.polygons->bmin[1] -= half_cell;
    r.polygons->bmax[1] -= half_cell;
    rcVcopy(p.bmin, r.polygons->bmin);
    rcVcopy(p.bmax, r.polygons->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return nullptr;

    std::unique_ptr<NavigationMesh> out(new NavigationMesh());
    out->mesh_ = dtAllocNavMesh();
    if (!out->mesh_ || dtStatusFailed(out->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // init took no ownership
        return nullptr;
    }
    out->query_ = dtAllocNavMeshQuery();
    if (!out->query_ || dtStatusFailed(out->query_->init(out->mesh_, 2048))) return nullptr;
    out->filter_.setIncludeFlags(kWalkableFlag);
    out->filter_.setExcludeFlags(0);
    out->polygon_count_ = r.polygons->npolys;
    return out;
}

dtPolyRef NavigationMesh::nearest(Vec3 position, Vec3 extents, Vec3& out) const {
    dtPolyRef ref = 0;
    Vec3 point;
    if (dtStatusFailed(query_->findNearestPoly(as_floats(position), as_floats(extents), &filter_, &ref,
                                               as_floats(point))) ||
        ref == 0)
        return 0;
    out = point;
    return ref;
}

}  // namespace afus
