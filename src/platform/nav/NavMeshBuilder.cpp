/*
 * Turns world-space boxes into a tiled Detour mesh: the constructor lays a grid over the floors,
 * and a Tile runs the Recast stages for one place in that grid. Inside a Tile the data goes from
 * heightfield to compact field, where obstacles are cut out and edges eroded, then to contours,
 * polygons and a packed block of bytes. Full bakes and partial rebuilds both choose a list of
 * places and hand it to BuildTiles, which builds them in parallel and inserts them on the calling
 * thread. The builder's members stay fixed after construction, so the threads read them without
 * locks.
 */
#include "platform/nav/NavMeshBuilder.h"

#include "platform/nav/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <thread>

#include "platform/ContentError.h"

namespace platform {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// The free function is a template argument, so the deleter holds no state and a pointer can be
// made from the raw allocation alone.
template <class T, void (*Free)(T*)>
struct RecastFree {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailMeshPtr = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

constexpr unsigned short kWalkableFlag = 1;
constexpr int kRefBits = 22;      // tile and polygon bits of a 32-bit polygon reference (the other 10 are its salt)
constexpr int kMaxTileBits = 12;  // leaves 10 bits, 1024 polygons, per tile
constexpr int kMaxTileCells = 1024;
// Threads that build tiles at once: a whole store bakes about four times as fast, while a shared machine keeps
// cores for everything else.
constexpr unsigned kMaxBakeThreads = 4;

// Tile data comes from Detour's own allocator, so it has to go back through dtFree and not through
// delete.
struct DetourFree {
  void operator()(unsigned char* data) const { dtFree(data); }
};
using TileData = std::unique_ptr<unsigned char, DetourFree>;

// The smallest number of bits whose power of two reaches `count`: 66 gives 7 (64 is too few, 128
// enough), and 1 gives 0.
int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// Corners of face `axis`/`side` of a box, in order around the face (bits as in WorldBoxCorners).
std::array<int, 4> FaceCorners(int axis, int side) {
  // Bit n of a corner's index is its side on axis n, so a face fixes one bit and walks through the
  // other two. Axis 0, side 1 gives a = 2, b = 4, s = 1 and the corners 1, 3, 7, 5.
  const int a = 1 << ((axis + 1) % 3), b = 1 << ((axis + 2) % 3), s = side << axis;
  return {s, s | a, s | a | b, s | b};
}

// Convex hull of the corners seen from above (monotone chain), as x, y, z triples.
std::vector<float> FootprintHull(const NavBoxCorners& box) {
  std::vector<Vec2> points;
  for (const Vec3& c : box) points.emplace_back(c.x, c.z);
  std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Twice the signed area of the triangle o, a, b. The loops below drop a point unless it turns by
  // more than the tolerance, which also removes doubles: an upright box projects its eight corners
  // onto four places and leaves four hull points.
  auto turn = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vec2> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 1e-9f) --k;
    hull[k++] = points[i];
  }
  // Starts at the second to last point, since the last already ends the lower chain. `lower` stops
  // the pops from eating into that finished chain.
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 1e-9f) --k;
    hull[k++] = points[i];
  }
  std::vector<float> out;
  // The closing point repeats the first one and is left out. The y stays 0 because Recast takes
  // the height range of the marked area separately.
  for (size_t i = 0; i + 1 < k; ++i) out.insert(out.end(), {hull[i].x, 0.f, hull[i].y});
  return out;
}

// Compares x and z only, with the Vec2's y holding z. Boxes that merely touch count as
// overlapping.
bool Overlaps(Vec2 lo, Vec2 hi, const float* bmin, const float* bmax) {
  return lo.x <= bmax[0] && hi.x >= bmin[0] && lo.y <= bmax[2] && hi.y >= bmin[2];
}

}  // namespace

/// One tile while it builds: its Recast configuration and intermediate fields.
struct NavMeshBuilder::Tile {
  Tile(const NavMeshBuilder& builder, int column, int row) : b(builder), column(column), row(row) { Configure(); }

