#pragma once
// The world-space form that every collider and query probe reduces to, and the exact tests between them.
#include <optional>

#include "platform/Math.h"

namespace platform {

/// An axis-aligned core box grown by a radius, in world units. A box collider is its axis-aligned bounds with
/// radius 0, a sphere is a point core, an upright capsule a vertical segment core. Any pair of these meets exactly
/// when the distance between their cores is at most the sum of their radii.
struct Shape {
  Vec3 min{0.f};  ///< core box corners; min <= max on every axis
  Vec3 max{0.f};
  float radius = 0.f;

  static Shape Box(Vec3 center, Vec3 halfExtents);
  static Shape Sphere(Vec3 center, float radius);
  /// Upright: the core runs from center.y - halfSegment to center.y + halfSegment.
  static Shape Capsule(Vec3 center, float radius, float halfSegment);

  /// The axis-aligned box around the whole shape.
  Vec3 boundsMin() const { return min - Vec3(radius); }
  Vec3 boundsMax() const { return max + Vec3(radius); }
};

/// Squared distance between two axis-aligned boxes; 0 when they touch or overlap.
/// Inline: the broad phase asks this of every candidate it visits.
inline float BoxDistanceSquared(Vec3 aMin, Vec3 aMax, Vec3 bMin, Vec3 bMax) {
  // A comparison with NaN is false, so a broken coordinate adds no gap.
  auto gap = [](float loA, float hiA, float loB, float hiB) {
    if (hiA < loB) return loB - hiA;
    if (hiB < loA) return loA - hiB;
    return 0.f;
  };
  const float x = gap(aMin.x, aMax.x, bMin.x, bMax.x);
  const float y = gap(aMin.y, aMax.y, bMin.y, bMax.y);
  const float z = gap(aMin.z, aMax.z, bMin.z, bMax.z);
  return x * x + y * y + z * z;
}

/// True when the two shapes overlap or touch.
inline bool Overlaps(const Shape& a, const Shape& b) {
  const float reach = a.radius + b.radius;
  return BoxDistanceSquared(a.min, a.max, b.min, b.max) <= reach * reach;
}

/// Where a ray first meets a shape.
struct RayContact {
  float distance = 0.f;  ///< along the ray, world units
  Vec3 normal{0.f};      ///< unit surface normal at the contact
};

/// The first contact of the ray from `origin` along the unit vector `direction` within `maxDistance`; nullopt on a
/// miss. A ray that starts inside the shape meets it at distance 0 with the normal opposite to `direction`.
std::optional<RayContact> IntersectRay(const Shape& shape, Vec3 origin, Vec3 direction, float maxDistance);

}  // namespace platform
