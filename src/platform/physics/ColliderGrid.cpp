/*
 * Bins collider slots by the x-z cells their bounds cover, and keeps the state that the visits in
 * the header read. Insert and Move turn bounds into a cell range, Place enters the slot in the
 * buckets or on the large list, and Unplace undoes that from the stored range, so the stored range
 * must stay untouched in between. A slot must be inserted before it is moved or removed, which
 * asserts check. ClipToExtent cuts a ray down to the occupied rectangle, so that even an infinite
 * one crosses a finite run of cells.
 */
#include "platform/physics/ColliderGrid.h"

#include <algorithm>
#include <cassert>

namespace platform {

void ColliderGrid::Insert(int slot, Vec3 min, Vec3 max) {
  assert(slot >= 0);
  if (size_t(slot) >= placements_.size()) {
    placements_.resize(size_t(slot) + 1);
    visited_.resize(size_t(slot) + 1, 0);
  }
  assert(!placements_[size_t(slot)].present && "slot binned twice");
  placements_[size_t(slot)].present = true;
  Place(slot, CellsOf(min, max));
}

void ColliderGrid::Move(int slot, Vec3 min, Vec3 max) {
  assert(size_t(slot) < placements_.size() && placements_[size_t(slot)].present);
  const CellRange cells = CellsOf(min, max);
  if (cells == placements_[size_t(slot)].cells) return;
  Unplace(slot);
  Place(slot, cells);
}

void ColliderGrid::Remove(int slot) {
  assert(size_t(slot) < placements_.size() && placements_[size_t(slot)].present);
  Unplace(slot);
  placements_[size_t(slot)].present = false;
}

void ColliderGrid::Place(int slot, const CellRange& cells) {
  Placement& bin = placements_[size_t(slot)];
  bin.cells = cells;
  // A range that counts to zero or less would enter no bucket and be lost to queries, so it goes
  // on the large list too.
  bin.large = cells.count() > kMaxCells || cells.count() <= 0;
  ++binnedCount_;
  if (bin.large) {
    large_.push_back(slot);
    return;
  }
  GrowExtent(cells);
  for (int x = cells.x0; x <= cells.x1; ++x)
    for (int z = cells.z0; z <= cells.z1; ++z) buckets_[size_t(BucketOf(x, z))].push_back(slot);
}

void ColliderGrid::Unplace(int slot) {
  const Placement& bin = placements_[size_t(slot)];
  --binnedCount_;
  if (bin.large) {
    std::erase(large_, slot);
    return;
  }
  // One entry was added per cell, so one is taken out per cell (cells may share a bucket).
  for (int x = bin.cells.x0; x <= bin.cells.x1; ++x)
    for (int z = bin.cells.z0; z <= bin.cells.z1; ++z) {
      auto& bucket = buckets_[size_t(BucketOf(x, z))];
      auto it = std::find(bucket.begin(), bucket.end(), slot);
      assert(it != bucket.end());
      *it = bucket.back();
      bucket.pop_back();
    }
  if (binnedCount_ == 0) extent_ = CellRange{};
}

void ColliderGrid::GrowExtent(const CellRange& cells) {
  if (extent_.count() <= 0 || extent_.x1 < extent_.x0) {
    extent_ = cells;
    return;
  }
  extent_.x0 = std::min(extent_.x0, cells.x0);
  extent_.z0 = std::min(extent_.z0, cells.z0);
  extent_.x1 = std::max(extent_.x1, cells.x1);
  extent_.z1 = std::max(extent_.z1, cells.z1);
}

bool ColliderGrid::BeginVisit() {
  if (binnedCount_ == 0) return false;
  // New slots start with stamp 0, so after the counter wraps 0 must be skipped, or unvisited slots
  // would pass as already reported.
  if (++stamp_ == 0) {
    std::fill(visited_.begin(), visited_.end(), 0u);
    stamp_ = 1;
  }
  return true;
}

bool ColliderGrid::ClipToExtent(Vec2 origin, Vec2 direction, float maxDistance, Vec2& from, Vec2& to) const {
  if (extent_.x1 < extent_.x0) return false;
  // Cell indices are inclusive, hence the + 1 on the far side: cells 0 to 2 span 0 to 12 units.
  const Vec2 lo{float(extent_.x0) * kCellSize, float(extent_.z0) * kCellSize};
  const Vec2 hi{float(extent_.x1 + 1) * kCellSize, float(extent_.z1 + 1) * kCellSize};
  // Slabs on the ray's parameter; a ray with no x-z motion stays on one point.
  float t0 = 0.f, t1 = maxDistance;
  for (int axis = 0; axis < 2; ++axis) {
    if (direction[axis] == 0.f) {
      if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
      continue;
    }
    float a = (lo[axis] - origin[axis]) / direction[axis], b = (hi[axis] - origin[axis]) / direction[axis];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  // Returning here keeps a vertical ray of infinite length from multiplying zero by infinity
  // below, which would give NaN.
  if (direction.x == 0.f && direction.y == 0.f) {
    from = to = origin;
    return true;
  }
  from = origin + direction * t0;
  to = origin + direction * t1;
  return true;
}

}  // namespace platform
