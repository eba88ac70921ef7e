/*
 * Checks the generated unit meshes against one table of shapes: each test loops over the table,
 * builds the mesh afresh and inspects its vertices or indices. Size, centring and unit normals
 * come first, then triangle winding, then whether the surface is sealed. Flat shapes take part in
 * the first two tests but skip the checks that need an inside and an outside.
 */
#include "platform/sdl/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using platform::Vec3;
using platform::sdl::PrimitiveMesh;

struct Shape {
  const char* name;
  std::function<PrimitiveMesh()> make;
  Vec3 extent;  // full size along each axis
  // False for the plane and quad, which have a rim: they skip the outward test and the edge count.
  bool closed;
};

const Shape kShapes[] = {
    {"box", [] { return platform::sdl::MakeBoxMesh(); }, {1, 1, 1}, true},
    {"cylinder", [] { return platform::sdl::MakeCylinderMesh(); }, {1, 1, 1}, true},
    {"sphere", [] { return platform::sdl::MakeSphereMesh(); }, {1, 1, 1}, true},
    {"capsule 2:1", [] { return platform::sdl::MakeCapsuleMesh(2.f); }, {1, 2, 1}, true},
    {"capsule below 1 is a sphere", [] { return platform::sdl::MakeCapsuleMesh(0.5f); }, {1, 1, 1}, true},
    {"plane", [] { return platform::sdl::MakePlaneMesh(); }, {1, 0, 1}, false},
    {"quad", [] { return platform::sdl::MakeQuadMesh(); }, {1, 1, 0}, false},
};

TEST(PrimitiveMesh, UnitShapesSpanTheirStatedExtentAroundTheOrigin) {
  for (const Shape& s : kShapes) {
    const PrimitiveMesh mesh = s.make();
    // Starts inside out, so the first vertex replaces both corners; a mesh without vertices would
    // keep them and fail the extent check.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << s.name;
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(hi[axis] - lo[axis], s.extent[axis], 1e-3f) << s.name << " axis " << axis;
      EXPECT_NEAR(hi[axis] + lo[axis], 0.f, 1e-3f) << s.name << " is centred";
    }
  }
}

// Back-face culling shows a triangle only from the side its winding faces, so every triangle must wind outward.
TEST(PrimitiveMesh, EveryTriangleWindsTowardItsNormal) {
  for (const Shape& s : kShapes) {
    const PrimitiveMesh mesh = s.make();
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      const auto& a = mesh.vertices[mesh.indices[i]];
      const auto& b = mesh.vertices[mesh.indices[i + 1]];
      const auto& c = mesh.vertices[mesh.indices[i + 2]];
      const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(face) < 1e-7f) continue;  // zero height of a capsule's middle
      EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.f) << s.name << " triangle " << i / 3;
      const Vec3 centre = (a.position + b.position + c.position) / 3.f;
      // Winding could agree with normals that both point inwards, so closed shapes are also
      // measured from the origin, which lies inside them.
      if (s.closed) {
        EXPECT_GE(glm::dot(face, centre), 0.f) << s.name << " points out of the shape";
      }
    }
  }
}

// A closed surface uses each edge once in each direction; a hole or a flipped triangle breaks that.
TEST(PrimitiveMesh, ClosedShapesHaveNoHoles) {
  for (const Shape& s : kShapes) {
    if (!s.closed) continue;
    const PrimitiveMesh mesh = s.make();
    auto key = [&](std::uint32_t i) {
      // Corners are matched by position, not index, because one place may be stored several times
      // with different normals. The grid is 0.0001 wide: 0.5 becomes 5000.
      const Vec3 p = glm::round(mesh.vertices[i].position * 1e4f);
      return std::tuple(int(p.x), int(p.y), int(p.z));
    };
    std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      for (int e = 0; e < 3; ++e) {
        const auto from = key(mesh.indices[i + std::size_t(e)]), to = key(mesh.indices[i + std::size_t((e + 1) % 3)]);
        // An edge whose ends round to the same point has no direction and would find only itself
        // as its reverse.
        if (from != to) ++edges[{from, to}];
      }
    }
    for (const auto& [edge, count] : edges) {
      const auto reverse = edges.find({edge.second, edge.first});
      ASSERT_NE(reverse, edges.end()) << s.name << " has an open edge";
      EXPECT_EQ(count, reverse->second) << s.name;
    }
  }
}

}  // namespace
