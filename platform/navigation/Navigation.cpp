/*
 * Turns level triangles into a walkable mesh with Recast, keeps it as one Detour tile, answers
 * path, sampling and ray queries on it, and walks agents along it. A bake first looks for a stored
 * tile under a hash of its input; otherwise it runs the Recast steps, keeps the result and
 * installs it. Mesh, query and filter sit in one shared state whose generation number changes with
 * each bake or clear. Agents compare that number before using their corridor, because polygon
 * references belong to one mesh. Once per pass the system steps the registered agents and skips
 * those at rest until their transform changes or something wakes them. Off-mesh links must be
 * added before the bake that should contain them.
 */
#include "platform/navigation/Navigation.h"

#include "platform/physics/Physics.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Os.h"

namespace {

// Size of the polygon buffers in path queries and agent corridors. A longer route comes back cut
// off, and since its last polygon is not the goal's, it is reported as Partial.
constexpr int kMaxPathPolys = 256;
// Corners an agent keeps ahead of it; RefreshCorners estimates the length of whatever lies beyond
// them.
constexpr int kMaxCorners = 32;
// The one flag given to walkable polygons and to links. The query filter includes just this flag,
// so a polygon left at 0 is invisible to queries.
constexpr unsigned short kWalkFlag = 1;
// How far from the mesh a point may be and still snap onto it (half extents).
constexpr float kSnapExtents[3] = {1.5f, 2.0f, 1.5f};

// An off-mesh connection waiting for the next bake. A radius of 0 or less lets the bake derive one
// from the agent radius and the cell size.
struct LinkDecl {
    Vector3 start, end;
    bool bidirectional;
    float radius;
};

// The single current mesh with its query. The generation grows on each bake and clear and tells
// agents that their polygon references are stale. The links outlive the mesh, so a second bake
// includes them again.
struct MeshState {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    NavBakeSettings settings;
    int generation = 0;
    std::vector<LinkDecl> links;

