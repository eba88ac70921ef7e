#include "platform/sdl/FrameRenderer.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ContentError.h"
#include "platform/ads/AdNetwork.h"
#include "platform/l10n/Localization.h"
#include "platform/sdl/AdOverlay.h"
#include "platform/sdl/ModelPoser.h"
#include "platform/ui/Camera.h"

namespace platform::sdl {

namespace {

// One triangle over the whole target; a plain textured draw, which a software rasteriser fills several times faster
// than a scaling frame buffer blit.
const char* const kStretchVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 oColour;
void main() { oColour = texture(uPicture, vUv); }
)";

}  // namespace

CameraView ViewOfScene(const Scene* scene, float aspect, const Camera* camera) {
  // Camera::main() takes no scene, so it is asked only when this scene is the engine's active one.
  // For another scene even a camera passed in is ignored and the three-quarter view is used.
  if (scene && Engine::Exists() && Engine::Get().activeScene() == scene) {
    if (!camera) camera = Camera::main();
    if (camera) return ViewOfCamera(*camera, aspect);
  }
  Vec3 target{0.f};
  if (scene) {
    const auto players = scene->FindWithTag("Player");
    if (!players.empty()) target = players.front()->transform().position();
  }
  return ThreeQuarterView(target, aspect);
}

namespace {

// The house ads speak the player's language; with content too broken to give one they show their terms.
Translate AdTexts(Engine& engine) {
  return [&engine](std::string_view term) {
    try {
      return engine.System<Localization>().GetTranslation(term);
    } catch (const ContentError&) {
      return std::string(term);
    }
  };
}

// Lines from the eye to the shop keeper's feet, middle and head: what crosses them (a wall, the lintel, a shelf)
// fades while he is behind it.
constexpr float kKeeperSightHeights[] = {0.2f, 0.9f, 1.7f};
// A showcase looks at one who stands on the floor under its focus; the lines to it stop short of it (so that it
// does not fade itself) and fan out to its sides and up to its top, so that nobody stands in front of any part
// of it.
constexpr float kShowcaseStopShort = 0.9f;   // world units before the subject's centre, along the floor
constexpr float kShowcaseHalfWidth = 1.6f;   // world units to each side
constexpr float kShowcaseHeights[] = {0.3f, 1.0f, 1.9f};

}  // namespace

SightLines KeeperSightLines(const Scene& scene, const CameraView& view) {
  SightLines sight;
  const auto players = scene.FindWithTag("Player");
  if (players.empty()) return sight;
  const SceneObject& keeper = *players.front();
  sight.keep = &keeper;
  for (float height : kKeeperSightHeights)
    sight.segments.push_back({view.position, keeper.transform().position() + Vec3(0.f, height, 0.f)});
  return sight;
}

SightLines ShowcaseSightLines(const CameraView& view, float focusDistance, int characterLayer) {
  SightLines sight;
  if (characterLayer < 0 || focusDistance <= 0.f) return sight;
  sight.onlyLayer = characterLayer;
  const Vec3 forward = view.forward();
  Vec3 floor = view.position + forward * focusDistance;
  floor.y = 0.f;
  const Vec3 level = Vec3(forward.x, 0.f, forward.z);
  const Vec3 back = glm::length(level) > 1e-4f ? glm::normalize(level) * kShowcaseStopShort : Vec3(0.f);
  const Vec3 side = view.rotation * Vec3(1.f, 0.f, 0.f);
  for (float s : {-1.f, 0.f, 1.f})
    for (float height : kShowcaseHeights)
      sight.segments.push_back({view.position, floor - back + side * (s * kShowcaseHalfWidth) + Vec3(0.f, height, 0.f)});
  return sight;
}

FrameRenderer::FrameRenderer(const Gl& gl, int samples) : FrameRenderer(gl, RenderTarget(gl, samples)) {}

FrameRenderer::FrameRenderer(const Gl& gl, RenderTarget target)
    : gl_(gl), target_(std::move(target)), scene_(gl), ui_(gl, atlas_) {}

FrameRenderer::~FrameRenderer() = default;

// A broken GL call is our own fault: it is logged (a few times, not every frame) rather than stopping the game.
void FrameRenderer::ReportGlErrors() {
  // Each GetError call returns and clears one error, so the loop runs until none is left, even
  // past the logging limit of five for this renderer's lifetime.
  for (GLenum error = gl_.GetError(); error != GL_NO_ERROR; error = gl_.GetError()) {
    if (errorsReported_ >= 5) continue;
    ++errorsReported_;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", unsigned(error));
    Log::Line(std::string("RENDER: GL error ") + code);
  }
}