  /// The tile's Detour data (free it with dtFree) and its size, or nullptr when the tile has nothing walkable.
  unsigned char* Build(int& size) {
    // The order is fixed: obstacles are marked on the compact field, which exists only after
    // Compact, and polygons are traced from what the erosion leaves.
    Rasterize();
    if (!Compact()) return nullptr;
    for (const Box& box : b.obstacles_)
      if (Overlaps(box.lo, box.hi, cfg.bmin, cfg.bmax)) MarkObstacle(box.corners);
    Check(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf), "eroding the walkable area");
    if (!BuildPolygons()) return nullptr;
    return Pack(size);
  }

  // Fail throws, so a stage never runs on the result of a failed one; the smart pointers free the
  // fields built so far.
  void Check(bool ok, const char* step) const {
    if (!ok) b.Fail(std::string("Recast failed ") + step);
  }

  void Configure() {
    const NavBakeSettings& s = b.settings_;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and the climb rounds down, so voxels do not grant an agent more
    // than the settings do. The defaults give 1.8 / 0.05 = 36 cells of height, 0.4 / 0.05 = 8 of
    // climb and 0.3 / 0.1 = 3 of radius.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Counted in cells: at a cell size of 0.1 m, 64 cells are 0.64 m². Smaller patches that do not
    // reach the tile's border are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.tileSize = b.tileCells_;
    cfg.borderSize = b.borderCells_;
    // The border lies on both sides: 96 cells and a border of 6 make a field 108 cells wide.
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    const float border = float(cfg.borderSize) * cfg.cs;
    // The bounds take in the border, so geometry of the neighbouring tiles is rasterized here too.
    // With a border of 0.6 m, column 0 starts 0.6 m before the floors do.
    cfg.bmin[0] = b.lo_.x + float(column) * b.tileSize_ - border;
    cfg.bmin[1] = b.lo_.y;
    cfg.bmin[2] = b.lo_.z + float(row) * b.tileSize_ - border;
    cfg.bmax[0] = b.lo_.x + float(column + 1) * b.tileSize_ + border;
    cfg.bmax[1] = b.hi_.y;
    cfg.bmax[2] = b.lo_.z + float(row + 1) * b.tileSize_ + border;
  }

  void Rasterize() {
    hf.reset(rcAllocHeightfield());
    Check(hf && rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
          "allocating a heightfield");
    const float walkableCos = std::cos(glm::radians(cfg.walkableSlopeAngle));
    for (const Box& box : b.floors_)
      if (Overlaps(box.lo, box.hi, cfg.bmin, cfg.bmax)) RasterizeBox(box.corners, walkableCos);
    // Has to run before the ledge filter: it makes low unwalkable spans walkable again, and would
    // otherwise undo what that filter removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
  }

  // Each triangle is walkable when its outward normal is within the slope limit; the winding of the corners does
  // not matter, so mirrored (negatively scaled) floors work too. Faces that look down are left out: they are never
  // ground, and a floor's underside is no ceiling (the stores have one storey), so they would only add spans below
  // the ground that the compact field drops, and they cost as much to rasterise as the tops.
  void RasterizeBox(const NavBoxCorners& box, float walkableCos) {
    Vec3 middle{0.f};
    for (const Vec3& c : box) middle += c / 8.f;
    for (int axis = 0; axis < 3; ++axis)
      for (int side = 0; side < 2; ++side) {
        const auto f = FaceCorners(axis, side);
        const Vec3 outward = (box[f[0]] + box[f[1]] + box[f[2]] + box[f[3]]) / 4.f - middle;
        // Upright sides have an outward y of 0 and pass; RasterizeTriangle then marks them
        // unwalkable. A level sheet without thickness gives 0 for its top and bottom alike, so
        // both are rasterized.
        if (outward.y < 0.f) continue;
        RasterizeTriangle(box[f[0]], box[f[1]], box[f[2]], outward, walkableCos);
        RasterizeTriangle(box[f[0]], box[f[2]], box[f[3]], outward, walkableCos);
      }
  }

  void RasterizeTriangle(Vec3 p, Vec3 q, Vec3 r, Vec3 outward, float walkableCos) {
    Vec3 n = glm::cross(q - p, r - p);
    const float length = glm::length(n);
    // Also keeps the division by `length` below away from zero.
    if (length < 1e-9f) return;  // the sides of a flat sheet
    const float facing = glm::dot(n, outward);
    if (facing < 0.f || (facing == 0.f && n.y < 0.f)) n = -n;  // a flat sheet's faces count as facing up
    // The y of the unit normal is the cosine of the slope. With a limit of 45 degrees (0.707) a 30
    // degree ramp (0.866) is walkable and a 60 degree one (0.5) is not.
    const unsigned char area = n.y / length > walkableCos ? RC_WALKABLE_AREA : RC_NULL_AREA;
    // The climb passed last lets a walkable span win over an unwalkable one when their tops are
    // that close, so a floor's own sides do not spoil its rim.
    Check(rcRasterizeTriangle(&ctx, &p.x, &q.x, &r.x, area, *hf, cfg.walkableClimb), "rasterizing a floor");
  }

  bool Compact() {
    chf.reset(rcAllocCompactHeightfield());
    Check(chf && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf),
          "compacting a heightfield");
    hf.reset();
    // Recast puts only walkable spans into the compact field, so a tile holding nothing but steep
    // faces counts as empty as well.
    return chf->spanCount > 0;
  }

  // Marking before erosion makes the erosion keep agents a radius away from the obstacle too.
  void MarkObstacle(const NavBoxCorners& box) {
    const std::vector<float> hull = FootprintHull(box);
    // Three floats a point, so fewer than 9 means fewer than three corners: a box seen edge-on
    // leaves two points, 6 floats.
    if (hull.size() < 9) return;  // no footprint: nothing to block
    float lowest = box[0].y, highest = box[0].y;
    for (const Vec3& c : box) {
      lowest = std::min(lowest, c.y);
      highest = std::max(highest, c.y);
    }
    // The range starts an agent's height below the box, so floor without head room is blocked too.
    // For a 1.8 m agent, a box whose underside is 1 m above the floor blocks from -0.8 m and
    // closes the floor; one at 2 m blocks from 0.2 m and leaves it open.
    rcMarkConvexPolyArea(&ctx, hull.data(), int(hull.size() / 3), lowest - b.settings_.agentHeight, highest,
                         RC_NULL_AREA, *chf);
  }

  bool BuildPolygons() {
    // Layer partitioning needs no distance field, which is why none is built first.
    Check(rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea), "building regions");
    ContoursPtr contours(rcAllocContourSet());
    Check(contours && rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours),
          "tracing contours");
    // An empty result is no error here. Passing it on would make Pack throw, since Detour refuses
    // to pack a tile without polygons.
    if (contours->nconts == 0) return false;
    polys.reset(rcAllocPolyMesh());
    Check(polys && rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys), "building polygons");
    if (polys->npolys == 0) return false;
    detail.reset(rcAllocPolyMeshDetail());
    Check(detail && rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail),
          "building a detail mesh");
    // Detour's query filter passes a polygon only when it shares a flag with the filter, so one
    // left at 0 could not be walked on.
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = kWalkableFlag;
    return true;
  }

  unsigned char* Pack(int& size) const {
    dtNavMeshCreateParams params;
    // Zeroing leaves the off-mesh connections empty, as they are not set below.
    std::memset(&params, 0, sizeof params);
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these three in metres, unlike the cell counts in cfg.
    params.walkableHeight = b.settings_.agentHeight;
    params.walkableRadius = b.settings_.agentRadius;
    params.walkableClimb = b.settings_.agentMaxClimb;
    params.tileX = column;
    params.tileY = row;
    // These bounds are not those of cfg: Recast has already taken the border off them, so the tile
    // covers exactly its place in the grid.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &size)) b.Fail("Detour could not pack a tile (too many vertices)");
    return data;
  }

  const NavMeshBuilder& b;
  const int column, row;
  // `false` switches Recast's logging and timers off. Each Tile has its own context, so threads
  // building tiles share none.
  rcContext ctx{false};
  rcConfig cfg;
  HeightfieldPtr hf;
  CompactPtr chf;
  PolyMeshPtr polys;
  DetailMeshPtr detail;
};

