#pragma once
// The boxes the navigation mesh is baked from. Each is a box in its object's local space (`center`, full `size`),
// turned and scaled with the object's transform. Enabling or disabling one rebakes the mesh (for an obstacle, only
// the tiles around it; for a floor, only when the ground changes, so not for one scaled to nothing) before agents
// next move; moving one does not (call Navigation::Rebuild after moving it).
#include <array>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

/// The eight world-space corners of a box of full extents `size` centred at `center` in `transform`'s local space;
/// corner i takes +x/2 for bit 0, +y/2 for bit 1 and +z/2 for bit 2.
std::array<Vec3, 8> WorldBoxCorners(const Transform& transform, Vec3 center, Vec3 size);

/// A walkable floor: the upward faces of its box (slopes up to the agents' limit) become walkable ground.
class NavFloor : public ComponentOf<NavFloor> {
 public:
  Vec3 center{0.f, 0.f, 0.f};  ///< local units
  Vec3 size{1.f, 1.f, 1.f};    ///< local units; a height of 0 makes a flat sheet

  std::array<Vec3, 8> WorldCorners() const { return WorldBoxCorners(transform(), center, size); }

  void OnEnable() override;
  void OnDisable() override;
};

/// A box that agents cannot enter: its footprint, from the agents' height below it up to its top, is cut out of
/// the walkable ground, and agents keep their radius away from it.
class NavObstacle : public ComponentOf<NavObstacle> {
 public:
  Vec3 center{0.f, 0.f, 0.f};  ///< local units
  Vec3 size{1.f, 1.f, 1.f};    ///< local units

  std::array<Vec3, 8> WorldCorners() const { return WorldBoxCorners(transform(), center, size); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
