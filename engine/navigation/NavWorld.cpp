/*
 * Turns ground triangles into one Detour tile and keeps the mesh, query and crowd that work on it.
 * Bake runs its stages in order, each filling what the next one reads, and hands the finished
 * bytes to Load, which also takes a tile baked earlier, so both ways end in the same setup. Bake
 * and Load begin with Clear, so agent indices are void after them and a failure leaves no mesh.
 * Without a mesh, queries return false, zero or -1 and the agent calls do nothing.
 */
#include "engine/navigation/NavWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/math/TextFormat.h"
#include "engine/navigation/DetourConvert.h"

// The bake is Recast's usual single-tile pipeline: rasterise the walkable triangles, filter
// what an agent cannot stand on or under, erode by its radius, split into regions (watershed),
// trace contours and build convex polygons with a detail mesh; Detour then answers nearest-point
// queries and runs the crowd. Its avoidance samples velocities in 7 directions on 3 rings, refined
// twice round the best (Detour's "high" preset refines three times: in a crowd of 300 chasing one
// target that costs a quarter more for no visible gain; the sampling is most of a crowd step).
namespace engine::navigation {

namespace {

constexpr unsigned short kWalkable = 1;  // the one poly flag: every baked polygon can be walked

template <class T, void (*Free)(T*)>
struct Freed {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freed<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Freed<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freed<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freed<rcPolyMesh, rcFreePolyMesh>>;
using DetailMesh = std::unique_ptr<rcPolyMeshDetail, Freed<rcPolyMeshDetail, rcFreePolyMeshDetail>>;
using NavMesh = std::unique_ptr<dtNavMesh, Freed<dtNavMesh, dtFreeNavMesh>>;
using Query = std::unique_ptr<dtNavMeshQuery, Freed<dtNavMeshQuery, dtFreeNavMeshQuery>>;
using Crowd = std::unique_ptr<dtCrowd, Freed<dtCrowd, dtFreeCrowd>>;

// Fills in all that Detour asks of an agent. The floors keep a zero or negative radius or height
// from the crowd, and a negative speed or acceleration becomes 0.
dtCrowdAgentParams CrowdParams(const AgentParams& p) {
    dtCrowdAgentParams c{};
    c.radius = std::max(p.radius, 0.01f);
    c.height = std::max(p.height, 0.01f);
    c.maxAcceleration = std::max(p.acceleration, 0.0f);
    c.maxSpeed = std::max(p.speed, 0.0f);
    // Neighbours and walls within this are avoided (3 m for the usual agent): a crowd pressing
    // round one target has its six nearest neighbours well inside it.
    c.collisionQueryRange = c.radius * 6.0f;
    c.pathOptimizationRange = c.radius * 30.0f;
    c.separationWeight = 2.0f;
    c.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                    DT_CROWD_SEPARATION;
    c.obstacleAvoidanceType = 3;  // the sampling set up in Bake
    c.queryFilterType = 0;
    return c;
}

} // namespace

struct NavWorld::Impl {
    // Members are destroyed last to first, so the crowd and the query go before the mesh they
    // point into; Clear keeps the same order.
    NavMesh mesh;
    Query query;
    Crowd crowd;
    int polygons = 0;
    float maxAgentRadius = 2.0f;
    std::vector<unsigned char> tile;