NavMeshBuilder::NavMeshBuilder(NavBakeInput input, NavBakeSettings settings)
    : input_(std::move(input)), settings_(settings) {
  // Checked first, because without a floor the bounds below would keep their inverted starting
  // values.
  if (input_.floors.empty()) Fail("there is no NavFloor");
  auto boxOf = [](const NavBoxCorners& corners) {
    Box box{corners, Vec2{std::numeric_limits<float>::max()}, Vec2{std::numeric_limits<float>::lowest()}};
    for (const Vec3& c : corners) {
      box.lo = glm::min(box.lo, Vec2{c.x, c.z});
      box.hi = glm::max(box.hi, Vec2{c.x, c.z});
    }
    return box;
  };
  lo_ = Vec3{std::numeric_limits<float>::max()};
  hi_ = Vec3{std::numeric_limits<float>::lowest()};
  for (const NavBoxCorners& f : input_.floors) {
    floors_.push_back(boxOf(f));
    for (const Vec3& c : f) {
      lo_ = glm::min(lo_, c);
      hi_ = glm::max(hi_, c);
    }
  }
  for (const NavBoxCorners& o : input_.obstacles) obstacles_.push_back(boxOf(o));
  // Only the vertical range is widened here; Configure adds the horizontal border tile by tile.
  // Obstacles do not enter the bounds, since they can only take ground away.
  lo_.y -= settings_.cellHeight;
  hi_.y += settings_.agentHeight;
  // The radius in cells plus 3, which is 6 with the defaults. Erosion near a tile's edge thus sees
  // the ground beyond it, and neighbouring tiles meet without a gap.
  borderCells_ = int(std::ceil(settings_.agentRadius / settings_.cellSize)) + 3;
  // Doubles the tile side until the tile count fits its bits: 96, 192, 384, 768, and 1536 is
  // refused. Floors of 100 x 50 m fit at once with 9.6 m tiles: 11 x 6 = 66 tiles, 7 bits.
  for (tileCells_ = settings_.tileCells;; tileCells_ *= 2) {
    if (tileCells_ > kMaxTileCells)
      Fail("the floors span " + std::to_string(hi_.x - lo_.x) + " x " + std::to_string(hi_.z - lo_.z) +
           " m, too large for the cell size");
    tileSize_ = float(tileCells_) * settings_.cellSize;
    columns_ = std::max(1, int(std::ceil((hi_.x - lo_.x) / tileSize_)));
    rows_ = std::max(1, int(std::ceil((hi_.z - lo_.z) / tileSize_)));
    tileBits_ = BitsFor(columns_ * rows_);
    if (tileBits_ <= kMaxTileBits) break;
  }
}

