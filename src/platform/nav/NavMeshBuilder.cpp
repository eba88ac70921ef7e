#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/ContentError.h"

namespace platform {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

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
constexpr int kMaxGridSide = 4096;  // cells; a bigger floor needs a coarser cell size

/// One bake: its input, settings and Recast state.
class Bake {
 public:
  Bake(const NavBakeInput& input, const NavBakeSettings& settings) : input_(input), settings_(settings) {}

  NavMeshPtr Run() {
    if (input_.floors.empty()) Fail("there is no NavFloor");
    Configure();
    RasterizeFloors();
    BuildCompactField();
    for (const NavBoxCorners& box : input_.obstacles) MarkObstacle(box);
    Check(rcErodeWalkableArea(&ctx_, cfg_.walkableRadius, *chf_), "eroding the walkable area");
    BuildPolygons();
    return MakeDetourMesh();
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw ContentError("NAV: scene \"" + input_.sceneName + "\": " + what);
  }
  void Check(bool ok, const char* step) const {
    if (!ok) Fail(std::string("Recast failed ") + step);
  }

  void Configure() {
    Vec3 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    for (const NavBoxCorners& box : input_.floors)
      for (const Vec3& c : box) lo = glm::min(lo, c), hi = glm::max(hi, c);
    lo.y -= settings_.cellHeight;
    hi.y += settings_.agentHeight;
    std::memset(&cfg_, 0, sizeof cfg_);
    cfg_.cs = settings_.cellSize;
    cfg_.ch = settings_.cellHeight;
    cfg_.walkableSlopeAngle = settings_.agentMaxSlope;
    cfg_.walkableHeight = int(std::ceil(settings_.agentHeight / cfg_.ch));
    cfg_.walkableClimb = int(std::floor(settings_.agentMaxClimb / cfg_.ch));
    cfg_.walkableRadius = int(std::ceil(settings_.agentRadius / cfg_.cs));
    cfg_.maxEdgeLen = int(12.f / cfg_.cs);
    cfg_.maxSimplificationError = 1.3f;
    cfg_.minRegionArea = 8 * 8;
    cfg_.mergeRegionArea = 20 * 20;
    cfg_.maxVertsPerPoly = 6;
    cfg_.detailSampleDist = cfg_.cs * 6.f;
    cfg_.detailSampleMaxError = cfg_.ch;
    rcVcopy(cfg_.bmin, &lo.x);
    rcVcopy(cfg_.bmax, &hi.x);
    rcCalcGridSize(cfg_.bmin, cfg_.bmax, cfg_.cs, &cfg_.width, &cfg_.height);
    if (cfg_.width > kMaxGridSide || cfg_.height > kMaxGridSide)
      Fail("the floors span " + std::to_string(hi.x - lo.x) + " x " + std::to_string(hi.z - lo.z) +
           " m, too large for the cell size");
  }

  void RasterizeFloors() {
    hf_.reset(rcAllocHeightfield());
    Check(hf_ && rcCreateHeightfield(&ctx_, *hf_, cfg_.width, cfg_.height, cfg_.bmin, cfg_.bmax, cfg_.cs, cfg_.ch),
          "allocating the heightfield");
    const float walkableCos = std::cos(glm::radians(settings_.agentMaxSlope));
    for (const NavBoxCorners& box : input_.floors) RasterizeBox(box, walkableCos);
    rcFilterLowHangingWalkableObstacles(&ctx_, cfg_.walkableClimb, *hf_);
    rcFilterLedgeSpans(&ctx_, cfg_.walkableHeight, cfg_.walkableClimb, *hf_);
    rcFilterWalkableLowHeightSpans(&ctx_, cfg_.walkableHeight, *hf_);
  }

  // Corners of face `axis`/`side` of a box, in order around the face (bits as in WorldBoxCorners).
  static std::array<int, 4> FaceCorners(int axis, int side) {
    const int a = 1 << ((axis + 1) % 3), b = 1 << ((axis + 2) % 3), s = side << axis;
    return {s, s | a, s | a | b, s | b};
  }

  // Each triangle is walkable when its outward normal is within the slope limit; the winding of the corners does
  // not matter, so mirrored (negatively scaled) floors work too.
  void RasterizeBox(const NavBoxCorners& box, float walkableCos) {
    Vec3 middle{0.f};
    for (const Vec3& c : box) middle += c / 8.f;
    for (int axis = 0; axis < 3; ++axis)
      for (int side = 0; side < 2; ++side) {
        const auto f = FaceCorners(axis, side);
        const Vec3 faceMiddle = (box[f[0]] + box[f[1]] + box[f[2]] + box[f[3]]) / 4.f;
        RasterizeTriangle(box[f[0]], box[f[1]], box[f[2]], faceMiddle - middle, walkableCos);
        RasterizeTriangle(box[f[0]], box[f[2]], box[f[3]], faceMiddle - middle, walkableCos);
      }
  }