    // The query points into the mesh, so it goes first. Resetting both pointers makes a second
    // call harmless and HasMesh false; settings, links and generation stay as they are.
    void Free() {
        if (query) dtFreeNavMeshQuery(query);
        if (mesh) dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
    }
};

MeshState& M() {
    static MeshState s;
    return s;
}

inline void ToF(Vector3 v, float* f) {
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
}
inline Vector3 FromF(const float* f) { return {f[0], f[1], f[2]}; }

// Snaps a point to the mesh within a box of half extents ext around it. Detour reports success
// even when the box holds no polygon and then leaves ref at 0, so both are tested. On failure
// onMesh is left unwritten.
bool NearestPoly(Vector3 p, const float* ext, dtPolyRef& ref, Vector3& onMesh) {
    MeshState& m = M();
    if (!m.query) return false;
    float pos[3], out[3];
    ToF(p, pos);
    ref = 0;
    if (dtStatusFailed(m.query->findNearestPoly(pos, ext, &m.filter, &ref, out)) || !ref) return false;
    onMesh = FromF(out);
    return true;
}

template <class T, void (*F)(T*)>
struct RcFree {
    // Lets unique_ptr release Recast objects with their own free functions, so each early return
    // of the bake frees what was built so far.
    void operator()(T* p) const { F(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RcFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RcFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourPtr = std::unique_ptr<rcContourSet, RcFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RcFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RcFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Returns false so that a failing bake step can log and leave in one statement.
bool BakeFail(const char* step) {
    Log::Errorf("NavMesh bake failed at {0}", step);
    return false;
}

// ---- baked meshes kept by their input

// Bumped whenever the bake's steps or the stored layout change, so older stores miss.
constexpr uint32_t kBakeFormat = 1;
constexpr char kMagic[4] = {'R', 'N', 'A', 'V'};

// A running hash that xors in each byte and then multiplies, so byte order matters. Floats go in
// by bit pattern: 0.0 and -0.0 give different keys although they compare equal.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Float(float f) { Bytes(&f, sizeof f); }
    void Int(int32_t v) { Bytes(&v, sizeof v); }
};

// Everything the bake reads: the triangles, the settings, the off-mesh links and the formats.
uint64_t BakeKey(const std::vector<Vector3>& vertices, const std::vector<int>& indices, const NavBakeSettings& s,
                 const std::vector<LinkDecl>& links) {
    Fnv f;
    f.Int(static_cast<int32_t>(kBakeFormat));
    // Detour's own tile version is part of the key, so tiles written for another layout are missed
    // instead of being handed to the mesh.
    f.Int(DT_NAVMESH_VERSION);
    // Each setting the bake steps read must be listed here. One left out would let a changed value
    // load the tile baked with the old value.
    for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea, s.maxEdgeLength, s.maxSimplificationError, s.detailSampleDistance,
                    s.detailSampleMaxError})
        f.Float(v);
    // Counts go in ahead of their elements, so that values at the end of one list cannot pass for
    // the start of the next.
    f.Int(static_cast<int32_t>(vertices.size()));
    for (Vector3 v : vertices) {
        f.Float(v.x);
        f.Float(v.y);
        f.Float(v.z);
    }
    f.Int(static_cast<int32_t>(indices.size()));
    for (int i : indices) f.Int(i);
    f.Int(static_cast<int32_t>(links.size()));
    for (const LinkDecl& l : links) {
        for (float v : {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z, l.radius}) f.Float(v);
        f.Int(l.bidirectional ? 1 : 0);
    }
    return f.h;
}

// Finished tiles by key, plus where their files live. The memory part grows with each new bake or
// file read until ForgetBakes empties it; files are written only while write is set.
struct BakeStore {
    std::unordered_map<uint64_t, std::vector<unsigned char>> memory;
    std::filesystem::path folder;
    bool folderSet = false;
    bool write = false;
};

BakeStore& Store() {
    static BakeStore s;
    return s;
}

std::filesystem::path StoreFolder() {
    BakeStore& s = Store();
    return s.folderSet ? s.folder : std::filesystem::path(Os::ContentDir()) / "navmeshes";
}

// The key as 16 hex digits padded with zeros: key 255 becomes 00000000000000ff.navmesh.
std::filesystem::path StoreFile(uint64_t key) { return StoreFolder() / fmt::format("{:016x}.navmesh", key); }

// The stored tile for the key: from memory, else from the store folder (a bad file is logged and skipped).
const std::vector<unsigned char>* FindBaked(uint64_t key) {
    BakeStore& s = Store();
    if (auto it = s.memory.find(key); it != s.memory.end()) return &it->second;
    // With an error code, exists reports trouble as false instead of throwing, and the caller
    // simply bakes.
    std::error_code ec;
    const std::filesystem::path file = StoreFile(key);
    if (!std::filesystem::exists(file, ec)) return nullptr;
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    uint32_t format = 0;
    uint64_t storedKey = 0, size = 0;
    in.read(magic, 4);
    in.read(reinterpret_cast<char*>(&format), sizeof format);
    in.read(reinterpret_cast<char*>(&storedKey), sizeof storedKey);
    in.read(reinterpret_cast<char*>(&size), sizeof size);
    // A failed read leaves the stream failed, so one test covers the four reads above. The size is
    // limited to 64 MiB before anything is allocated from it, and the stored key is compared so
    // that a renamed file is not taken for another level's tile.
    if (!in || std::memcmp(magic, kMagic, 4) != 0 || format != kBakeFormat || storedKey != key || size == 0 ||
        size > (64u << 20)) {
        Log::Warningf("NavMesh: stored bake {0} is not readable; baking instead", file.string());
        return nullptr;
    }
    std::vector<unsigned char> data(size);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
    if (!in) {
        Log::Warningf("NavMesh: stored bake {0} is cut short; baking instead", file.string());
        return nullptr;
    }
    // The pointer leads into the map. It survives later insertions, since unordered_map does not
    // move its elements, but not ForgetBakes.
    return &(s.memory[key] = std::move(data));
}

// Copies the tile into memory and, if writing is on, into a file with the header FindBaked
// expects: magic, format, key, size, then the data. A failed write is only logged, because the
// copy in memory still serves this run.
void KeepBaked(uint64_t key, const unsigned char* data, int size) {
    BakeStore& s = Store();
    std::vector<unsigned char>& kept = s.memory[key];
    kept.assign(data, data + size);
    if (!s.write) return;
    std::error_code ec;
    std::filesystem::create_directories(StoreFolder(), ec);
    // The data goes to a temporary name first and is renamed when written, so a reader does not
    // meet a half-written file under the final name.
    const std::filesystem::path file = StoreFile(key), temp = file.string() + ".tmp";
    {
        // The enclosing block closes the stream before the rename, which some platforms refuse on
        // an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const uint64_t n = static_cast<uint64_t>(size);
        out.write(kMagic, 4);
        out.write(reinterpret_cast<const char*>(&kBakeFormat), sizeof kBakeFormat);
        out.write(reinterpret_cast<const char*>(&key), sizeof key);
        out.write(reinterpret_cast<const char*>(&n), sizeof n);
        out.write(reinterpret_cast<const char*>(data), size);
        if (!out) {
            Log::Warningf("NavMesh: could not store the bake in {0}", file.string());
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) Log::Warningf("NavMesh: could not store the bake in {0}: {1}", file.string(), ec.message());
}

// Puts a tile (owned by Detour from here on) in place as the current mesh.
bool UseTile(unsigned char* data, int dataSize) {
    // The caller must have freed the previous mesh, since the pointers are overwritten here. On
    // failure both are freed again, so there is either a mesh with its query or neither.
    MeshState& m = M();
    m.mesh = dtAllocNavMesh();
    // The flag makes the mesh free the tile when it is destroyed. That holds only once init has
    // succeeded, so the failure branch frees the data itself.
    if (!m.mesh || dtStatusFailed(m.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        m.Free();
        return BakeFail("navmesh init");
    }
    m.query = dtAllocNavMeshQuery();
    // 4096 is the number of search nodes the query may use; a search that runs out of them ends
    // with a partial path. From here on the mesh owns the tile, so the failure branch must not
    // free the data a second time.
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, 4096))) {
        m.Free();
        return BakeFail("query init");
    }
    m.filter.setIncludeFlags(kWalkFlag);
    m.filter.setExcludeFlags(0);
    return true;
}