NavMeshBuilder::~NavMeshBuilder() = default;

void NavMeshBuilder::Fail(const std::string& what) const {
  throw ContentError("NAV: scene \"" + input_.sceneName + "\": " + what);
}

dtNavMeshParams NavMeshBuilder::Params() const {
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  rcVcopy(params.orig, &lo_.x);
  params.tileWidth = params.tileHeight = tileSize_;
  // Room for twice the tiles, so that floors added along the grid's far sides (a store that grows) still fit.
  const int bits = std::min(tileBits_ + 1, kMaxTileBits);
  // Tiles and polygons share the 22 bits, so room for one is taken from the other: 7 tile bits
  // become 8, giving 256 tiles of up to 16384 polygons.
  params.maxTiles = 1 << bits;
  params.maxPolys = 1 << (kRefBits - bits);
  return params;
}

NavMeshPtr NavMeshBuilder::BuildMesh() const {
  const dtNavMeshParams params = Params();
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) Fail("Detour could not allocate the mesh");
  std::vector<TileCoord> tiles;
  for (int row = 0; row < rows_; ++row)
    for (int column = 0; column < columns_; ++column) tiles.push_back({column, row});
  BuildTiles(*mesh, tiles);
  RequireWalkableArea(*mesh);
  return mesh;
}

NavMeshPtr NavMeshBuilder::BuildMesh(const NavMeshCache& cache) const {
  const std::uint64_t key = NavMeshCache::Key(input_, settings_);
  NavMeshPtr mesh = cache.Load(input_.sceneName, key, Params());
  // A kept mesh with a tile outside this grid is treated like a missing one and baked anew.
  if (mesh && Covered(*mesh)) {
    RequireWalkableArea(*mesh);
    return mesh;
  }
  mesh = BuildMesh();
  // Reached only when the bake succeeded, since BuildMesh throws for a failed or empty one.
  cache.Store(input_.sceneName, key, *mesh);
  return mesh;
}

void NavMeshBuilder::RequireWalkableArea(const dtNavMesh& mesh) const {
  int polygons = 0;
  // Walks over slots, not tiles: a slot without a header is unused.
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile->header) polygons += tile->header->polyCount;
  if (polygons == 0)
    Fail("its " + std::to_string(input_.floors.size()) + " floor(s) and " + std::to_string(input_.obstacles.size()) +
         " obstacle(s) leave no walkable area");
}

// Every tile of a kept mesh lies in this builder's grid, where RebuildTiles can replace it.
bool NavMeshBuilder::Covered(const dtNavMesh& mesh) const {
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile->header)
      if (tile->header->x < 0 || tile->header->x >= columns_ || tile->header->y < 0 || tile->header->y >= rows_)
        return false;
  return true;
}

