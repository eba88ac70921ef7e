#pragma once
// Draws the interface over the 3D scene: world-space canvases (price tags, rings, bubbles, floating messages) turned
// to face the camera, farthest first, then the screen-space canvases in their order. Images come from the sprite
// atlas (simple, sliced, or filled: horizontal and radial fills show their fill amount exactly); texts come from the
// text renderer, drawn at the pixel size they appear at; scroll views clip to their viewport.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/AdOverlay.h"
#include "platform/sdl/CameraView.h"
#include "platform/sdl/GlObjects.h"
#include "platform/sdl/SpriteAtlas.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/ui/UiSystem.h"

namespace platform {
class Canvas;
class Image;
class Text;
}  // namespace platform

namespace platform::sdl {

struct UiRenderStats {
  int graphics = 0;
  int drawCalls = 0;
  int textures = 0;  ///< text pictures on the GPU
};

class UiRenderer {
 public:
  /// Uploads the sprite atlas; throws std::runtime_error if the driver rejects a shader.
  UiRenderer(const Gl& gl, const SpriteAtlas& atlas);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws every canvas of `ui` into the bound frame buffer of `target` pixels, which shows a screen of `screen`
  /// pixels (the engine's screen, where screen-space canvases live).
  void Draw(UiSystem& ui, const CameraView& view, Vec2 screen, Vec2 target);
  /// Draws `shapes` in their order over everything, in the pixels of `screen` shown on `target` pixels.
  void DrawOverlay(const std::vector<OverlayShape>& shapes, Vec2 screen, Vec2 target);
  const UiRenderStats& stats() const { return stats_; }
  TextRenderer& text() { return text_; }

  /// World canvases on this layer, or below an object on it, are not drawn (-1: all are): a showcase hides the
  /// characters' bubbles.
  int hiddenCanvasLayer = -1;
  /// The bound frame buffer holds the scene's depth, so that a canvas lying in the world hides behind what stands
  /// in front of it; without it such a canvas is drawn over the scene.
  bool sceneDepth = true;

 private:
  struct Vertex;
  struct Batch {
    GLuint texture = 0;
    bool clipped = false;
    Rect clip;  ///< target pixels
    int first = 0, count = 0;
  };
  struct TextTexture {
    std::shared_ptr<const TextImage> image;
    GlTexture texture;
    long long lastUsed = 0;
  };

  void DrawLyingCanvas(UiSystem& ui, Canvas& canvas);
  void DrawCanvasItems(const std::vector<UiSystem::DrawItem>& items, const Mat4& toWorldFix, bool screenSpace);
  void AddImage(const platform::Image& image, const UiSystem::DrawItem& item, const Mat4& toWorld);
  /// The sprite over `r` (sliced by its border), only between local x `clipLo` and `clipHi`.
  void AddSprite(const Mat4& toWorld, const Rect& r, const SpriteAtlas::Entry& sprite, Color colour, float clipLo,
                 float clipHi, Vec4 fill);
  void AddText(const platform::Text& text, const UiSystem::DrawItem& item, const Mat4& toWorld, bool screenSpace);
  void AddQuad(const Mat4& toWorld, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color colour, const Rect& rect,
               Vec4 fill);
  void Use(GLuint texture, const UiSystem::DrawItem& item, bool screenSpace);
  void Flush(const Mat4& viewProjection);
  GLuint TextureOf(const std::shared_ptr<const TextImage>& image);
  const SpriteAtlas::Entry& Sprite(const std::string& name);
  float PixelsPerUnit(const Mat4& toWorld, bool screenSpace) const;

  const Gl& gl_;
  const SpriteAtlas& atlas_;
  TextRenderer text_;
  ShaderProgram shader_;
  GlVertexArray vao_;
  GlBuffer vbo_;
  GlTexture atlasTexture_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::map<const TextImage*, TextTexture> textTextures_;
  std::set<std::string> reportedSprites_;
  long long frame_ = 0;
  // The frame being drawn.
  CameraView view_;
  Vec2 screen_{1.f}, target_{1.f};
  UiRenderStats stats_;
};

/// A picture with straight alpha turned into premultiplied alpha, as the interface blends.
Image Premultiplied(const Image& image);

}  // namespace platform::sdl