    const dtQueryFilter& filter() const { return *crowd->getFilter(0); }
    // Also gives the polygon, which SetTarget must hand to the crowd. On false `nearest` is left
    // as it was.
    bool NearestRef(const Vector3& point, const Vector3& halfExtents, dtPolyRef& ref, Vector3& nearest) const {
        if (!query) return false;
        float at[3];
        ref = 0;
        const dtQueryFilter all;
        // Detour reports success even when the box holds no polygon and leaves ref at 0, so both
        // are tested.
        if (dtStatusFailed(query->findNearestPoly(Triple(point), Triple(halfExtents), &all, &ref, at)) || !ref) return false;
        nearest = FromDetour(at);
        return true;
    }
    const dtCrowdAgent* Agent(int idx) const { return crowd && idx >= 0 ? crowd->getAgent(idx) : nullptr; }
};

NavWorld::NavWorld() : impl_(std::make_unique<Impl>()) {}
NavWorld::~NavWorld() = default;

void NavWorld::Clear() {
    impl_->crowd.reset();
    impl_->query.reset();
    impl_->mesh.reset();
    impl_->polygons = 0;
    impl_->tile.clear();
}

bool NavWorld::hasMesh() const { return impl_->mesh != nullptr; }
int NavWorld::polygonCount() const { return impl_->polygons; }

namespace {

rcConfig ConfigFor(const BakeInput& in) {
    const BakeSettings& s = in.settings;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas in cells. At 0.2 m a cell is 0.04 m², so islands under 64 cells (2.56 m²) are dropped
    // and regions under 400 cells (16 m²) are joined to a neighbour where that is possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(in.vertices.data(), static_cast<int>(in.vertices.size() / 3), cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// The solid spans of the walkable triangles, less what an agent cannot stand on or under.
bool Rasterise(rcContext& ctx, const rcConfig& cfg, const BakeInput& in, rcHeightfield& solid, std::string& problem) {
    const int nv = static_cast<int>(in.vertices.size() / 3);
    const int nt = static_cast<int>(in.triangles.size() / 3);
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
    if (!rcCreateHeightfield(&ctx, solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        problem = "Recast could not make its height field";
        return false;
    }
    // Marks only the triangles flat enough to walk. The steep ones keep the null area and are
    // rasterised all the same, so that walls and steep slopes still block the way and take
    // headroom.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.vertices.data(), nv, in.triangles.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, in.vertices.data(), nv, in.triangles.data(), areas.data(), nt, solid, cfg.walkableClimb)) {
        problem = "Recast could not rasterise the ground";
        return false;
    }
    // Runs first, because it makes low steps walkable again and would undo the ledge filter if it
    // came after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, solid);
    return true;
}

// Open ground eroded by the agent's radius, split into regions (watershed).
bool Regions(rcContext& ctx, const rcConfig& cfg, rcHeightfield& solid, rcCompactHeightfield& chf, std::string& problem) {
    // Each step works on what the last left in chf: the ground is eroded before distances to its
    // edges are measured, and the watershed grows regions from those distances. The 0 is the
    // border width, as a lone tile has no neighbours.
    if (rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid, chf) &&
        rcErodeWalkableArea(&ctx, cfg.walkableRadius, chf) && rcBuildDistanceField(&ctx, chf) &&
        rcBuildRegions(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return true;
    problem = "Recast could not split the ground into regions";
    return false;
}

// The regions' contours as convex polygons, with a detail mesh for their heights.
bool Polygons(rcContext& ctx, const rcConfig& cfg, rcCompactHeightfield& chf, rcPolyMesh& pmesh, rcPolyMeshDetail& dmesh,
              std::string& problem) {
    Contours cset(rcAllocContourSet());
    if (rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
        rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, pmesh) &&
        rcBuildPolyMeshDetail(&ctx, pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, dmesh)) {
        // Recast leaves the flags to its caller, and Detour's default filter passes over a polygon
        // with none.
        for (int i = 0; i < pmesh.npolys; ++i) pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkable : 0;
        return true;
    }
    problem = "Recast could not build polygons";
    return false;
}

// Detour's one tile of the polygons, as bytes.
bool TileData(const rcConfig& cfg, const BakeSettings& s, const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh,
              std::vector<unsigned char>& tile, std::string& problem) {
    // Zeroed, so what is not set below means no off-mesh links. The pointers are borrowed from
    // pmesh and dmesh until dtCreateNavMeshData returns.
    dtNavMeshCreateParams p{};
    p.verts = pmesh.verts;
    p.vertCount = pmesh.nverts;
    p.polys = pmesh.polys;
    p.polyAreas = pmesh.areas;
    p.polyFlags = pmesh.flags;
    p.polyCount = pmesh.npolys;
    p.nvp = pmesh.nvp;
    p.detailMeshes = dmesh.meshes;
    p.detailVerts = dmesh.verts;
    p.detailVertsCount = dmesh.nverts;
    p.detailTris = dmesh.tris;
    p.detailTriCount = dmesh.ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    rcVcopy(p.bmin, pmesh.bmin);
    rcVcopy(p.bmax, pmesh.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        problem = "Detour could not make its mesh (too many vertices for one tile: make cellSize larger)";
        return false;
    }
    tile.assign(data, data + size);
    dtFree(data);
    return true;
}

// Whether `data` holds a whole tile as its header counts it, so that Detour, which trusts the
// counts, reads nothing past the end.
bool WholeTile(const std::vector<unsigned char>& data) {
    if (data.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const auto counts = {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                         h.bvNodeCount, h.offMeshConCount};
    // A negative count would become an enormous size once unsigned, and the cap of 2^24
    // (16,777,216) bounds the products below.
    if (std::any_of(counts.begin(), counts.end(), [](int n) { return n < 0 || n > (1 << 24); })) return false;
    // Detour pads each section of a tile to 4 bytes: 13 becomes 16, and 16 stays.
    auto align4 = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
    const auto n = [](int count) { return static_cast<std::size_t>(count); };
    const std::size_t size = align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * n(h.vertCount)) +
                             align4(sizeof(dtPoly) * n(h.polyCount)) + align4(sizeof(dtLink) * n(h.maxLinkCount)) +
                             align4(sizeof(dtPolyDetail) * n(h.detailMeshCount)) + align4(sizeof(float) * 3 * n(h.detailVertCount)) +
                             align4(4 * n(h.detailTriCount)) + align4(sizeof(dtBVNode) * n(h.bvNodeCount)) +
                             align4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
    // Equality, not at least, so trailing bytes are refused too.
    return size == data.size();
}

} // namespace

const std::vector<unsigned char>& NavWorld::meshData() const { return impl_->tile; }

bool NavWorld::Bake(const BakeInput& in, std::string& problem) {
    Clear();
    // No triangle is success with no mesh; returning here also keeps the bounds from reading an
    // empty vertex list.
    if (in.vertices.size() < 3 || in.triangles.size() < 3) return true;
    const rcConfig cfg = ConfigFor(in);
    // Multiplied as 64 bits, since 50,000 x 50,000 would overflow an int, and tested before Recast
    // allocates anything. At 0.2 m, 400 x 400 m of ground is 4,000,000 cells and passes; 500 x 500
    // m is 6,250,000 and is refused.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
        problem = "the ground spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " cells of " +
                  ToText(cfg.cs) + " m, more than the " + std::to_string(kMaxCells) +
                  " a bake may take; make cellSize larger or the ground smaller";
        return false;
    }
    rcContext ctx(false);
    Heightfield solid(rcAllocHeightfield());
    Compact chf(rcAllocCompactHeightfield());
    PolyMesh pmesh(rcAllocPolyMesh());
    DetailMesh dmesh(rcAllocPolyMeshDetail());
    if (!Rasterise(ctx, cfg, in, *solid, problem) || !Regions(ctx, cfg, *solid, *chf, problem) ||
        !Polygons(ctx, cfg, *chf, *pmesh, *dmesh, problem))
        return false;
    // Must come before TileData, as Detour refuses a tile without polygons and this would read as
    // a failure.
    if (pmesh->npolys == 0) return true;  // nothing an agent can stand on
    // A local, not impl_->tile: Load begins with Clear, which would empty the very bytes it was
    // given.
    std::vector<unsigned char> tile;
    return TileData(cfg, in.settings, *pmesh, *dmesh, tile, problem) && Load(tile, in.settings, problem);
}

// Everything is built in locals and moved into impl_ only when all of it has succeeded, so no call
// sees a mesh without its crowd. `data` must not be this world's own meshData(), which Clear
// empties first.
bool NavWorld::Load(const std::vector<unsigned char>& data, const BakeSettings& s, std::string& problem) {
    Clear();
    if (!WholeTile(data) || data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        problem = "Detour could not take its mesh (made by another version, or cut short)";
        return false;
    }
    // Detour keeps (and frees) its own copy; ours is what a shipped file is written from.
    auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
    std::copy(data.begin(), data.end(), copy);
    NavMesh mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the copy once init succeeds; when it fails the copy is
    // still ours to free.
    if (dtStatusFailed(mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);
        problem = "Detour could not take its mesh (made by another version, or damaged)";
        return false;
    }
    Query query(dtAllocNavMeshQuery());
    Crowd crowd(dtAllocCrowd());
    impl_->maxAgentRadius = std::max(2.0f, s.agentRadius * 4.0f);
    if (dtStatusFailed(query->init(mesh.get(), 2048)) || !crowd->init(kMaxAgents, impl_->maxAgentRadius, mesh.get())) {
        problem = "Detour could not set up its queries and crowd";
        return false;
    }
    // Starts from Detour's defaults and goes into slot 3, the one CrowdParams names; the two
    // numbers must agree.
    dtObstacleAvoidanceParams quality = *crowd->getObstacleAvoidanceParams(0);
    quality.velBias = 0.5f;
    quality.adaptiveDivs = 7;
    quality.adaptiveRings = 3;
    quality.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(3, &quality);
    const dtNavMesh& m = *mesh;
    impl_->polygons = m.getTile(0) && m.getTile(0)->header ? m.getTile(0)->header->polyCount : 0;
    impl_->mesh = std::move(mesh);
    impl_->query = std::move(query);
    impl_->crowd = std::move(crowd);
    impl_->tile = data;
    return true;
}

bool NavWorld::Nearest(const Vector3& point, const Vector3& halfExtents, Vector3& nearest) const {
    dtPolyRef ref = 0;
    return impl_->NearestRef(point, halfExtents, ref, nearest);
}

int NavWorld::AddAgent(const Vector3& position, const Vector3& halfExtents, const AgentParams& params) {
    dtPolyRef ref = 0;
    Vector3 at;
    // The point is first brought onto the mesh within the caller's box, because addAgent searches
    // a box of its own and would take an agent even where it found nothing. It returns -1 itself
    // when its slots are full.
    if (!impl_->crowd || !impl_->NearestRef(position, halfExtents, ref, at)) return -1;
    const dtCrowdAgentParams p = CrowdParams(params);
    return impl_->crowd->addAgent(Triple(at), &p);
}

// A negative index is ignored, so AddAgent's -1 may be passed back. The index can be given to a
// later agent, so it must not be used after this.
void NavWorld::RemoveAgent(int agent) {
    if (impl_->crowd && agent >= 0) impl_->crowd->removeAgent(agent);
}

void NavWorld::SetParams(int agent, const AgentParams& params) {
    if (!impl_->Agent(agent)) return;
    const dtCrowdAgentParams p = CrowdParams(params);
    impl_->crowd->updateAgentParameters(agent, &p);
}

// True means the request was taken, not that a way exists: the path is sought in later Updates. On
// false the old target is kept.
bool NavWorld::SetTarget(int agent, const Vector3& target, const Vector3& halfExtents) {
    dtPolyRef ref = 0;
    Vector3 at;
    if (!impl_->Agent(agent) || !impl_->NearestRef(target, halfExtents, ref, at)) return false;
    return impl_->crowd->requestMoveTarget(agent, ref, Triple(at));
}

void NavWorld::ClearTarget(int agent) {
    if (impl_->Agent(agent)) impl_->crowd->resetMoveTarget(agent);
}

// True from the request on, while the path is still being sought; a search that fails turns it
// false without ClearTarget.
bool NavWorld::hasTarget(int agent) const {
    const dtCrowdAgent* a = impl_->Agent(agent);
    return a && a->targetState != DT_CROWDAGENT_TARGET_NONE && a->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

void NavWorld::Update(float dt) {
    if (impl_->crowd && dt > 0.0f) impl_->crowd->update(dt, nullptr);
}

Vector3 NavWorld::Position(int agent) const {
    const dtCrowdAgent* a = impl_->Agent(agent);
    return a ? FromDetour(a->npos) : Vector3::zero;
}

Vector3 NavWorld::Velocity(int agent) const {
    const dtCrowdAgent* a = impl_->Agent(agent);
    return a ? FromDetour(a->vel) : Vector3::zero;
}

float NavWorld::RemainingDistance(int agent) const {
    const dtCrowdAgent* a = impl_->Agent(agent);
    if (!a || !hasTarget(agent)) return 0.0f;
    // Along the corners the crowd keeps ahead; past the last, straight to the target.
    Vector3 from = FromDetour(a->npos);
    float total = 0.0f;
    // The crowd holds just the next few corners. From (0, 0, 0) by (3, 0, 0) to (3, 0, 4) is 3 + 4
    // = 7, returned at once if the last is the path's end. With no end flag and the target at (3,
    // 0, 10), 6 more make 13. That last stretch is straight, so on a winding path the result can
    // be too short.
    for (int i = 0; i < a->ncorners; ++i) {
        const Vector3 corner = FromDetour(&a->cornerVerts[i * 3]);
        total += Vector3::Distance(from, corner);
        from = corner;
        if (a->cornerFlags[i] & DT_STRAIGHTPATH_END) return total;
    }
    return total + Vector3::Distance(from, FromDetour(a->targetPos));
}

int NavWorld::agentCount() const {
    if (!impl_->crowd) return 0;
    int count = 0;
    // getAgentCount is the crowd's room, kMaxAgents, not the number in use, so the active ones are
    // counted.
    for (int i = 0; i < impl_->crowd->getAgentCount(); ++i)
        if (impl_->crowd->getAgent(i)->active) ++count;
    return count;
}

void NavWorld::Triangles(std::vector<Vector3>& corners) const {
    if (!impl_->mesh) return;
    const dtNavMesh& mesh = *impl_->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (int k = 0; k < detail.triCount; ++k) {
                // Four bytes a triangle, three corner indices and one of edge flags: triBase 10
                // and k = 2 start at byte 48.
                const unsigned char* tri = &tile->detailTris[(detail.triBase + static_cast<unsigned>(k)) * 4];
                for (int j = 0; j < 3; ++j) {
                    // Indices below vertCount name the polygon's own corners, the rest the detail
                    // vertices from vertBase on. With 4 corners and vertBase 20, index 5 is detail
                    // vertex 20 + 5 - 4 = 21.
                    const float* v = tri[j] < poly.vertCount ? &tile->verts[poly.verts[tri[j]] * 3]
                                                             : &tile->detailVerts[(detail.vertBase + tri[j] - poly.vertCount) * 3];
                    corners.push_back(FromDetour(v));
                }
            }
        }
    }
}

} // namespace engine::navigation
