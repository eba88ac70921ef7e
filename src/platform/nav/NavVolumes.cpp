/*
 * Computes the world corners of volume boxes and keeps the engine's Navigation system informed as
 * floors and obstacles are enabled and disabled.
 */
#include "platform/nav/NavVolumes.h"

#include "platform/Engine.h"
#include "platform/nav/Navigation.h"

namespace platform {

std::array<Vec3, 8> WorldBoxCorners(const Transform& transform, Vec3 center, Vec3 size) {
  std::array<Vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // Corner 5 (binary 101) gets +0.5, -0.5, +0.5. FaceCorners in the mesh builder relies on this
    // bit order.
    const Vec3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
    corners[size_t(i)] = transform.TransformPoint(center + sign * size);
  }
  return corners;
}

void NavFloor::OnEnable() { engine().System<Navigation>().AddFloor(*this); }
void NavFloor::OnDisable() { engine().System<Navigation>().RemoveFloor(*this); }

void NavObstacle::OnEnable() { engine().System<Navigation>().AddObstacle(*this); }
void NavObstacle::OnDisable() { engine().System<Navigation>().RemoveObstacle(*this); }

}  // namespace platform