// Distance on the ground plane. The walk spends its step length on x and z and takes the height
// from the mesh.
float HorizontalDistance(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// ---- NavMesh

bool NavMesh::Bake(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                   const NavBakeSettings& s) {
    NavigationSystem::Get();  // so a shutdown drops the mesh
    MeshState& m = M();
    // The old mesh goes before the input is checked, so a failed bake leaves no mesh at all, and
    // the new generation makes agents drop their old references.
    m.Free();
    ++m.generation;
    m.settings = s;

    if (vertices.empty() || indices.empty() || indices.size() % 3 != 0) {
        Log::Error("NavMesh bake: no triangles");
        return false;
    }
    const int nv = static_cast<int>(vertices.size());
    // Recast reads vertices through these indices without a bounds check, so a bad one has to be
    // stopped here.
    for (int i : indices)
        if (i < 0 || i >= nv) {
            Log::Errorf("NavMesh bake: index {0} out of range", i);
            return false;
        }
    // The cell sizes are divisors below and must be above 0. A radius of 0 is allowed and simply
    // means no erosion.
    if (s.cellSize <= 0 || s.cellHeight <= 0 || s.agentHeight <= 0 || s.agentRadius < 0) {
        Log::Error("NavMesh bake: bad settings");
        return false;
    }

    // The same input always bakes the same tile: a level loaded before, or baked into the content, loads it.
    const uint64_t key = BakeKey(vertices, indices, s, m.links);
    if (const std::vector<unsigned char>* baked = FindBaked(key)) {
        // Detour writes into the tile it is given and later frees it with dtFree. It therefore
        // gets a copy from dtAlloc, and the kept bytes stay as baked. If the allocation fails, the
        // normal bake follows.
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(baked->size()), DT_ALLOC_PERM));
        if (copy) {
            std::memcpy(copy, baked->data(), baked->size());
            return UseTile(copy, static_cast<int>(baked->size()));
        }
    }

    std::vector<float> verts(static_cast<size_t>(nv) * 3);
    for (int i = 0; i < nv; ++i) ToF(vertices[i], &verts[static_cast<size_t>(i) * 3]);
    const int nt = static_cast<int>(indices.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Lengths become whole cells, rounded to the strict side: headroom and radius up, climb down.
    // With 0.2 high and 0.3 wide cells, height 1.9 gives 10 cells, climb 0.5 gives 2 and radius
    // 0.5 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // An area in world units becomes a number of cells: 2 with cells of 0.25 gives 2 / 0.0625 =
    // 32. The merge limit in the next line is already in cells and does not scale with the cell
    // size.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    // Six is the most vertices per polygon that Detour accepts in its standard build.
    cfg.maxVertsPerPoly = 6;
    // The distance is given in cells: 6 with cells of 0.3 samples each 1.8 units. Below 0.9 it
    // becomes 0, which turns off height sampling inside polygons.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // room above the highest floor
    // Span tops are rounded up to the next cell; lowering the input by half a cell makes that a rounding
    // to the nearest, so a floor at a whole number of cells comes out at its own height.
    cfg.bmin[1] -= cfg.ch;
    // Must follow the bounds, which were taken from the unshifted input. With cells 0.2 high and
    // the lowest point at 0, bmin is -0.2; a floor at 1.0 is lowered to 0.9, lies 5.5 cells up, is
    // rounded to 6, and its span top is back at 1.0.
    for (int i = 0; i < nv; ++i) verts[static_cast<size_t>(i) * 3 + 1] -= 0.5f * cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return BakeFail("grid size");

    // False turns off Recast's own log and timers; failures are reported through BakeFail.
    rcContext ctx(false);
    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return BakeFail("heightfield");
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    // Triangles steeper than the slope limit keep area 0. They are still rasterized, so walls
    // block the way without being walkable.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, indices.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, indices.data(), areas.data(), nt, *hf, cfg.walkableClimb))
        return BakeFail("rasterize");
    // The order matters: this filter makes low obstacles walkable again and would undo the ledge
    // filter if it ran after it. The third one removes floors without enough headroom for the
    // agent.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return BakeFail("compact heightfield");
    // The compact form replaces the heightfield, so its memory is released before the remaining
    // steps allocate theirs.
    hf.reset();
    // Pulls the walkable border in by the agent radius. Queries can then treat the agent as a
    // point and its body still clears the walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return BakeFail("erode");
    if (!rcBuildDistanceField(&ctx, *chf)) return BakeFail("distance field");
    // The region split reads the distance field built just before. The border is 0 because the one
    // tile has no neighbours to match.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return BakeFail("regions");
    ContourPtr cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return BakeFail("contours");
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return BakeFail("poly mesh");
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    // Samples heights from the compact heightfield, which is why that is released only after this
    // step.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return BakeFail("detail mesh");
    chf.reset();
    cset.reset();

    // Level input with no walkable surface ends here with a warning. The old mesh is already gone,
    // so queries find nothing until the next successful bake.
    if (pmesh->npolys == 0) {
        Log::Warning("NavMesh bake: nothing walkable");
        return false;
    }
    // Detour's polygons index vertices with 16 bits and reserve 0xffff as the empty mark.
    if (pmesh->nverts >= 0xffff) return BakeFail("too many vertices for one tile");
    // Recast leaves the flags at 0, which the query filter would reject, so walkable polygons get
    // theirs here.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    std::vector<float> linkVerts, linkRad;
    std::vector<unsigned char> linkDir, linkAreas;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned int> linkIds;
    // Builds the parallel arrays Detour expects: per link six floats, start then end, and one
    // entry in each of the others. The link's index serves as its user id.
    for (size_t i = 0; i < m.links.size(); ++i) {
        const LinkDecl& l = m.links[i];
        float a[3], b[3];
        ToF(l.start, a);
        ToF(l.end, b);
        linkVerts.insert(linkVerts.end(), a, a + 3);
        linkVerts.insert(linkVerts.end(), b, b + 3);
        // How far an end may be from the mesh and still be joined to it. Without an explicit
        // radius, agent radius 0.5 and cell size 0.25 give 1.0.
        linkRad.push_back(l.radius > 0 ? l.radius : s.agentRadius + 2 * s.cellSize);
        linkDir.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        linkAreas.push_back(RC_WALKABLE_AREA);
        linkFlags.push_back(kWalkFlag);
        linkIds.push_back(static_cast<unsigned int>(i));
    }

    // The parameters only point into the Recast meshes and link arrays, which must live until
    // dtCreateNavMeshData has copied them into the tile.
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.offMeshConVerts = linkVerts.data();
    p.offMeshConRad = linkRad.data();
    p.offMeshConDir = linkDir.data();
    p.offMeshConAreas = linkAreas.data();
    p.offMeshConFlags = linkFlags.data();
    p.offMeshConUserID = linkIds.data();
    p.offMeshConCount = static_cast<int>(m.links.size());
    // The agent's measures go in here in world units, unlike the cell counts used for the Recast
    // steps.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) return BakeFail("navmesh data");
    // Must come before UseTile: afterwards the mesh owns the data and has changed it, and on
    // failure it is already freed.
    KeepBaked(key, data, dataSize);
    return UseTile(data, dataSize);
}

