/*
 * Builds box, cylinder, sphere, capsule, plane and quad meshes as vertices with normals plus
 * triangle indices. Flat parts go through AddFace and AddCap, round ones through AddLathe, and
 * every triangle ends in AddTriangle, which settles the winding, so callers need not order corners
 * clockwise or the reverse. Shapes are centred on the origin with a radius or half side of 0.5;
 * only the capsule can be taller.
 */
#include "platform/sdl/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::sdl {

namespace {

constexpr float kTau = 2.f * std::numbers::pi_v<float>;

std::uint32_t AddVertex(PrimitiveMesh& mesh, Vec3 position, Vec3 normal) {
  mesh.vertices.push_back({position, normal});
  return std::uint32_t(mesh.vertices.size() - 1);
}

// Adds a triangle, flipping it if needed so that it winds outward along `outward`.
void AddTriangle(PrimitiveMesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
  const Vec3 pa = mesh.vertices[a].position, pb = mesh.vertices[b].position, pc = mesh.vertices[c].position;
  // The cross product gives the side the triangle faces; a negative dot product means it faces
  // inward, and swapping two corners turns it round.
  if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void AddQuad(PrimitiveMesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
             Vec3 outward) {
  // The corners must follow each other around the edge, since both triangles share the diagonal
  // from a to c.
  AddTriangle(mesh, a, b, c, outward);
  AddTriangle(mesh, a, c, d, outward);
}

// A flat rectangle facing `normal`, spanned by `u` and `v` around `centre`.
void AddFace(PrimitiveMesh& mesh, Vec3 centre, Vec3 normal, Vec3 u, Vec3 v) {
  const auto a = AddVertex(mesh, centre - u - v, normal);
  const auto b = AddVertex(mesh, centre + u - v, normal);
  const auto c = AddVertex(mesh, centre + u + v, normal);
  const auto d = AddVertex(mesh, centre - u + v, normal);
  AddQuad(mesh, a, b, c, d, normal);
}

Vec3 Ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

void AddCap(PrimitiveMesh& mesh, float y, float normalY, int segments) {
  const Vec3 normal{0.f, normalY, 0.f};
  // The cap has vertices of its own, because its flat normal differs from the side's at the same
  // positions; sharing them would blur the hard edge.
  const auto centre = AddVertex(mesh, {0.f, y, 0.f}, normal);
  std::vector<std::uint32_t> rim;
  for (int i = 0; i < segments; ++i) rim.push_back(AddVertex(mesh, Ring(kTau * float(i) / float(segments), 0.5f, y), normal));
  // The modulo closes the fan: with 16 segments the last triangle joins rim 15 to rim 0.
  for (int i = 0; i < segments; ++i) AddTriangle(mesh, centre, rim[std::size_t(i)], rim[std::size_t((i + 1) % segments)], normal);
}

// Rows of vertices around the y axis; row r sits at polar angle `polar(r)` on a sphere of radius 0.5 whose
// centre is raised by `lift(r)`. Neighbouring rows are stitched into quads with smooth normals.
template <class Polar, class Lift>
void AddLathe(PrimitiveMesh& mesh, int rows, int segments, Polar polar, Lift lift) {
  const std::uint32_t first = std::uint32_t(mesh.vertices.size());
  for (int r = 0; r < rows; ++r) {
    const float theta = polar(r);
    // The first column is repeated at the full turn, so each row holds segments + 1 vertices, and
    // the stride below must match.
    for (int s = 0; s <= segments; ++s) {
      const float phi = kTau * float(s) / float(segments);
      const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      AddVertex(mesh, n * 0.5f + Vec3(0.f, lift(r), 0.f), n);
    }
  }
  const std::uint32_t stride = std::uint32_t(segments + 1);
  for (int r = 0; r + 1 < rows; ++r) {
    for (int s = 0; s < segments; ++s) {
      // With 8 segments the stride is 9, so row 1, segment 2 gives a = first + 11, b = 12, c = 21
      // and d = 20 past it.
      const std::uint32_t a = first + std::uint32_t(r) * stride + std::uint32_t(s);
      const std::uint32_t b = a + 1, c = a + stride + 1, d = a + stride;
      // The sum of two opposite corner normals points away from the axis or pole, which is enough
      // for AddTriangle to choose the winding.
      const Vec3 outward = mesh.vertices[a].normal + mesh.vertices[c].normal;
      // Rows at the poles collapse to a point: keep only the triangle that has area.
      const bool topPole = glm::length(mesh.vertices[a].position - mesh.vertices[b].position) < 1e-6f;
      const bool bottomPole = glm::length(mesh.vertices[c].position - mesh.vertices[d].position) < 1e-6f;
      if (!topPole) AddTriangle(mesh, a, b, c, outward);
      if (!bottomPole) AddTriangle(mesh, a, c, d, outward);
    }
  }
}

}  // namespace

PrimitiveMesh MakeBoxMesh() {
  PrimitiveMesh mesh;
  // These are half extents and serve both as face centres and as spans. Each face has its own four
  // vertices, 24 in all, so its normals stay flat.
  const Vec3 x{0.5f, 0.f, 0.f}, y{0.f, 0.5f, 0.f}, z{0.f, 0.f, 0.5f};
  AddFace(mesh, x, kRight, y, z);
  AddFace(mesh, -x, -kRight, y, z);
  AddFace(mesh, y, kUp, x, z);
  AddFace(mesh, -y, -kUp, x, z);
  AddFace(mesh, z, kForward, x, y);
  AddFace(mesh, -z, -kForward, x, y);
  return mesh;
}

PrimitiveMesh MakeCylinderMesh(int segments) {
  segments = std::max(segments, 3);
  PrimitiveMesh mesh;
  for (int i = 0; i < segments; ++i) {
    // Neighbouring sides repeat their shared edge with the same normal, so the shading stays
    // smooth across it.
    const float a0 = kTau * float(i) / float(segments), a1 = kTau * float(i + 1) / float(segments);
    const Vec3 n0 = Ring(a0, 1.f, 0.f), n1 = Ring(a1, 1.f, 0.f);
    const auto p = AddVertex(mesh, Ring(a0, 0.5f, -0.5f), n0);
    const auto q = AddVertex(mesh, Ring(a1, 0.5f, -0.5f), n1);
    const auto r = AddVertex(mesh, Ring(a1, 0.5f, 0.5f), n1);
    const auto s = AddVertex(mesh, Ring(a0, 0.5f, 0.5f), n0);
    AddQuad(mesh, p, q, r, s, n0 + n1);
  }
  AddCap(mesh, 0.5f, 1.f, segments);
  AddCap(mesh, -0.5f, -1.f, segments);
  return mesh;
}

PrimitiveMesh MakeSphereMesh(int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  PrimitiveMesh mesh;
  // The angle runs from 0 at the top pole to pi at the bottom, so `rings` bands need one row more.
  AddLathe(mesh, rings + 1, segments, [&](int r) { return std::numbers::pi_v<float> * float(r) / float(rings); },
           [](int) { return 0.f; });
  return mesh;
}

PrimitiveMesh MakeCapsuleMesh(float height, int rings, int segments) {
  // Rounded down to an even number, so that a row falls exactly on the equator: 7 becomes 6.
  rings = std::max(rings, 2) / 2 * 2;
  segments = std::max(segments, 3);
  // Half the length of the straight part: a height of 2 gives 0.5, putting the top at 1. Heights
  // of 1 or less give a plain sphere.
  const float half = std::max(height - 1.f, 0.f) * 0.5f;
  PrimitiveMesh mesh;
  // Two rows at the equator (one per hemisphere) make the straight middle part.
  const int perHalf = rings / 2 + 1;
  AddLathe(
      mesh, perHalf * 2, segments,
      [&](int r) {
        // Repeats the equator angle for the lower half. With 4 rings, perHalf is 3 and the six
        // rows use k = 0, 1, 2, 2, 3, 4, the first three raised and the rest lowered.
        const int k = r < perHalf ? r : r - 1;
        return std::numbers::pi_v<float> * float(k) / float(rings);
      },
      [&](int r) { return r < perHalf ? half : -half; });
  return mesh;
}

PrimitiveMesh MakePlaneMesh() {
  PrimitiveMesh mesh;
  AddFace(mesh, Vec3(0.f), kUp, {0.5f, 0.f, 0.f}, {0.f, 0.f, 0.5f});
  return mesh;
}

PrimitiveMesh MakeQuadMesh() {
  PrimitiveMesh mesh;
  // Faces against kForward and has triangles for that side only.
  AddFace(mesh, Vec3(0.f), -kForward, {0.5f, 0.f, 0.f}, {0.f, 0.5f, 0.f});
  return mesh;
}

}  // namespace platform::sdl