void FrameRenderer::Render(Engine& engine, int width, int height) {
  const auto start = std::chrono::steady_clock::now();
  if (!target_.Resize(width, height)) throw std::runtime_error("RENDER: the frame buffer is incomplete");
  const PixelSize world = WorldSize(width, height, worldScale_);
  const bool scaled = world != PixelSize{target_.width(), target_.height()};
  if (scaled) {
    if (!world_) world_.emplace(RenderTarget::Sampled(gl_, worldSamples_));
    if (!world_->Resize(world.width, world.height))
      throw std::runtime_error("RENDER: the world's frame buffer is incomplete");
    world_->Bind();
  } else {
    world_.reset();
    target_.Bind();
  }
  stats_.world = world;
  list_.Clear();
  Scene* scene = engine.activeScene();
  const Camera* topmost = scene ? TopmostCamera(*scene) : nullptr;
  const CameraView view = ViewOfScene(scene, float(width) / float(height), topmost);
  const bool showcase = topmost && topmost != Camera::main();
  if (scene) {
    const ModelPoser poser(engine.time.time);
    const SightLines sight = showcase
                                 ? ShowcaseSightLines(view, topmost->focusDistance, engine.layers.Find("Character"))
                                 : KeeperSightLines(*scene, view);
    CollectScene(*scene, [&](const SceneObject& o) { return poser.Pose(o); }, shadows_, list_, sight,
                 engine.time.time);
  }
  scene_.Draw(list_, view);
  ui_.hiddenCanvasLayer = showcase ? engine.layers.Find("Character") : -1;
  // A world drawn smaller is stretched into the target without its depth.
  ui_.sceneDepth = !scaled;
  stats_.scene = scene_.stats();
  if (scaled) StretchWorld();
  if (auto* ui = engine.FindSystem<UiSystem>()) {
    const Vec2 screen(float(engine.screen.width), float(engine.screen.height));
    ui_.Draw(*ui, view, screen, Vec2(float(width), float(height)));
    stats_.ui = ui_.stats();
  }
  if (const auto* ads = engine.FindSystem<AdNetwork>()) {
    const Vec2 screen(float(engine.screen.width), float(engine.screen.height));
    ui_.DrawOverlay(AdOverlayShapes(*ads, screen, AdTexts(engine)), screen, Vec2(float(width), float(height)));
  }
  ReportGlErrors();
  stats_.cpuMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void FrameRenderer::StretchWorld() {
  if (!stretchVao_) {
    stretch_ = ShaderProgram(gl_, kStretchVertex, kStretchFragment);
    stretchVao_ = MakeVertexArray(gl_);
  }
  const GLuint picture = world_->PictureTexture();
  target_.Bind();
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_BLEND);
  gl_.Disable(GL_CULL_FACE);
  gl_.Disable(GL_SCISSOR_TEST);
  stretch_.Use();
  stretch_.Set("uPicture", 0);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindTexture(GL_TEXTURE_2D, picture);
  gl_.BindVertexArray(stretchVao_.id());
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  gl_.BindVertexArray(0);
}

void FrameRenderer::SetWorldScale(float scale, int samples) {
  worldScale_ = scale;
  if (samples != worldSamples_) world_.reset();
  worldSamples_ = samples;
}

const Camera* FrameRenderer::TopmostCamera(Scene& scene) {
  // The cached list holds for one scene at one structure version. Enabled state and depth are read
  // afresh on each call below.
  if (&scene != camerasScene_ || scene.structureVersion() != camerasVersion_) {
    camerasScene_ = &scene;
    camerasVersion_ = scene.structureVersion();
    cameras_.clear();
    scene.ForEachActiveComponent([&](Component& c) {
      if (auto* camera = dynamic_cast<Camera*>(&c)) cameras_.emplace_back(camera);
    });
  }
  const Camera* topmost = nullptr;
  // The strict comparison keeps the first among equals: depths 0, 5, 5 give the second camera.
  for (const Ref<Camera>& camera : cameras_)
    if (camera && camera->isActiveAndEnabled() && (!topmost || camera->depth > topmost->depth)) topmost = camera.get();
  return topmost;
}

}  // namespace platform::sdl
