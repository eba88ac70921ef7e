#pragma once
// Bakes a tiled navigation mesh with Recast from world-space boxes: floors give their upward faces as walkable
// ground (their undersides are no ceiling: agents are not kept from walking beneath a floor), obstacles cut their footprint out of it, and the walkable area keeps the agent radius away from every edge.
// Tiles let a change of obstacles rebuild only the few tiles it touches.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

class dtNavMesh;
struct dtNavMeshParams;

namespace platform {

class NavMeshCache;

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
  int tileCells = 96;          ///< tile side in cells (grown for very large floors); larger tiles cut a walk into
                               ///< fewer polygons, which the crowd steps through each frame, but make rebuilding
                               ///< the tiles under a building dearer
};

struct NavBakeInput {
  std::string sceneName;  ///< names the scene in error messages
  std::vector<NavBoxCorners> floors;
  std::vector<NavBoxCorners> obstacles;
};

/// A horizontal box in world space: x and z bounds (Vec2 y is the world z).
struct NavArea {
  Vec2 lo, hi;
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

/// Lays a tile grid over the floors of one input and builds its tiles. Obstacles block the floor from the agents'
/// height below their bottom up to their top. Every polygon carries flag 1.
class NavMeshBuilder {
 public:
  /// Throws ContentError ("NAV: scene \"Name\": ...") when there is no floor or the floors are too large.
  NavMeshBuilder(NavBakeInput input, NavBakeSettings settings);
  ~NavMeshBuilder();
  NavMeshBuilder(const NavMeshBuilder&) = delete;
  NavMeshBuilder& operator=(const NavMeshBuilder&) = delete;

  /// A new mesh with every tile built. Throws ContentError when the floors leave no walkable polygon, or when a
  /// Recast step fails.
  NavMeshPtr BuildMesh() const;
  /// The same, taken from `cache` when it keeps a sound mesh of this very bake; a mesh baked anew is kept there.
  NavMeshPtr BuildMesh(const NavMeshCache& cache) const;
  /// Rebuilds, in a mesh made by a builder with the same floors, once each, every tile whose walkable area a change
  /// within `areas` can alter; returns how many. Throws ContentError when a Recast step fails.
  int RebuildTiles(dtNavMesh& mesh, const std::vector<NavArea>& areas) const;
  /// True when `mesh`, made by a builder, lays its tiles where this builder lays them and has room for all of
  /// them: after floors changed, RebuildTiles can then bring it up to date in place.
  bool Fits(const dtNavMesh& mesh) const;

  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  struct Tile;
  struct Box {
    NavBoxCorners corners;
    Vec2 lo, hi;  // horizontal bounds
  };
  struct TileCoord {
    int column, row;
  };
  /// Builds the tiles at `tiles` and puts them into `mesh`, replacing what was there, in the order given. Each
  /// tile's Recast work is its own, so tiles build on several threads at once; Detour takes them one by one on the
  /// calling thread, so the mesh is the same whatever the threads' timing. When a tile fails to build, no tile is replaced.
  void BuildTiles(dtNavMesh& mesh, const std::vector<TileCoord>& tiles) const;
  [[noreturn]] void Fail(const std::string& what) const;
  dtNavMeshParams Params() const;
  bool Covered(const dtNavMesh& mesh) const;
  void RequireWalkableArea(const dtNavMesh& mesh) const;

  NavBakeInput input_;
  NavBakeSettings settings_;
  std::vector<Box> floors_, obstacles_;
  Vec3 lo_{0.f}, hi_{0.f};  // the floors' bounds
  int tileCells_ = 0, borderCells_ = 0, columns_ = 0, rows_ = 0, tileBits_ = 0;
  float tileSize_ = 0.f;  // m
};

/// Bakes the whole mesh of `input` at once (NavMeshBuilder(input, settings).BuildMesh()).
NavMeshPtr BakeNavMesh(const NavBakeInput& input, const NavBakeSettings& settings = {});

}  // namespace platform
