#pragma once
// Draws a DrawList with GL: the lit primitives (instanced, one draw per mesh kind), a soft sky gradient behind
// them, round blob shadows that merge instead of darkening where they overlap, then see-through meshes back to
// front. Expects a bound frame buffer with alpha, depth and stencil (see RenderTarget).
#include <map>
#include <memory>
#include <vector>

#include "platform/sdl/CameraView.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/GlObjects.h"

namespace platform::sdl {

/// The light of the shop: one warm sun and a sky/ground ambient.
struct Lighting {
  Vec3 towardSun = glm::normalize(Vec3(-0.45f, 1.f, -0.55f));
  Color sun{1.f, 0.96f, 0.9f, 1.f};
  Color sky{0.56f, 0.57f, 0.62f, 1.f};
  Color ground{0.44f, 0.41f, 0.42f, 1.f};
  Color skyTop{0.62f, 0.80f, 0.97f, 1.f};
  Color skyBottom{0.99f, 0.94f, 0.88f, 1.f};
  Color shadowTint{0.16f, 0.17f, 0.27f, 1.f};
};

/// A mesh uploaded to the GPU with its instance buffer.
struct GpuMesh;

struct SceneRenderStats {
  int instances = 0;
  int drawCalls = 0;
  int shadows = 0;
};

class SceneRenderer {
 public:
  /// Builds meshes and shaders; throws std::runtime_error if the driver rejects a shader.
  explicit SceneRenderer(const Gl& gl);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Draws `list` as seen from `view` into the bound frame buffer's viewport. Leaves the alpha channel at 1.
  void Draw(const DrawList& list, const CameraView& view);

  Lighting lighting;
  const SceneRenderStats& stats() const { return stats_; }

 private:
  GpuMesh& Mesh(const MeshKey& key);
  void DrawSky();
  void DrawOpaque(const DrawList& list, const CameraView& view);
  void DrawShadows(const DrawList& list, const CameraView& view);
  void DrawShadowQuads(GLsizei count);
  void DrawTransparent(const DrawList& list, const CameraView& view);
  void DrawInstances(GpuMesh& mesh, const std::vector<float>& data);
  void SetMeshUniforms(const CameraView& view);

  const Gl& gl_;
  ShaderProgram meshShader_, shadowShader_, skyShader_;
  std::map<MeshKey, std::unique_ptr<GpuMesh>> meshes_;
  std::unique_ptr<GpuMesh> shadowQuad_;
  GlVertexArray emptyVao_;
  std::map<MeshKey, std::vector<float>> batches_;  // per-frame instance data, kept to reuse its memory
  std::vector<float> scratch_;
  SceneRenderStats stats_;
};

}  // namespace platform::sdl
