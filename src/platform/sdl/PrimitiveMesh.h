#pragma once
// Triangle meshes of the primitive shapes, built on the CPU in unit sizes. Triangles wind so that the cross
// product of (b − a) and (c − a) points out of the shape; the renderer scales them to each MeshRenderer's size.
// Segment counts that are multiples of 4 put vertices on both axes, so round shapes reach their full width.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace platform::sdl {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;  ///< unit length, outward
};

/// An indexed triangle list.
struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three per triangle
};

/// A cube from −0.5 to 0.5 on each axis, with one flat normal per face.
PrimitiveMesh MakeBoxMesh();
/// A cylinder of diameter 1 and height 1 around the y axis, centred on the origin, smooth sides and flat caps.
/// `segments` ≥ 3.
PrimitiveMesh MakeCylinderMesh(int segments = 16);
/// A sphere of diameter 1 centred on the origin. `rings` ≥ 2, `segments` ≥ 3.
PrimitiveMesh MakeSphereMesh(int rings = 8, int segments = 16);
/// A capsule of diameter 1 along the y axis whose total height is `height` (diameters; below 1 it is a sphere),
/// centred on the origin.
PrimitiveMesh MakeCapsuleMesh(float height, int rings = 8, int segments = 12);
/// A square from −0.5 to 0.5 in x and z at y 0, facing up (seen from below it is culled).
PrimitiveMesh MakePlaneMesh();
/// A square from −0.5 to 0.5 in x and y at z 0 facing −z (toward a camera that looks along +z), for sprites,
/// shadows and full-screen passes.
PrimitiveMesh MakeQuadMesh();

}  // namespace platform::sdl
