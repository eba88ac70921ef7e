/*
 * Builds the normalized core-and-radius form of boxes, spheres and capsules, and finds where a ray
 * first enters one. IntersectRay picks the test by radius: zero means a slab test on the core box,
 * anything else a capsule test, in which a sphere is a capsule whose segment has no length. The
 * builders keep radii and extents from going negative, which both tests rely on. Directions must
 * be unit length, or the distances are wrong.
 */
#include "platform/physics/Shape.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

namespace {

constexpr float kParallel = 1e-9f;

std::optional<RayContact> Inside(Vec3 direction) { return RayContact{0.f, -direction}; }

// Slab test against the core box (radius 0).
std::optional<RayContact> RayBox(const Shape& s, Vec3 origin, Vec3 direction, float maxDistance) {
  // Starting at 0 rather than minus infinity makes a box behind the origin miss, since its exit is
  // negative. For a box from x = 2 to 4 and a ray from 0 along +x, enter becomes 2 and exit at
  // most 4.
  float enter = 0.f, exit = maxDistance;
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis], d = direction[axis];
    // A ray parallel to this pair of faces never crosses them, so it misses when outside the slab
    // and is not limited by it when inside; this also avoids dividing by zero.
    if (std::fabs(d) < kParallel) {
      if (o < s.min[axis] || o > s.max[axis]) return std::nullopt;
      continue;
    }
    float t0 = (s.min[axis] - o) / d, t1 = (s.max[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return std::nullopt;
  }
  // No face was entered ahead of the origin, so the ray starts inside or on the box.
  if (enterAxis < 0) return Inside(direction);
  Vec3 normal{0.f};
  normal[enterAxis] = direction[enterAxis] > 0.f ? -1.f : 1.f;
  return RayContact{enter, normal};
}

std::optional<float> RaySphere(Vec3 center, float radius, Vec3 origin, Vec3 direction) {
  const Vec3 m = origin - center;
  const float b = glm::dot(m, direction);
  const float c = glm::dot(m, m) - radius * radius;
  if (c <= 0.f) return 0.f;
  // Outside the sphere and heading away from its centre.
  if (b > 0.f) return std::nullopt;
  const float disc = b * b - c;
  if (disc < 0.f) return std::nullopt;
  // The nearer root, with no division because the direction is unit length. A centre 5 ahead with
  // radius 1 gives b = -5, c = 24, disc = 1 and a distance of 4.
  return -b - std::sqrt(disc);
}

// The side of the infinite upright cylinder around the segment, kept only where it lies between the segment's ends.
std::optional<float> RayCylinderSide(Vec3 axisPoint, float yMin, float yMax, float radius, Vec3 origin,
                                     Vec3 direction) {
  const Vec2 o{origin.x - axisPoint.x, origin.z - axisPoint.z};
  const Vec2 d{direction.x, direction.z};
  const float a = glm::dot(d, d);
  // A vertical ray cannot cross the side; the end spheres catch it.
  if (a < kParallel) return std::nullopt;
  const float b = glm::dot(o, d);
  const float c = glm::dot(o, o) - radius * radius;
  const float disc = b * b - a * c;
  if (disc < 0.f) return std::nullopt;
  const float t = (-b - std::sqrt(disc)) / a;
  if (t < 0.f) return std::nullopt;
  const float y = origin.y + t * direction.y;
  if (y < yMin || y > yMax) return std::nullopt;
  return t;
}

// The upright capsule is the union of the finite cylinder and its two end spheres: its first contact is the
// nearest first contact of those parts (the cylinder's flat ends lie inside the spheres).
std::optional<RayContact> RayCapsule(const Shape& s, Vec3 origin, Vec3 direction, float maxDistance) {
  assert(s.min.x == s.max.x && s.min.z == s.max.z && "a rounded shape must have an upright segment core");
  const Vec3 bottom = s.min, top = s.max;
  const Vec3 axisNearOrigin{bottom.x, std::clamp(origin.y, bottom.y, top.y), bottom.z};
  // Must come first: from inside, the side test reports a miss and an end sphere could report a
  // false contact further along.
  if (glm::dot(origin - axisNearOrigin, origin - axisNearOrigin) <= s.radius * s.radius) return Inside(direction);
  std::optional<float> best = RayCylinderSide(bottom, bottom.y, top.y, s.radius, origin, direction);
  for (Vec3 end : {bottom, top})
    if (auto t = RaySphere(end, s.radius, origin, direction); t && (!best || *t < *best)) best = t;
  // The part tests ignore the range, so it is applied here to the nearest contact.
  if (!best || *best > maxDistance) return std::nullopt;
  const Vec3 point = origin + direction * *best;
  const Vec3 nearest{bottom.x, std::clamp(point.y, bottom.y, top.y), bottom.z};
  return RayContact{*best, glm::normalize(point - nearest)};
}

}  // namespace

Shape Shape::Box(Vec3 center, Vec3 halfExtents) {
  const Vec3 h = glm::abs(halfExtents);
  return Shape{center - h, center + h, 0.f};
}

Shape Shape::Sphere(Vec3 center, float radius) { return Shape{center, center, std::fabs(radius)}; }

Shape Shape::Capsule(Vec3 center, float radius, float halfSegment) {
  // A negative half segment collapses to a point core, making a sphere.
  const Vec3 h{0.f, std::max(halfSegment, 0.f), 0.f};
  return Shape{center - h, center + h, std::fabs(radius)};
}

std::optional<RayContact> IntersectRay(const Shape& shape, Vec3 origin, Vec3 direction, float maxDistance) {
  if (maxDistance < 0.f) return std::nullopt;
  if (shape.radius == 0.f) return RayBox(shape, origin, direction, maxDistance);
  return RayCapsule(shape, origin, direction, maxDistance);
}

}  // namespace platform
