/*
 * Turns a DrawList into GL draws in a fixed order: opaque meshes, sky, shadows, see-through
 * meshes. The order carries the destination alpha: meshes and sky leave it at 1, the shadow passes
 * use it as working memory and put it back, and the last pass does not touch it. Meshes are
 * uploaded on first use and kept in meshes_ by key. Instance data travels as plain floats, so
 * AppendInstance, Upload and the locations in the vertex shaders must agree on one layout.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/sdl/PrimitiveMesh.h"

namespace platform::sdl {

namespace {

// 16 + 4 + 9 floats, starting at offsets 0, 16 and 20.
constexpr int kMeshInstanceFloats = 29;   // model matrix, colour, normal matrix
constexpr int kShadowInstanceFloats = 6;  // centre, radii, strength

// Lighting is worked out per vertex: the shapes are simple, and the software renderer shades far fewer vertices
// than pixels.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uTowardSun;
uniform vec3 uSun;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCamera;
out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(aNormalMatrix * aNormal);
  float facing = dot(n, uTowardSun);
  // Half-wrapped light keeps the shaded sides soft and readable.
  float light = max(facing, 0.0) * 0.7 + (facing * 0.5 + 0.5) * 0.3;
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 colour = aColor.rgb * (ambient + uSun * light * 0.5);
  vec3 toEye = normalize(uCamera - world.xyz);
  colour += vec3(pow(1.0 - max(dot(n, toEye), 0.0), 4.0) * 0.10);
  vColor = vec4(min(colour, vec3(1.0)), aColor.a);
  gl_Position = uViewProjection * world;
}
)";

// Opaque meshes leave alpha at 1: the shadow pass lowers it where the ground is in shadow.
const char* const kMeshFragment = R"(#version 330 core
in vec4 vColor;
uniform float uKeepAlpha;
out vec4 oColor;
void main() { oColor = vec4(vColor.rgb, uKeepAlpha > 0.5 ? vColor.a : 1.0); }
)";

// The plane spans −0.5 to 0.5, so doubling it gives vLocal from −1 to 1 with the blob's rim at
// length 1, and a radius of 0.3 puts the edge 0.3 from the centre. The blob is lifted by 0.012 to
// keep it clear of the surface it lies on.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 aCentre;
layout(location = 3) in vec2 aRadii;
layout(location = 4) in float aStrength;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vStrength;
void main() {
  vLocal = aPosition.xz * 2.0;
  vStrength = aStrength;
  vec3 world = aCentre + vec3(aPosition.x * aRadii.x * 2.0, 0.012, aPosition.z * aRadii.y * 2.0);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// First pass: alpha keeps the lightest of 1 − darkness per pixel (a MIN blend), so overlapping blobs merge.
// Second pass, over the same blobs once per pixel (stencil): tint by 1 − alpha and put alpha back to 1.
const char* const kShadowFragment = R"(#version 330 core
in vec2 vLocal;
in float vStrength;
uniform vec3 uTint;
uniform float uTintPass;
out vec4 oColor;
void main() {
  if (uTintPass > 0.5) {
    oColor = vec4(uTint, 1.0);
    return;
  }
  float r = length(vLocal);
  if (r >= 1.0) discard;
  oColor = vec4(0.0, 0.0, 0.0, 1.0 - vStrength * (1.0 - smoothstep(0.25, 1.0, r)));
}
)";

// The sky lies on the far plane and is drawn after the opaque meshes, so only the pixels they leave are shaded.
const char* const kSkyVertex = R"(#version 330 core
out float vHeight;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vHeight = p.y;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// vHeight is 0 at the bottom of the viewport and 1 at the top; the part of the triangle where it
// goes on to 2 is off screen. The alpha of 1 is the starting value the shadow pass needs.
const char* const kSkyFragment = R"(#version 330 core
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 oColor;
void main() {
  oColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0);
}
)";

Vec3 Rgb(const Color& c) { return Vec3(c); }

}  // namespace

struct GpuMesh {
  GlVertexArray vao;
  GlBuffer vertices, indices, instances;
  GLsizei indexCount = 0;
};

// The empty vertex array serves the sky, which has no vertex data: a core profile refuses to draw
// while no vertex array is bound.
SceneRenderer::SceneRenderer(const Gl& gl)
    : gl_(gl),
      meshShader_(gl, kMeshVertex, kMeshFragment),
      shadowShader_(gl, kShadowVertex, kShadowFragment),
      skyShader_(gl, kSkyVertex, kSkyFragment),
      emptyVao_(MakeVertexArray(gl)) {}

// Defaulted here, below GpuMesh, because destroying a unique_ptr needs the complete type and the
// header just declares it.
SceneRenderer::~SceneRenderer() = default;

namespace {

PrimitiveMesh BuildMesh(const MeshKey& key) {
  switch (key.shape) {
    case MeshRenderer::Shape::Box: return MakeBoxMesh();
    case MeshRenderer::Shape::Cylinder: return MakeCylinderMesh();
    case MeshRenderer::Shape::Sphere: return MakeSphereMesh();
    // The key holds the height in tenths, so 25 builds a capsule 2.5 diameters high.
    case MeshRenderer::Shape::Capsule: return MakeCapsuleMesh(float(key.capsuleTenths) / 10.f);
    case MeshRenderer::Shape::Plane: return MakePlaneMesh();
  }
  return MakeBoxMesh();
}

// The pointer call records whichever buffer is bound to GL_ARRAY_BUFFER, so the caller binds the
// vertex array and the right buffer first. A divisor of 1 advances the attribute once per
// instance, 0 once per vertex.
void FloatAttribute(const Gl& gl, GLuint index, int count, int strideFloats, int offsetFloats, bool perInstance) {
  gl.EnableVertexAttribArray(index);
  gl.VertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, GLsizei(strideFloats * sizeof(float)),
                         reinterpret_cast<const void*>(std::size_t(offsetFloats) * sizeof(float)));
  gl.VertexAttribDivisor(index, perInstance ? 1 : 0);
}

// Uploads a mesh and describes its per-instance attributes: either a model matrix and a colour, or a shadow.
std::unique_ptr<GpuMesh> Upload(const Gl& gl, const PrimitiveMesh& mesh, bool shadowLayout) {
  auto b = std::make_unique<GpuMesh>();
  b->vao = MakeVertexArray(gl);
  b->vertices = MakeBuffer(gl);
  b->indices = MakeBuffer(gl);
  b->instances = MakeBuffer(gl);
  b->indexCount = GLsizei(mesh.indices.size());
  gl.BindVertexArray(b->vao.id());
  gl.BindBuffer(GL_ARRAY_BUFFER, b->vertices.id());
  gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                GL_STATIC_DRAW);
  // Counts on MeshVertex being six packed floats, position then normal.
  FloatAttribute(gl, 0, 3, 6, 0, false);
  FloatAttribute(gl, 1, 3, 6, 3, false);
  // The element buffer binding is stored in the vertex array, so the array has to stay bound here
  // and this buffer must not be unbound before it.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->indices.id());
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
                mesh.indices.data(), GL_STATIC_DRAW);
  // The instance buffer is still empty. The attributes remember the buffer and not its contents,
  // so each later upload into the same buffer is picked up without describing it again.
  gl.BindBuffer(GL_ARRAY_BUFFER, b->instances.id());
  if (shadowLayout) {
    FloatAttribute(gl, 2, 3, kShadowInstanceFloats, 0, true);
    FloatAttribute(gl, 3, 2, kShadowInstanceFloats, 3, true);
    FloatAttribute(gl, 4, 1, kShadowInstanceFloats, 5, true);
  } else {
    // A mat4 attribute takes one location per column: 2 to 5 at offsets 0, 4, 8 and 12. The mat3
    // below takes 7 to 9 at offsets 20, 23 and 26.
    for (int column = 0; column < 4; ++column)
      FloatAttribute(gl, GLuint(2 + column), 4, kMeshInstanceFloats, column * 4, true);
    FloatAttribute(gl, 6, 4, kMeshInstanceFloats, 16, true);
    for (int column = 0; column < 3; ++column)
      FloatAttribute(gl, GLuint(7 + column), 3, kMeshInstanceFloats, 20 + column * 3, true);
  }
  gl.BindVertexArray(0);
  return b;
}

// The normal matrix is worked out here once per instance rather than in the vertex shader for every vertex.
void AppendInstance(std::vector<float>& data, const MeshInstance& instance) {
  const float* m = glm::value_ptr(instance.model);
  data.insert(data.end(), m, m + 16);
  data.insert(data.end(), {instance.color.x, instance.color.y, instance.color.z, instance.color.w});
  // A model scaled to nothing (popping in from zero) has no normals to speak of; keep them finite.
  const glm::mat3 linear(instance.model);
  // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of (2, 1, 1)
  // becomes (0.5, 1, 1). For a uniform scale the determinant is its cube, so the fallback starts
  // at about 0.0001.
  const glm::mat3 normals = std::abs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear))
                                                                         : glm::mat3(1.f);
  const float* n = glm::value_ptr(normals);
  data.insert(data.end(), n, n + 9);
}

}  // namespace

// Uploads on the first request for a key; the reference stays good because the map holds pointers.
// Upload ends by binding vertex array 0, so fetch the mesh before binding anything for its draw.
GpuMesh& SceneRenderer::Mesh(const MeshKey& key) {
  auto& slot = meshes_[key];
  if (!slot) slot = Upload(gl_, BuildMesh(key), false);
  return *slot;
}

void SceneRenderer::Draw(const DrawList& list, const CameraView& view) {
  stats_ = {};
  // A clear obeys the scissor and the write masks, so these are reset first. Colour needs no clear
  // because the sky fills the pixels that the opaque meshes leave.
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.DepthMask(GL_TRUE);
  gl_.Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  DrawOpaque(list, view);
  DrawSky();
  DrawShadows(list, view);
  DrawTransparent(list, view);
  gl_.BindVertexArray(0);
}

void SceneRenderer::DrawSky() {
  gl_.Enable(GL_DEPTH_TEST);
  // The sky's depth is exactly 1, the same as the cleared buffer, so a plain less-than test would
  // reject all of it.
  gl_.DepthFunc(GL_LEQUAL);
  gl_.DepthMask(GL_FALSE);
  gl_.Disable(GL_BLEND);
  // The sky triangle winds counter-clockwise while DrawOpaque made clockwise the front, so culling
  // would remove it.
  gl_.Disable(GL_CULL_FACE);
  skyShader_.Use();
  skyShader_.Set("uTop", Rgb(lighting.skyTop));
  skyShader_.Set("uBottom", Rgb(lighting.skyBottom));
  gl_.BindVertexArray(emptyVao_.id());
  // The shader turns vertex numbers 0, 1 and 2 into (−1, −1), (3, −1) and (−1, 3), one triangle
  // that covers the whole viewport.
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  gl_.DepthMask(GL_TRUE);
}

// Shared by the opaque and see-through passes; uKeepAlpha is left for each of them to set
// afterwards.
void SceneRenderer::SetMeshUniforms(const CameraView& view) {
  meshShader_.Use();
  meshShader_.Set("uViewProjection", view.ViewProjection());
  meshShader_.Set("uTowardSun", lighting.towardSun);
  meshShader_.Set("uSun", Rgb(lighting.sun));
  meshShader_.Set("uSky", Rgb(lighting.sky));
  meshShader_.Set("uGround", Rgb(lighting.ground));
  meshShader_.Set("uCamera", view.position);
}

void SceneRenderer::DrawInstances(GpuMesh& mesh, const std::vector<float>& data) {
  const GLsizei count = GLsizei(data.size() / kMeshInstanceFloats);
  if (count == 0) return;
  gl_.BindVertexArray(mesh.vao.id());
  gl_.BindBuffer(GL_ARRAY_BUFFER, mesh.instances.id());
  // Respecifying the whole buffer lets the driver hand out fresh storage while an earlier draw
  // still reads the old, which matters when DrawTransparent draws the same mesh several times in a
  // row.
  gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  gl_.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++stats_.drawCalls;
  stats_.instances += count;
}

void SceneRenderer::DrawOpaque(const DrawList& list, const CameraView& view) {
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.Disable(GL_BLEND);
  gl_.Enable(GL_CULL_FACE);
  gl_.CullFace(GL_BACK);
  // Our meshes wind outward in a left-handed world, which the projection shows clockwise.
  gl_.FrontFace(GL_CW);
  SetMeshUniforms(view);
  meshShader_.Set("uKeepAlpha", 0.f);
  // Keys from earlier frames stay in the map with empty data, and DrawInstances skips those.
  for (auto& [key, data] : batches_) data.clear();
  for (const MeshInstance& instance : list.opaque) AppendInstance(batches_[instance.key], instance);
  for (auto& [key, data] : batches_) DrawInstances(Mesh(key), data);
}

void SceneRenderer::DrawShadowQuads(GLsizei count) {
  gl_.DrawElementsInstanced(GL_TRIANGLES, shadowQuad_->indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++stats_.drawCalls;
}

void SceneRenderer::DrawShadows(const DrawList& list, const CameraView& view) {
  stats_.shadows = int(list.shadows.size());
  if (list.shadows.empty()) return;
  if (!shadowQuad_) shadowQuad_ = Upload(gl_, MakePlaneMesh(), true);
  scratch_.clear();
  for (const ShadowBlob& s : list.shadows)
    scratch_.insert(scratch_.end(), {s.centre.x, s.centre.y, s.centre.z, s.radii.x, s.radii.y, s.strength});
  shadowShader_.Use();
  shadowShader_.Set("uViewProjection", view.ViewProjection());
  shadowShader_.Set("uTint", Rgb(lighting.shadowTint));
  gl_.BindVertexArray(shadowQuad_->vao.id());
  gl_.BindBuffer(GL_ARRAY_BUFFER, shadowQuad_->instances.id());
  gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
  const GLsizei count = GLsizei(list.shadows.size());
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthMask(GL_FALSE);
  gl_.Disable(GL_CULL_FACE);
  // Negative offsets pull the blobs toward the viewer in depth, so they win against the ground
  // they nearly touch.
  gl_.Enable(GL_POLYGON_OFFSET_FILL);
  gl_.PolygonOffset(-1.f, -4.f);
  gl_.Enable(GL_BLEND);

  // Gather: the lightest 1 − darkness per pixel.
  shadowShader_.Set("uTintPass", 0.f);
  gl_.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  // MIN ignores the blend factors and the drawing order. Where the centres of blobs of strength
  // 0.4 and 0.3 overlap, alpha becomes min(1, 0.6, 0.7) = 0.6, not the 0.42 that multiplying would
  // give.
  gl_.BlendEquation(GL_MIN);
  DrawShadowQuads(count);

  // Tint each covered pixel once: colour × alpha + tint × (1 − alpha), alpha back to 1.
  shadowShader_.Set("uTintPass", 1.f);
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // DrawTransparent sets no blend equation of its own, so MIN has to be undone here.
  gl_.BlendEquation(GL_FUNC_ADD);
  // With a gathered alpha of 0.6, a red of 0.5 and a tint of 0.16 give 0.16 × 0.4 + 0.5 × 0.6 =
  // 0.364. The corners of a quad outside its rim still hold alpha 1 and keep their colour.
  gl_.BlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE, GL_ZERO);
  gl_.Enable(GL_STENCIL_TEST);
  // The first blob to reach a pixel finds 0 and raises it, so later blobs fail there. This relies
  // on the stencil clear in Draw.
  gl_.StencilFunc(GL_EQUAL, 0, 0xFF);
  gl_.StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  DrawShadowQuads(count);

  gl_.Disable(GL_STENCIL_TEST);
  gl_.Disable(GL_POLYGON_OFFSET_FILL);
  gl_.Disable(GL_BLEND);
  gl_.DepthMask(GL_TRUE);
}

void SceneRenderer::DrawTransparent(const DrawList& list, const CameraView& view) {
  if (list.transparent.empty()) return;
  const Mat4 toCamera = view.View();
  std::vector<std::pair<float, const MeshInstance*>> order;
  order.reserve(list.transparent.size());
  // The sort key is the view-space z of the mesh's origin, the translation column of its model
  // matrix. The greatest comes first, and the stable sort keeps list order among equals, so ties
  // do not swap between frames.
  for (const MeshInstance& instance : list.transparent)
    order.push_back({(toCamera * instance.model[3]).z, &instance});
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  gl_.Enable(GL_DEPTH_TEST);
  gl_.Enable(GL_CULL_FACE);
  // Depth is tested but not written: opaque meshes hide these, while they do not cut holes in each
  // other. The winding and the culled side are still those DrawOpaque set.
  gl_.DepthMask(GL_FALSE);
  gl_.Enable(GL_BLEND);
  gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  SetMeshUniforms(view);
  meshShader_.Set("uKeepAlpha", 1.f);
  // One draw per instance, since batching by key would break the back-to-front order whenever
  // another mesh lies between two of the same kind.
  for (const auto& [depth, instance] : order) {
    scratch_.clear();
    AppendInstance(scratch_, *instance);
    DrawInstances(Mesh(instance->key), scratch_);
  }
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_BLEND);
}

}  // namespace platform::sdl