bool NavMeshBuilder::Fits(const dtNavMesh& mesh) const {
  const dtNavMeshParams& params = *mesh.getParams();
  // The origin and tile size must match exactly, or new tiles would be shifted against the old
  // ones. The tile count may grow: a mesh made for 66 tiles has 256 slots and still fits a grid
  // that needs 8 bits.
  return params.orig[0] == lo_.x && params.orig[1] == lo_.y && params.orig[2] == lo_.z &&
         params.tileWidth == tileSize_ && params.tileHeight == tileSize_ && params.maxTiles >= (1 << tileBits_);
}

int NavMeshBuilder::RebuildTiles(dtNavMesh& mesh, const std::vector<NavArea>& areas) const {
  // A tile bakes with a border of cells around it, so a change that far outside still alters it.
  const float reach = float(borderCells_) * settings_.cellSize;
  // Clamping keeps the index inside the grid, so an area beyond it falls on the nearest edge tile.
  // With the origin at 0, 9.6 m tiles and a reach of 0.6 m, a change from x = 10 to 12 covers 9.4
  // to 12.6 and touches columns 0 and 1.
  auto tileAt = [&](float world, float origin, int count) {
    return std::clamp(int(std::floor((world - origin) / tileSize_)), 0, count - 1);
  };
  // One mark per tile, so a tile under several areas is still rebuilt once.
  std::vector<bool> touched(size_t(columns_ * rows_), false);
  for (const NavArea& area : areas)
    for (int row = tileAt(area.lo.y - reach, lo_.z, rows_); row <= tileAt(area.hi.y + reach, lo_.z, rows_); ++row)
      for (int column = tileAt(area.lo.x - reach, lo_.x, columns_);
           column <= tileAt(area.hi.x + reach, lo_.x, columns_); ++column)
        touched[size_t(row * columns_ + column)] = true;
  std::vector<TileCoord> tiles;
  for (int row = 0; row < rows_; ++row)
    for (int column = 0; column < columns_; ++column)
      if (touched[size_t(row * columns_ + column)]) tiles.push_back({column, row});
  BuildTiles(mesh, tiles);
  return int(tiles.size());
}

void NavMeshBuilder::BuildTiles(dtNavMesh& mesh, const std::vector<TileCoord>& tiles) const {
  struct Built {
    TileData data;
    int size = 0;
    std::exception_ptr error;
  };
  // Sized before any thread starts and never resized; each thread writes only the entries whose
  // index it drew, so no lock is needed.
  std::vector<Built> built(tiles.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic increment hands each index to one thread, and a thread ends when it draws one
    // past the last.
    for (size_t i; (i = next++) < tiles.size();) try {
        built[i].data.reset(Tile(*this, tiles[i].column, tiles[i].row).Build(built[i].size));
      } catch (...) {
        // An exception leaving a helper thread would terminate the program, so it is kept for the
        // calling thread to rethrow.
        built[i].error = std::current_exception();
      }
  };
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  const size_t threads = std::min<size_t>({tiles.size(), kMaxBakeThreads, std::max(1u, std::thread::hardware_concurrency())});
  {
    // The jthreads join when this scope closes, so every entry is complete before it is read. The
    // calling thread works too, so the helpers count from 1.
    std::vector<std::jthread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
  }
  for (const Built& b : built)
    if (b.error) std::rethrow_exception(b.error);
  for (size_t i = 0; i < tiles.size(); ++i) {
    // The old tile has to go first, because Detour refuses a tile at an occupied place. A tile
    // that came back empty then leaves its place empty.
    if (const dtTileRef old = mesh.getTileRefAt(tiles[i].column, tiles[i].row, 0)) mesh.removeTile(old, nullptr, nullptr);
    if (!built[i].data) continue;
    // With DT_TILE_FREE_DATA the mesh frees the data later, but only once it has accepted it; on
    // failure `built` still owns the data and frees it.
    if (dtStatusFailed(mesh.addTile(built[i].data.get(), built[i].size, DT_TILE_FREE_DATA, 0, nullptr)))
      Fail("Detour could not add a tile");
    built[i].data.release();  // the mesh owns it now
  }
}

// The mesh refers to nothing in the builder, so the temporary may be destroyed on return.
NavMeshPtr BakeNavMesh(const NavBakeInput& input, const NavBakeSettings& settings) {
  return NavMeshBuilder(input, settings).BuildMesh();
}

}  // namespace platform
