#pragma once
// Bakes a navigation mesh with Recast from world-space boxes: floors give their upward faces as walkable ground,
// obstacles cut their footprint out of it, and the walkable area keeps the agent radius away from every edge.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

class dtNavMesh;

namespace platform {

/// A box given by its eight world-space corners (any rotation and scale), as WorldBoxCorners makes them.
using NavBoxCorners = std::array<Vec3, 8>;

/// What a bake is made for; the defaults fit people.
struct NavBakeSettings {
  float cellSize = 0.1f;       ///< horizontal voxel size, m; cost grows with (floor extent / cellSize)²
  float cellHeight = 0.05f;    ///< vertical voxel size, m
  float agentRadius = 0.3f;    ///< agents' centres stay this far from walls, ledges and obstacles, m
  float agentHeight = 1.8f;    ///< head room an agent needs, m
  float agentMaxClimb = 0.4f;  ///< highest step an agent walks up, m
  float agentMaxSlope = 45.f;  ///< steepest walkable slope, degrees
};

struct NavBakeInput {
  std::string sceneName;  ///< names the scene in error messages
  std::vector<NavBoxCorners> floors;
  std::vector<NavBoxCorners> obstacles;
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

/// Bakes one single-tile navigation mesh whose polygons all carry flag 1. Obstacles block the floor from the
/// agents' height below their bottom up to their top. Throws ContentError ("NAV: ...") when there are no floors,
/// when the floors leave no walkable polygon, or when a Recast step fails.
NavMeshPtr BakeNavMesh(const NavBakeInput& input, const NavBakeSettings& settings = {});

}  // namespace platform
