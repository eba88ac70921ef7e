#pragma once
// The broad phase of the physics: a uniform grid of 4 m cells on the x-z plane, hashed into a fixed table of buckets,
// that bins each collider slot by the cells its bounds cover. Queries visit only the slots binned in the cells they
// cover; the exact test is the caller's. A slot whose bounds cover more than 256 cells (a street, a whole floor) is
// kept on a short list that every query visits instead.
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Math.h"

namespace platform {

class ColliderGrid {
 public:
  static constexpr float kCellSize = 4.f;

  /// Bins `slot` (a small non-negative index) by the x-z extent of the box [min, max]; Move re-bins it, and does
  /// nothing when the covered cells stay the same.
  void Insert(int slot, Vec3 min, Vec3 max);
  void Move(int slot, Vec3 min, Vec3 max);
  void Remove(int slot);

  /// Calls visit(slot) once for every slot that may overlap the x-z extent of [min, max].
  template <class F>
  void VisitBox(Vec3 min, Vec3 max, F&& visit);
  /// Calls visit(slot) once for every slot that may meet the ray from `origin` along `direction` up to
  /// `maxDistance` (which may be infinite): the x-z cells the ray crosses.
  template <class F>
  void VisitRay(Vec3 origin, Vec3 direction, float maxDistance, F&& visit);

 private:
  struct CellRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // inclusive; empty when x1 < x0
    bool operator==(const CellRange&) const = default;
    long long count() const { return (long long)(x1 - x0 + 1) * (z1 - z0 + 1); }
  };
  struct Placement {
    CellRange cells;
    bool present = false;
    bool large = false;
  };
  static constexpr int kBucketCount = 4096;  // power of two
  static constexpr long long kMaxCells = 256;

  static int CellOf(float coordinate);
  static CellRange CellsOf(Vec3 min, Vec3 max);
  static int BucketOf(int x, int z);
  void Place(int slot, const CellRange& cells);
  void Unplace(int slot);
  void GrowExtent(const CellRange& cells);
  // Starts a visit with a fresh stamp; false when nothing is binned at all.
  bool BeginVisit();
  template <class F>
  void VisitBucket(int bucket, F& visit);
  template <class F>
  void VisitLarge(F& visit);
  template <class F>
  void VisitAll(F& visit);
  // The part of the ray's x-z shadow inside the occupied extent; false when it misses it.
  bool ClipToExtent(Vec2 origin, Vec2 direction, float maxDistance, Vec2& from, Vec2& to) const;

  std::vector<std::vector<int>> buckets_ = std::vector<std::vector<int>>(kBucketCount);
  std::vector<int> large_;
  std::vector<Placement> placements_;    // by slot
  std::vector<unsigned> visited_;        // by slot: the visit stamp that last reported it
  unsigned stamp_ = 0;
  CellRange extent_;                     // every cell ever binned since the grid was last empty
  int binnedCount_ = 0;
};

// --- Cells (inline: every query and every move asks for them) --------------------------------------------------

inline int ColliderGrid::CellOf(float coordinate) {
  constexpr float kLimit = 1e6f;  // far-off or broken coordinates clamp to the edge cells instead of overflowing
  const float cell = coordinate * (1.f / kCellSize);
  if (!(cell > -kLimit)) return -int(kLimit);
  if (!(cell < kLimit)) return int(kLimit);
  const int truncated = int(cell);  // rounds toward zero; a floor without the library call
  return cell < float(truncated) ? truncated - 1 : truncated;
}

inline ColliderGrid::CellRange ColliderGrid::CellsOf(Vec3 min, Vec3 max) {
  return CellRange{CellOf(min.x), CellOf(min.z), CellOf(max.x), CellOf(max.z)};
}

inline int ColliderGrid::BucketOf(int x, int z) {
  const unsigned h = unsigned(x) * 73856093u ^ unsigned(z) * 19349663u;
  return int(h & unsigned(kBucketCount - 1));
}

// --- Visits ----------------------------------------------------------------------------------------------------

template <class F>
void ColliderGrid::VisitBucket(int bucket, F& visit) {
  for (int slot : buckets_[size_t(bucket)]) {
    if (visited_[size_t(slot)] == stamp_) continue;
    visited_[size_t(slot)] = stamp_;
    visit(slot);
  }
}

template <class F>
void ColliderGrid::VisitLarge(F& visit) {
  for (int slot : large_) visit(slot);
}

template <class F>
void ColliderGrid::VisitAll(F& visit) {
  for (int b = 0; b < kBucketCount; ++b) VisitBucket(b, visit);
  VisitLarge(visit);
}

template <class F>
void ColliderGrid::VisitBox(Vec3 min, Vec3 max, F&& visit) {
  if (!BeginVisit()) return;
  const CellRange cells = CellsOf(min, max);
  if (cells.count() > kBucketCount || cells.count() <= 0) return VisitAll(visit);
  for (int x = cells.x0; x <= cells.x1; ++x)
    for (int z = cells.z0; z <= cells.z1; ++z) VisitBucket(BucketOf(x, z), visit);
  VisitLarge(visit);
}

template <class F>
void ColliderGrid::VisitRay(Vec3 origin, Vec3 direction, float maxDistance, F&& visit) {
  if (!BeginVisit()) return;
  Vec2 a, b;
  if (ClipToExtent({origin.x, origin.z}, {direction.x, direction.z}, maxDistance, a, b)) {
    // Walks the cells the segment crosses, in order (Amanatides and Woo).
    int x = CellOf(a.x), z = CellOf(a.y);
    const int xEnd = CellOf(b.x), zEnd = CellOf(b.y);
    const Vec2 d = b - a;
    const int stepX = d.x > 0.f ? 1 : -1, stepZ = d.y > 0.f ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    const float deltaX = d.x != 0.f ? kCellSize / std::abs(d.x) : inf;
    const float deltaZ = d.y != 0.f ? kCellSize / std::abs(d.y) : inf;
    float nextX = d.x != 0.f ? ((float(x) + (stepX > 0 ? 1.f : 0.f)) * kCellSize - a.x) / d.x : inf;
    float nextZ = d.y != 0.f ? ((float(z) + (stepZ > 0 ? 1.f : 0.f)) * kCellSize - a.y) / d.y : inf;
    long long steps = (long long)std::abs(xEnd - x) + std::abs(zEnd - z) + 1;
    if (steps > kBucketCount) {
      VisitAll(visit);
      return;
    }
    while (steps-- > 0) {
      VisitBucket(BucketOf(x, z), visit);
      if (x == xEnd && z == zEnd) return VisitLarge(visit);
      if (nextX < nextZ) {
        x += stepX;
        nextX += deltaX;
      } else {
        z += stepZ;
        nextZ += deltaZ;
      }
    }
    VisitBucket(BucketOf(xEnd, zEnd), visit);  // rounding may end the walk one cell short
  }
  VisitLarge(visit);
}

}  // namespace platform