// An empty folder name brings back the default folder under the content directory. Tiles already
// in memory stay and are still found first.
void NavMesh::SetBakeStore(const std::string& folder, bool writeBakes) {
    BakeStore& s = Store();
    s.folder = folder;
    s.folderSet = !folder.empty();
    s.write = writeBakes;
}

// Files on disk stay, so the next bake of the same input may read them again.
void NavMesh::ForgetBakes() { Store().memory.clear(); }

// Adds 8 vertices and 12 triangles to the lists. Indices start at the current vertex count, so
// many boxes can share one pair of lists.
void NavMesh::AppendBox(const NavBox& box, std::vector<Vector3>& vertices, std::vector<int>& indices) {
    const int base = static_cast<int>(vertices.size());
    const Vector3 e = box.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign on x, y and z: i = 5 is the corner at +x, -y, +z.
        // The quads below rely on this numbering.
        Vector3 local{(i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z};
        vertices.push_back(box.center + box.rotation * local);
    }
    // Quads wound so Cross(b - a, c - a) points out of the box.
    static const int quads[6][4] = {
        {2, 6, 7, 3},  // +y
        {0, 1, 5, 4},  // -y
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // -x
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // -z
    };
    // Splits each quad along its first and third corner: the top face 2, 6, 7, 3 becomes 2, 6, 7
    // and 2, 7, 3. Both keep the winding, on which the slope test depends to tell a floor from a
    // ceiling.
    for (const auto& q : quads) {
        indices.insert(indices.end(), {base + q[0], base + q[1], base + q[2]});
        indices.insert(indices.end(), {base + q[0], base + q[2], base + q[3]});
    }
}

// An empty list is passed on too; Bake then drops the current mesh and fails.
bool NavMesh::BakeBoxes(const std::vector<NavBox>& boxes, const NavBakeSettings& settings) {
    std::vector<Vector3> v;
    std::vector<int> idx;
    for (const NavBox& b : boxes) AppendBox(b, v, idx);
    return Bake(v, idx, settings);
}

// The new generation makes agents lose their place on the next check. Links, settings and kept
// bakes are untouched.
void NavMesh::Clear() {
    M().Free();
    ++M().generation;
}
// The query is created last and freed together with the mesh, so its presence means both are
// usable.
bool NavMesh::HasMesh() { return M().query != nullptr; }
const NavBakeSettings& NavMesh::Settings() { return M().settings; }
int NavMesh::Generation() { return M().generation; }

// Has no effect on the current mesh, since links are built into the tile. They are part of the
// bake key, so a tile stored with other links is not reused.
void NavMesh::AddOffMeshLink(Vector3 start, Vector3 end, bool bidirectional, float radius) {
    M().links.push_back({start, end, bidirectional, radius});
}
void NavMesh::ClearOffMeshLinks() { M().links.clear(); }

