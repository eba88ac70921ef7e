#pragma once
// Draws one whole frame of an engine into its render target: the active scene through its topmost camera (the
// main one, or a camera shown over it such as the showcase camera), then the interface canvases on top, then the
// ad network's house ads over everything.
#include <memory>
#include <optional>
#include <vector>

#include "platform/Ref.h"
#include "platform/sdl/CameraView.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/RenderScale.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SpriteAtlas.h"
#include "platform/sdl/UiRenderer.h"

namespace platform {
class Camera;
class Engine;
class Scene;
}  // namespace platform

namespace platform::sdl {

struct FrameStats {
  SceneRenderStats scene;
  UiRenderStats ui;
  double cpuMilliseconds = 0.0;  ///< time spent in Render on the CPU (collection and GL calls)
  PixelSize world;               ///< the 3D world's picture, before it is stretched over the target
};

class FrameRenderer {
 public:
  /// Draws off screen with `samples` (0: none); throws std::runtime_error when the renderer cannot be built on
  /// this GL context.
  FrameRenderer(const Gl& gl, int samples);
  /// Draws into `target` (for instance the window's own frame buffer).
  FrameRenderer(const Gl& gl, RenderTarget target);
  ~FrameRenderer();

  /// Draws the engine's active scene (or only the sky when there is none) at `width` × `height` pixels.
  void Render(Engine& engine, int width, int height);
  RenderTarget& target() { return target_; }
  /// The 3D world is drawn at `scale` of the target's width and height (1: straight into the target) and stretched
  /// over it; the interface is always drawn at the target's size. `samples` multisample the world's own picture.
  void SetWorldScale(float scale, int samples = 0);
  float worldScale() const { return worldScale_; }
  const FrameStats& stats() const { return stats_; }

 private:
  void ReportGlErrors();
  void StretchWorld();
  /// The active and enabled camera of `scene` with the highest depth (the first in scene order among equals), or
  /// nullptr. The cameras are looked up again only when the scene's tree has changed.
  const Camera* TopmostCamera(Scene& scene);

  const Gl& gl_;
  RenderTarget target_;
  float worldScale_ = 1.f;
  int worldSamples_ = 0;
  std::optional<RenderTarget> world_;  // while the world is drawn smaller than the target
  ShaderProgram stretch_;              // draws the world's picture over the target
  GlVertexArray stretchVao_;
  SceneRenderer scene_;
  SpriteAtlas atlas_;
  UiRenderer ui_;
  DrawList list_;
  ShadowSettings shadows_;
  FrameStats stats_;
  int errorsReported_ = 0;
  const Scene* camerasScene_ = nullptr;
  unsigned long long camerasVersion_ = 0;
  std::vector<Ref<Camera>> cameras_;
};

/// Sight lines of the main view: from the eye to the shop keeper (tag "Player"), who is kept; none without him.
SightLines KeeperSightLines(const Scene& scene, const CameraView& view);
/// Sight lines of a showcase: from the eye to what it looks at (where its forward line comes down to counter
/// floor) and to either side of and above it; only characters (objects on `characterLayer`, or below one) fade.
/// None when the layer is unknown (-1).
SightLines ShowcaseSightLines(const CameraView& view, int characterLayer);

/// The view the scene is seen from: `camera` (the active scene's topmost one), else its main camera, or a
/// three-quarter view over the player (or the origin) while it has none.
CameraView ViewOfScene(const Scene* scene, float aspect, const Camera* camera = nullptr);

}  // namespace platform::sdl