  void RasterizeTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, float walkableCos) {
    Vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    if (length < 1e-9f) return;  // the sides of a flat sheet
    const float facing = glm::dot(n, outward);
    if (facing < 0.f || (facing == 0.f && n.y < 0.f)) n = -n;  // a flat sheet's faces count as facing up
    const unsigned char area = n.y / length > walkableCos ? RC_WALKABLE_AREA : RC_NULL_AREA;
    Check(rcRasterizeTriangle(&ctx_, &a.x, &b.x, &c.x, area, *hf_, cfg_.walkableClimb), "rasterizing a floor");
  }

  void BuildCompactField() {
    chf_.reset(rcAllocCompactHeightfield());
    Check(chf_ && rcBuildCompactHeightfield(&ctx_, cfg_.walkableHeight, cfg_.walkableClimb, *hf_, *chf_),
          "compacting the heightfield");
    hf_.reset();
  }

  // Marking before erosion makes the erosion keep agents a radius away from the obstacle too.
  void MarkObstacle(const NavBoxCorners& box) {
    const std::vector<float> hull = FootprintHull(box);
    if (hull.size() < 9) return;  // no footprint: nothing to block
    float lowest = box[0].y, highest = box[0].y;
    for (const Vec3& c : box) lowest = std::min(lowest, c.y), highest = std::max(highest, c.y);
    rcMarkConvexPolyArea(&ctx_, hull.data(), int(hull.size() / 3), lowest - settings_.agentHeight, highest,
                         RC_NULL_AREA, *chf_);
  }

  // Convex hull of the corners seen from above (monotone chain), as x, y, z triples.
  static std::vector<float> FootprintHull(const NavBoxCorners& box) {
    std::vector<Vec2> pts;
    for (const Vec3& c : box) pts.emplace_back(c.x, c.z);
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto turn = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 1e-9f) --k;
      hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
      while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 1e-9f) --k;
      hull[k++] = pts[i];
    }
    std::vector<float> out;
    for (size_t i = 0; i + 1 < k; ++i) out.insert(out.end(), {hull[i].x, 0.f, hull[i].y});
    return out;
  }

  void BuildPolygons() {
    Check(rcBuildDistanceField(&ctx_, *chf_), "building the distance field");
    Check(rcBuildRegions(&ctx_, *chf_, 0, cfg_.minRegionArea, cfg_.mergeRegionArea), "building regions");
    ContoursPtr contours(rcAllocContourSet());
    Check(contours && rcBuildContours(&ctx_, *chf_, cfg_.maxSimplificationError, cfg_.maxEdgeLen, *contours),
          "tracing contours");
    polys_.reset(rcAllocPolyMesh());
    Check(polys_ && rcBuildPolyMesh(&ctx_, *contours, cfg_.maxVertsPerPoly, *polys_), "building polygons");
    if (polys_->npolys == 0)
      Fail("its " + std::to_string(input_.floors.size()) + " floor(s) and " + std::to_string(input_.obstacles.size()) +
           " obstacle(s) leave no walkable area");
    detail_.reset(rcAllocPolyMeshDetail());
    Check(detail_ && rcBuildPolyMeshDetail(&ctx_, *polys_, *chf_, cfg_.detailSampleDist, cfg_.detailSampleMaxError,
                                           *detail_),
          "building the detail mesh");
    for (int i = 0; i < polys_->npolys; ++i) polys_->flags[i] = kWalkableFlag;
  }

  NavMeshPtr MakeDetourMesh() const {
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof params);
    params.verts = polys_->verts;
    params.vertCount = polys_->nverts;
    params.polys = polys_->polys;
    params.polyAreas = polys_->areas;
    params.polyFlags = polys_->flags;
    params.polyCount = polys_->npolys;
    params.nvp = polys_->nvp;
    params.detailMeshes = detail_->meshes;
    params.detailVerts = detail_->verts;
    params.detailVertsCount = detail_->nverts;
    params.detailTris = detail_->tris;
    params.detailTriCount = detail_->ntris;
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.agentMaxClimb;
    rcVcopy(params.bmin, polys_->bmin);
    rcVcopy(params.bmax, polys_->bmax);
    params.cs = cfg_.cs;
    params.ch = cfg_.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) Fail("Detour could not pack the mesh (too many vertices)");
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
      dtFree(data);
      Fail("Detour could not load the mesh");
    }
    return mesh;
  }

  const NavBakeInput& input_;
  const NavBakeSettings& settings_;
  rcContext ctx_{false};
  rcConfig cfg_;
  HeightfieldPtr hf_;
  CompactPtr chf_;
  PolyMeshPtr polys_;
  DetailMeshPtr detail_;
};

}  // namespace

NavMeshPtr BakeNavMesh(const NavBakeInput& input, const NavBakeSettings& settings) {
  return Bake(input, settings).Run();
}

}  // namespace platform