// Snaps both ends, finds the chain of polygons between them and pulls it straight into corners.
// The path is cleared first, so a failure leaves no old corners behind.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavPath& path) {
    path.Clear();
    MeshState& m = M();
    dtPolyRef startRef, endRef;
    Vector3 s, e;
    if (!NearestPoly(from, kSnapExtents, startRef, s) || !NearestPoly(to, kSnapExtents, endRef, e)) return false;
    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    float sp[3], ep[3];
    ToF(s, sp);
    ToF(e, ep);
    dtStatus st = m.query->findPath(startRef, endRef, sp, ep, &m.filter, polys, &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    // An unreachable goal is not a failure: the search then ends at the polygon closest to it. The
    // end point is moved onto that polygon so that the corners stop on the mesh.
    const bool partial = polys[n - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (partial) m.query->closestPointOnPoly(polys[n - 1], ep, ep, nullptr);
    float straight[kMaxPathPolys * 3];
    int ns = 0;
    m.query->findStraightPath(sp, ep, polys, n, straight, nullptr, nullptr, &ns, kMaxPathPolys, 0);
    for (int i = 0; i < ns; ++i) path.corners.push_back(FromF(&straight[i * 3]));
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

bool NavMesh::SamplePosition(Vector3 point, NavHit& hit, float maxDistance) {
    hit = {};
    if (!HasMesh() || maxDistance <= 0) return false;
    // The search covers a box, while the limit is a distance. With a limit of 1, a mesh point 0.9
    // away on both x and z is found but lies 1.27 away and is refused below.
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    Vector3 p;
    if (!NearestPoly(point, ext, ref, p)) return false;
    const float d = Vector3::Distance(point, p);
    if (d > maxDistance) return false;
    hit.hit = true;
    hit.position = p;
    hit.normal = Vector3::up();
    hit.distance = d;
    return true;
}

// True means the way is blocked. A start that cannot be snapped to the mesh counts as blocked at
// the start itself.
bool NavMesh::Raycast(Vector3 from, Vector3 to, NavHit& hit) {
    hit = {};
    MeshState& m = M();
    dtPolyRef ref;
    Vector3 s;
    if (!NearestPoly(from, kSnapExtents, ref, s)) {
        hit.hit = true;
        hit.position = from;
        return true;
    }
    float sp[3], ep[3], normal[3] = {0, 0, 0};
    ToF(s, sp);
    ToF(to, ep);
    float t = 0;
    dtPolyRef visited[kMaxPathPolys];
    int nv = 0;
    if (dtStatusFailed(m.query->raycast(ref, sp, ep, &m.filter, &t, normal, visited, &nv, kMaxPathPolys)))
        return false;
    // Detour sets t to a huge value when nothing was hit; otherwise it is the fraction of the way
    // from the snapped start.
    if (t > 1.0f) {  // reached the end
        hit.position = to;
        hit.distance = Vector3::Distance(s, to);
        return false;
    }
    hit.hit = true;
    // With a start at x = 0, a target at x = 10 and t = 0.4 the hit is at x = 4. The distance is
    // measured from the snapped start, not from the point passed in.
    hit.position = Vector3::LerpUnclamped(s, to, t);
    hit.normal = FromF(normal);
    hit.distance = Vector3::Distance(s, hit.position);
    // The cast is 2D; put the hit on the surface.
    float hp[3], h = 0;
    ToF(hit.position, hp);
    // The last polygon visited is the one the hit lies in. If it gives no height there, the
    // interpolated one stays.
    if (nv > 0 && dtStatusSucceed(m.query->getPolyHeight(visited[nv - 1], hp, &h))) hit.position.y = h;
    return true;
}

// ---- NavAgent

// What every step reads first, then the corridor, then what a walk reads.
struct alignas(64) NavAgentState {
    // Mesh generations start at 0 and count up, so -1 makes the first placement reset the path
    // state.
    int generation = -1;
    bool placed = false;
    bool hasPath = false;
    // Arriving does not drop the path: hasPath stays true, and the agent walks again if it is
    // pushed off its destination.
    bool arrived = false;
    bool stopped = false;
    bool onLink = false;
    bool written = false;
    bool cornersValid = false;
    NavPathStatus status = NavPathStatus::Invalid;
    int ncorners = 0;
    // pos is the agent's place on the mesh and lastWritten what it last gave the transform. With
    // written set, a transform that differs from lastWritten was moved by someone else.
    Vector3 pos, lastWritten, desired;
    dtPathCorridor corridor;
    Vector3 destination;
    OffMeshLinkData link;
    // Corners as x, y, z triples; flags and refs use the same index, one entry per corner.
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    // What the corners above were found from: an agent standing still (stopped in cover) has the same
    // corridor every frame, and the straight-path query is the dearest part of its step.
    struct CornersKey {
        // pos, target and path are the input of the straight-path query. The other fields affect
        // the remaining distance, which is computed along with the corners.
        int generation = -1;
        float pos[3] = {}, target[3] = {};
        bool onLink = false;
        Vector3 linkEnd, at, from;
        std::vector<dtPolyRef> path;
    } cornersFrom;

    NavAgentState() {
        // Both buffers get their full size once, so steps do not allocate for paths up to the
        // limit.
        corridor.init(kMaxPathPolys);
        cornersFrom.path.reserve(kMaxPathPolys);
    }
};

namespace {
NavigationSystem* g_system = nullptr;  // once made, never destroyed: an agent freed late still unregisters
}  // namespace

NavAgent::NavAgent() : _s(std::make_unique<NavAgentState>()) {}
// An agent destroyed without its disable hook (a scene torn down without hooks) leaves the list here.
NavAgent::~NavAgent() {
    if (_slot != UINT32_MAX && g_system) g_system->Unregister(this);
}

// Called wherever a change may need a step. Clearing the rest mark makes the next pass step the
// agent; the slot is checked against the list first so that another agent's entry is not touched.
void NavAgent::Wake() {
    _restful = false;
    if (_slot != UINT32_MAX && g_system && _slot < g_system->_agents.size() && g_system->_agents[_slot].agent == this)
        g_system->_agents[_slot].restCount = NavigationSystem::NotResting;
}

// Has to succeed before the corridor is used. It drops path and link when the mesh has changed
// and, if the agent has no place, snaps it to the mesh near its transform. While it fails, each
// call tries again.
bool NavAgent::EnsurePlaced() {
    NavAgentState& s = *_s;
    if (!NavMesh::HasMesh()) {
        s.placed = false;
        return false;
    }
    if (s.generation != NavMesh::Generation()) {
        s.generation = NavMesh::Generation();
        s.placed = false;
        s.hasPath = false;
        s.onLink = false;
        s.link = {};
        s.status = NavPathStatus::Invalid;
    }
    if (!s.placed) {
        dtPolyRef ref;
        Vector3 p;
        if (!NearestPoly(transform()->position(), kSnapExtents, ref, p)) return false;
        float f[3];
        ToF(p, f);
        s.corridor.reset(ref, f);
        s.pos = p;
        s.placed = true;
        // Makes the next step write the snapped position to the transform, even if the agent does
        // not move.
        s.written = false;
        _velocity = Vector3::zero();
    }
    return true;
}

bool NavAgent::isOnNavMesh() const {
    // Asking can place the agent, which is why constness is cast away here.
    return isActiveAndEnabled() && const_cast<NavAgent*>(this)->EnsurePlaced();
}

// Brings the corners and the remaining distance in line with the corridor. Without a path, or
// after arrival, both are emptied.
void NavAgent::RefreshCorners() {
    NavAgentState& s = *_s;
    if (!s.hasPath || s.arrived) {
        s.ncorners = 0;
        _remaining = 0;
        s.cornersValid = false;
        return;
    }
    // The same corridor on the same mesh gives the same corners: keep them.
    NavAgentState::CornersKey& key = s.cornersFrom;
    // The transform matters only while it is being moved across a link; otherwise a fixed value
    // keeps it out of the comparison.
    const Vector3 at = s.onLink ? transform()->position() : Vector3{};
    const float* pos = s.corridor.getPos();
    const float* target = s.corridor.getTarget();
    const dtPolyRef* path = s.corridor.getPath();
    const int pathCount = s.corridor.getPathCount();
    auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    // Values are compared exactly, so the smallest change leads to a new query. The last test also
    // fails when the path lengths differ.
    if (s.cornersValid && key.generation == s.generation && key.onLink == s.onLink && same(key.from, s.pos) &&
        std::equal(pos, pos + 3, key.pos) && std::equal(target, target + 3, key.target) &&
        (!s.onLink || (same(key.linkEnd, s.link.endPos) && same(key.at, at))) &&
        std::equal(path, path + pathCount, key.path.begin(), key.path.end()))
        return;
    s.ncorners = 0;
    MeshState& m = M();
    m.query->findStraightPath(pos, target, path, pathCount, s.corners, s.flags, s.refs, &s.ncorners, kMaxCorners, 0);
    key.generation = s.generation;
    std::copy(pos, pos + 3, key.pos);
    std::copy(target, target + 3, key.target);
    key.onLink = s.onLink;
    key.linkEnd = s.link.endPos;
    key.at = at;
    key.from = s.pos;
    key.path.assign(path, path + pathCount);
    s.cornersValid = true;
    // On a link the distance runs from the transform to the link's end and on from there: 1.5 left
    // on the link and 4 beyond it give 5.5.
    Vector3 from = s.onLink ? s.link.endPos : s.pos;
    float sum = s.onLink ? Vector3::Distance(at, s.link.endPos) : 0.0f;
    for (int i = 0; i < s.ncorners; ++i) {
        Vector3 c = FromF(&s.corners[i * 3]);
        sum += Vector3::Distance(from, c);
        from = c;
    }
    // More corners than the buffer: count the rest as a straight line.
    if (s.ncorners == kMaxCorners && !(s.flags[s.ncorners - 1] & DT_STRAIGHTPATH_END))
        sum += Vector3::Distance(from, FromF(s.corridor.getTarget()));
    _remaining = sum;
}

bool NavAgent::SetDestination(Vector3 point) {
    NavAgentState& s = *_s;
    Wake();
    if (!isActiveAndEnabled() || !EnsurePlaced()) return false;
    MeshState& m = M();
    // Accept a move of the transform made since the last step.
    if (updatePosition && s.written && !s.onLink) {
        Vector3 tp = transform()->position();
        // The limit is a squared length, so moves below 0.00001 units are taken as rounding and
        // ignored.
        if ((tp - s.lastWritten).sqrMagnitude() > 1e-10f) {
            float f[3];
            ToF(tp, f);
            // Slides the position along the mesh surface, so a transform pushed off the mesh ends
            // at a point the corridor can reach. The result is therefore read back from the
            // corridor.
            s.corridor.movePosition(f, m.query, &m.filter);
            s.pos = FromF(s.corridor.getPos());
        }
    }
    dtPolyRef endRef;
    Vector3 e;
    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    // Starting out as failed sends a point that cannot be snapped into the same branch as a failed
    // search. That branch also drops the previous path.
    dtStatus st = DT_FAILURE;
    float sp[3], ep[3];
    if (NearestPoly(point, kSnapExtents, endRef, e)) {
        dtVcopy(sp, s.corridor.getPos());
        ToF(e, ep);
        st = m.query->findPath(s.corridor.getFirstPoly(), endRef, sp, ep, &m.filter, polys, &n, kMaxPathPolys);
    }
    if (dtStatusFailed(st) || n == 0) {
        ResetPath();
        s.status = NavPathStatus::Invalid;
        return false;
    }
    const bool partial = polys[n - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (partial) m.query->closestPointOnPoly(polys[n - 1], ep, ep, nullptr);
    // The search began at the corridor's first polygon, so the new chain fits the agent's current
    // position, which the corridor keeps.
    s.corridor.setCorridor(ep, polys, n);
    s.destination = FromF(ep);
    s.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    s.hasPath = true;
    s.arrived = false;
    // Done at once, so the remaining distance is right even before the next step.
    RefreshCorners();
    return true;
}

Vector3 NavAgent::destination() const { return _s->hasPath ? _s->destination : transform()->position(); }
bool NavAgent::hasPath() const { return _s->hasPath; }
NavPathStatus NavAgent::pathStatus() const { return _s->status; }
Vector3 NavAgent::desiredVelocity() const { return _s->desired; }
Vector3 NavAgent::nextPosition() const { return _s->placed ? _s->pos : transform()->position(); }
bool NavAgent::isStopped() const { return _s->stopped; }
// Stopping keeps the path, so the agent can resume later; it then accelerates from zero.
void NavAgent::SetIsStopped(bool stopped) {
    Wake();
    _s->stopped = stopped;
    if (stopped) {
        _velocity = Vector3::zero();
        _s->desired = Vector3::zero();
    }
}
bool NavAgent::isOnOffMeshLink() const { return _s->onLink; }
OffMeshLinkData NavAgent::currentOffMeshLinkData() const { return _s->onLink ? _s->link : OffMeshLinkData{}; }

void NavAgent::ResetPath() {
    NavAgentState& s = *_s;
    Wake();
    s.hasPath = false;
    s.arrived = false;
    s.onLink = false;
    s.link = {};
    _velocity = Vector3::zero();
    s.desired = Vector3::zero();
    _remaining = 0;
    s.ncorners = 0;
    s.cornersValid = false;
    s.status = NavPathStatus::Invalid;
    // Shrinks the corridor to the polygon under the agent, so that the next search starts from
    // where it stands and not from the old chain.
    if (s.placed) {
        dtPolyRef ref;
        Vector3 p;
        if (NearestPoly(s.pos, kSnapExtents, ref, p)) {
            float f[3];
            ToF(s.pos, f);
            s.corridor.reset(ref, f);
        }
    }
}

// Places the agent at the nearest mesh point and drops its path. It fails when there is no mesh or
// none near the position.
bool NavAgent::Warp(Vector3 position) {
    NavAgentState& s = *_s;
    Wake();
    if (!NavMesh::HasMesh()) return false;
    // Taking over the current generation keeps the next EnsurePlaced from undoing this placement.
    s.generation = NavMesh::Generation();
    dtPolyRef ref;
    Vector3 p;
    if (!NearestPoly(position, kSnapExtents, ref, p)) {
        s.placed = false;
        return false;
    }
    // Must precede the corridor reset below, because it puts the corridor back at the old
    // position.
    ResetPath();
    float f[3];
    ToF(p, f);
    s.corridor.reset(ref, f);
    s.pos = p;
    s.placed = true;
    if (updatePosition) {
        transform()->SetPosition(p);
        s.lastWritten = p;
        s.written = true;
    }
    return true;
}

// The corridor was moved to the far end when the link was entered, while pos stayed at its start.
// Here pos catches up, and the transform is put at the end wherever it was on the way.
void NavAgent::CompleteOffMeshLink() {
    NavAgentState& s = *_s;
    if (!s.onLink) return;
    Wake();
    s.onLink = false;
    s.link = {};
    s.pos = FromF(s.corridor.getPos());
    _velocity = Vector3::zero();
    if (updatePosition) {
        transform()->SetPosition(s.pos);
        s.lastWritten = s.pos;
        s.written = true;
    }
    RefreshCorners();
}

std::vector<Vector3> NavAgent::pathCorners() const {
    // The agent's place, or the link's start while on one, followed by the kept corners: at most
    // 33 points.
    std::vector<Vector3> out;
    if (!_s->hasPath) return out;
    out.push_back(_s->onLink ? _s->link.startPos : _s->pos);
    for (int i = 0; i < _s->ncorners; ++i) out.push_back(FromF(&_s->corners[i * 3]));
    return out;
}

void NavAgent::OnEnable() {
    Wake();
    // The transform may have moved while the agent was disabled, so it is snapped anew.
    _s->placed = false;
    NavigationSystem::Get().Register(this);
}

void NavAgent::OnDisable() {
    // Leaves the list first; the reset then runs while the agent still counts as placed, so its
    // corridor is reset as well.
    NavigationSystem::Get().Unregister(this);
    ResetPath();
    _s->placed = false;
}

// One frame of walking: take in outside moves, choose a speed, spend the step length along the
// corners, then write the transform. At the end _restful says whether the next step would repeat
// this one.
void NavAgent::Step(float dt) {
    NavAgentState& s = *_s;
    _restful = false;
    if (!EnsurePlaced()) {
        _velocity = Vector3::zero();
        return;
    }
    MeshState& m = M();
    Transform* tr = transform();
    // Standing still with the transform where the last step left it: the same step again changes nothing.
    bool still = updatePosition && s.written && !s.onLink;
    if (updatePosition && s.written && !s.onLink) {
        Vector3 tp = tr->position();
        if ((tp - s.lastWritten).sqrMagnitude() > 1e-10f) {
            still = false;
            float f[3];
            ToF(tp, f);
            s.corridor.movePosition(f, m.query, &m.filter);
            s.pos = FromF(s.corridor.getPos());
            // An agent pushed more than 0.001 from its destination after arriving walks back to
            // it.
            if (s.arrived && Vector3::Distance(s.pos, s.destination) > 1e-3f) s.arrived = false;
        }
    }
    s.desired = Vector3::zero();
    // Zero time ends up here too, so the division by dt further down cannot see a zero.
    if (s.onLink || !s.hasPath || s.stopped || s.arrived || dt <= 0) {
        _velocity = Vector3::zero();
        RefreshCorners();
        // A path held up only by zero time does not count as rest, so the agent goes on when time
        // does.
        still = still && (!s.hasPath || s.stopped || s.arrived);
    } else {
        still = false;
        RefreshCorners();
        // Distance to where the agent must stand still: the path end or the next link.
        int first = 0;
        // The straight path begins at the agent itself. Corners it already stands on are passed
        // over, but not a link or the end, which the loop below has to handle.
        while (first < s.ncorners && Vector3::Distance(s.pos, FromF(&s.corners[first * 3])) < 1e-4f &&
               !(s.flags[first] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) && !(s.flags[first] & DT_STRAIGHTPATH_END))
            ++first;
        float toStop = 0;
        bool stopAtLink = false;
        {
            Vector3 from = s.pos;
            for (int i = first; i < s.ncorners; ++i) {
                Vector3 c = FromF(&s.corners[i * 3]);
                toStop += Vector3::Distance(from, c);
                from = c;
                if (s.flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
                    stopAtLink = true;
                    break;
                }
            }
            // Without a link ahead the full remaining distance is used, as it also covers the part
            // beyond the kept corners.
            if (!stopAtLink) toStop = _remaining;
        }
        float maxSpeed = speed;
        // A link's start has to be reached exactly, so the stopping distance applies only to the
        // path's end.
        float brakeRoom = stopAtLink ? toStop : toStop - stoppingDistance;
        if (!stopAtLink && _remaining <= stoppingDistance && stoppingDistance > 0) maxSpeed = 0;
        // The highest speed from which the agent can still brake in the room left: acceleration 8
        // and 1 unit of room give sqrt(16) = 4.
        if (autoBraking) maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * acceleration * std::max(0.0f, brakeRoom)));
        float currentSpeed = _velocity.magnitude();
        float newSpeed = Mathf::MoveTowards(currentSpeed, maxSpeed, acceleration * dt);
        // An agent that can still cover the rest this frame takes it (no crawling at the end).
        if (autoBraking && newSpeed * dt < 1e-4f && brakeRoom > 0) newSpeed = std::min(brakeRoom / dt, speed);
        // The length to cover in this step, which may span several corners: with 0.5 and a corner
        // 0.2 away, 0.3 is left for the next leg.
        float budget = newSpeed * dt;
        Vector3 dir = Vector3::zero();
        bool arrivedNow = false;
        for (int i = first; i < s.ncorners; ++i) {
            Vector3 c = FromF(&s.corners[i * 3]);
            float d = HorizontalDistance(s.pos, c);
            Vector3 delta = c - s.pos;
            delta.y = 0;
            // A corner straight above or below gives no heading, so the previous one is kept.
            if (d > 1e-6f) dir = delta / d;
            const bool isLink = s.flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION;
            const bool isEnd = (s.flags[i] & DT_STRAIGHTPATH_END) != 0;
            if (budget >= d) {
                budget -= d;
                float f[3];
                ToF(c, f);
                s.corridor.movePosition(f, m.query, &m.filter);
                s.pos = FromF(s.corridor.getPos());
                if (isLink) {
                    dtPolyRef pair[2];
                    float a[3], b[3];
                    // Moves the corridor past the link and returns the link's two ends. The
                    // agent's own position is set to the start, so that whoever crosses the link
                    // begins there.
                    if (s.corridor.moveOverOffmeshConnection(s.refs[i], pair, a, b, m.query)) {
                        s.onLink = true;
                        s.link = {true, FromF(a), FromF(b)};
                        s.pos = FromF(a);
                    }
                    break;
                }
                if (isEnd) {
                    s.pos = FromF(s.corridor.getPos());
                    arrivedNow = true;
                    break;
                }
            } else {
                if (budget > 0) {
                    // The corner is out of reach in this step, so the rest of the budget is walked
                    // towards it and the loop ends.
                    Vector3 target = s.pos + dir * budget;
                    float f[3];
                    ToF(target, f);
                    s.corridor.movePosition(f, m.query, &m.filter);
                    s.pos = FromF(s.corridor.getPos());
                }
                break;
            }
        }
        s.desired = dir * maxSpeed;
        _velocity = (arrivedNow || s.onLink) ? Vector3::zero() : dir * newSpeed;
        if (arrivedNow) s.arrived = true;
        // dir is either zero or of length 1, so this asks whether there is a heading at all.
        if (updateRotation && dir.sqrMagnitude() > 0.5f && newSpeed > 1e-3f) {
            Quaternion target = Quaternion::LookRotation(dir);
            tr->SetRotation(Quaternion::RotateTowards(tr->rotation(), target, angularSpeed * dt));
        }
        RefreshCorners();
        // With automatic crossing the link is entered and left within one step, and the agent
        // appears at its far end.
        if (s.onLink && autoTraverseOffMeshLink) CompleteOffMeshLink();
    }
    // While on a link the transform belongs to the code that moves the agent across.
    if (updatePosition && !s.onLink) {
        if (!s.written || (tr->position() - s.pos).sqrMagnitude() > 0) {
            tr->SetPosition(s.pos);
            still = false;
        }
        s.lastWritten = s.pos;
        s.written = true;
    }
    _restful = still;
}

// ---- NavigationSystem

NavigationSystem& NavigationSystem::Get() {
    if (!g_system) g_system = new NavigationSystem;
    Engine::AddSystem(g_system);
    return *g_system;
}

void NavigationSystem::Register(NavAgent* agent) {
    // Registering twice changes nothing. An agent outside the list has slot UINT32_MAX, which is
    // beyond any index.
    if (agent->_slot < _agents.size() && _agents[agent->_slot].agent == agent) return;
    agent->_slot = uint32_t(_agents.size());
    _agents.push_back({agent, agent->transform(), NotResting});
}

// The place is only emptied here: a pass running now keeps its positions.
void NavigationSystem::Unregister(NavAgent* agent) {
    if (agent->_slot < _agents.size() && _agents[agent->_slot].agent == agent) {
        _agents[agent->_slot].agent = nullptr;
        ++_holes;
    }
    agent->_slot = UINT32_MAX;
}

// Closes the gaps in order and updates each agent's slot. It moves entries, so it runs at the
// start of a pass and not during one.
void NavigationSystem::Compact() {
    size_t to = 0;
    for (size_t i = 0; i < _agents.size(); ++i) {
        if (!_agents[i].agent) continue;
        _agents[to] = _agents[i];
        _agents[to].agent->_slot = uint32_t(to);
        ++to;
    }
    _agents.resize(to);
    _holes = 0;
}

void NavigationSystem::OnAnimate(float dt) {
    if (_holes) Compact();
    // A new or cleared mesh concerns resting agents too, so they are all woken.
    if (_generation != NavMesh::Generation()) {
        _generation = NavMesh::Generation();
        for (Entry& e : _agents) e.restCount = NotResting;
    }
    // Agents registered by a step wait for the next pass.
    const size_t count = _agents.size();
    for (size_t i = 0; i < count; ++i) {
        {
            // The reference ends with this block, because the step below may grow the list and
            // move its entries.
            const Entry& e = _agents[i];
            // A resting agent costs one comparison: it is skipped while its transform's change
            // count is the one noted when it came to rest.
            if (!e.agent || e.transform->changeCount() == e.restCount) continue;
        }
        NavAgent* a = _agents[i].agent;
        if (!a->isActiveAndEnabled()) continue;
        bool rests = false;
        // An exception ends only this agent's step. rests stays false, so the agent is tried again
        // in the next pass.
        try {
            a->Step(dt);
            rests = a->_restful;
        } catch (const std::exception& e) {
            Log::Error(fmt::format("NavAgent step failed: {0}", e.what()), a->gameObject());
        } catch (...) {
            Log::Error("NavAgent step failed", a->gameObject());
        }
        Entry& e = _agents[i];  // by index: a step may have registered another agent
        // The step may have disabled the agent and emptied its place, so nothing is noted for it.
        if (e.agent != a) continue;
        // A step that baked or cleared the mesh leaves every agent awake for the next pass.
        e.restCount = rests && _generation == NavMesh::Generation() ? e.transform->changeCount() : NotResting;
    }
}

void NavigationSystem::OnShutdown() {
    // Agents that outlive the shutdown forget their slots, so their destructors do not touch the
    // cleared list.
    for (Entry& e : _agents)
        if (e.agent) e.agent->_slot = UINT32_MAX;
    _agents.clear();
    _holes = 0;
    NavMesh::Clear();
    NavMesh::ClearOffMeshLinks();
    NavMesh::SetBakeStore({});  // the kept bakes stay: the next run of the same level loads them
}

bool NavMesh::BakeFromColliders(const NavBakeSettings& settings, int layerMask) {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    Physics::CollectWalkableTriangles(layerMask, vertices, indices);
    if (indices.empty()) {
        Log::Warning("No walkable colliders to bake a navigation mesh from");
        // Drops the old mesh, so that agents do not go on walking on a level whose colliders are
        // gone.
        Clear();
        return false;
    }
    return Bake(vertices, indices, settings);
}
