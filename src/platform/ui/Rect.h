#pragma once
// An axis-aligned rectangle in some 2D space (a rectangle's own local space, or screen pixels).
#include "platform/Math.h"

namespace platform {

/// Position of the minimum corner, and size.
struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;

  bool operator==(const Rect&) const = default;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges count as inside.
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  /// The overlap of two rectangles; empty (zero size) when they do not overlap.
  Rect Intersect(const Rect& o) const;
  /// The smallest rectangle holding both points.
  static Rect FromCorners(Vec2 a, Vec2 b);
};

inline Rect Rect::FromCorners(Vec2 a, Vec2 b) {
  const Vec2 lo = glm::min(a, b);
  const Vec2 hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

inline Rect Rect::Intersect(const Rect& o) const {
  const Vec2 lo = glm::max(min(), o.min());
  const Vec2 hi = glm::max(lo, glm::min(max(), o.max()));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace platform
