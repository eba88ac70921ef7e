/*
 * Draws the interface with OpenGL: sprites from one atlas texture, texts from pictures made by
 * TextRenderer. Draw takes the world canvases first, farthest to nearest, then the screen's draw
 * list; DrawOverlay paints loose shapes by the same route. Use continues or opens a batch for a
 * texture and clip, AddQuad appends vertices to it, and Flush uploads the shared vertex list,
 * draws the batches in order and empties both lists. Use must therefore come before AddQuad, and
 * screen_ and target_ must be set before clips or text scales are worked out. Textures are
 * premultiplied by alpha, which the shader and blending rely on.
 */
#include "platform/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/SpriteCatalog.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform::sdl {

// Field order and sizes must match the attribute table in the constructor and the locations in
// kUiVertex.
struct UiRenderer::Vertex {
  Vec3 position;
  Vec2 uv;
  Color colour;
  Vec2 rectUv;  ///< 0..1 across the graphic's rectangle, y up
  Vec4 fill;    ///< radial: (1, amount, origin, clockwise); else 0
};

namespace {

// The layer counts as set if the object or an ancestor has it, so hiding a parent hides its
// canvases. A negative layer matches nothing.
bool OnLayer(const SceneObject& object, int layer) {
  if (layer < 0) return false;
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o->layer() == layer) return true;
  return false;
}

}  // namespace

namespace {

const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aRectUv;
layout(location = 4) in vec4 aFill;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColour;
out vec2 vRectUv;
out vec4 vFill;
void main() {
  vUv = aUv;
  vColour = aColour;
  vRectUv = aRectUv;
  vFill = aFill;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Radial fills cut the sprite by angle around the rectangle's centre, from the origin side, clockwise or not.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in vec2 vRectUv;
in vec4 vFill;
uniform sampler2D uTexture;
out vec4 oColour;
const float TAU = 6.28318530718;
void main() {
  vec4 texel = texture(uTexture, vUv);
  float keep = 1.0;
  if (vFill.x > 0.5 && vFill.y < 1.0) {
    vec2 d = vRectUv - vec2(0.5);
    int origin = int(vFill.z + 0.5);
    vec2 o = origin == 0 ? vec2(0.0, -1.0) : origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, 1.0)
                                                                                        : vec2(-1.0, 0.0);
    float turn = o.x * d.y - o.y * d.x;
    float angle = atan(vFill.w > 0.5 ? -turn : turn, dot(o, d));
    if (angle < 0.0) angle += TAU;
    float limit = vFill.y * TAU;
    float edge = (limit - angle) * length(d) / max(length(fwidth(vRectUv)), 1e-5);
    keep = clamp(edge + 0.5, 0.0, 1.0);
  }
  float alpha = texel.a * vColour.a * keep;
  oColour = vec4(texel.rgb * vColour.rgb * vColour.a * keep, alpha);
}
)";

// 3 + 2 + 4 + 2 + 4 floats. The constructor checks this against the struct's size, so padding or a
// new field stops the build.
constexpr int kVertexFloats = 15;  // UiRenderer::Vertex, tightly packed

// Expects colours already multiplied by alpha: filtering straight-alpha texels would bleed the
// colour of transparent pixels into the edges. Leaves the new texture bound.
GlTexture UploadTexture(const Gl& gl, const Image& premultiplied, bool mipmaps) {
  GlTexture texture = MakeTexture(gl);
  gl.BindTexture(GL_TEXTURE_2D, texture.id());
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, premultiplied.width, premultiplied.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                premultiplied.pixels.data());
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Has to follow TexImage2D, as the smaller levels are computed from level 0. Without them the
  // mipmapped filter would leave the texture incomplete.
  if (mipmaps) gl.GenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

TextBlock::Align HorizontalOf(Text::Alignment a) {
  switch (a) {
    case Text::Alignment::UpperLeft:
    case Text::Alignment::MiddleLeft:
    case Text::Alignment::LowerLeft: return TextBlock::Align::Left;
    case Text::Alignment::UpperRight:
    case Text::Alignment::MiddleRight:
    case Text::Alignment::LowerRight: return TextBlock::Align::Right;
    default: return TextBlock::Align::Center;
  }
}

// 0 top, 1 middle, 2 bottom.
int VerticalOf(Text::Alignment a) { return int(a) / 3; }

// Text pictures are made at a few sizes only, so that a scale tween does not draw a new picture every frame.
float QuantisedScale(float pixelsPerUnit) {
  // Six sizes per doubling, so neighbours differ by about 12% and the result is within about 6% of
  // the request. For 1.5: log2 is 0.585, times 6 is 3.51, rounded to 4, and 2^(4/6) gives 1.59.
  // The lower bound keeps log2 away from zero and negative scales.
  const float steps = 6.f;
  return std::exp2(std::round(std::log2(std::max(pixelsPerUnit, 1e-3f)) * steps) / steps);
}

}  // namespace

Image Premultiplied(const Image& image) {
  Image out = image;
  for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
    const unsigned a = out.pixels[i + 3];
    // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 = 101, where
    // plain division would give 100.
    for (std::size_t c = 0; c < 3; ++c) out.pixels[i + c] = std::uint8_t((out.pixels[i + c] * a + 127) / 255);
  }
  return out;
}

UiRenderer::UiRenderer(const Gl& gl, const SpriteAtlas& atlas)
    : gl_(gl), atlas_(atlas), shader_(gl, kUiVertex, kUiFragment), vao_(MakeVertexArray(gl)), vbo_(MakeBuffer(gl)),
      atlasTexture_(UploadTexture(gl, Premultiplied(atlas.image()), true)) {
  static_assert(sizeof(Vertex) == kVertexFloats * sizeof(float));
  gl.BindVertexArray(vao_.id());
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  // Floats per attribute, in the order of Vertex; the running offsets become 0, 3, 5, 9 and 11
  // floats.
  const int sizes[] = {3, 2, 4, 2, 4};
  int offset = 0;
  for (GLuint i = 0; i < 5; ++i) {
    gl.EnableVertexAttribArray(i);
    // The vertex array remembers the buffer bound at this moment, so vbo_ must be bound before
    // this loop.
    gl.VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, kVertexFloats * sizeof(float),
                           reinterpret_cast<const void*>(std::size_t(offset) * sizeof(float)));
    offset += sizes[i];
  }
  gl.BindVertexArray(0);
}

UiRenderer::~UiRenderer() = default;

// An empty name means a plain rectangle and is not logged; an unknown name is logged once, then
// drawn the same way. The atlas must hold "white", since that result is dereferenced unchecked.
const SpriteAtlas::Entry& UiRenderer::Sprite(const std::string& name) {
  if (!name.empty()) {
    if (const auto* entry = atlas_.Find(name)) return *entry;
    if (reportedSprites_.insert(name).second) Log::Line("UI: no sprite named \"" + name + "\"; drawing it plain");
  }
  return *atlas_.Find("white");
}

void UiRenderer::Draw(UiSystem& ui, const CameraView& view, Vec2 screen, Vec2 target) {
  stats_ = {};
  view_ = view;
  // Both sizes are divided by later, so a minimised or zero-sized window counts as one unit or
  // pixel.
  screen_ = glm::max(screen, Vec2(1.f));
  target_ = glm::max(target, Vec2(1.f));
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_BLEND);
  // The shader's output is already multiplied by alpha, hence GL_ONE for the source. The alpha
  // factors leave the target's own alpha untouched.
  gl_.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);

  // World canvases, farthest first, each turned to face the camera about its own origin.
  std::vector<std::pair<float, Canvas*>> world;
  const Mat4 toCamera = view.View();
  for (Canvas* canvas : ui.RootCanvases())
    if (!canvas->isScreenSpace()) world.push_back({(toCamera * Vec4(canvas->transform().position(), 1.f)).z, canvas});
  // Blending needs the far canvases painted first. The stable sort keeps canvases of equal depth
  // in the order the UI system lists them, so they do not swap between frames.
  std::stable_sort(world.begin(), world.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, canvas] : world) {
    // Skips canvases whose origin is behind or at the near plane, and those on the hidden layer.
    if (depth <= view.nearClip || OnLayer(canvas->gameObject(), hiddenCanvasLayer)) continue;
    if (!canvas->faceCamera) {
      DrawLyingCanvas(ui, *canvas);
      continue;
    }
    const Transform& t = canvas->transform();
    // Read right to left with the inverse below: an item's world position is first taken back to
    // canvas space, then placed again with the canvas's position and scale but the camera's
    // rotation. The canvas turns as a whole and its items keep their arrangement.
    const Mat4 facing = glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(view.rotation) *
                        glm::scale(Mat4(1.f), t.lossyScale());
    DrawCanvasItems(ui.DrawList(*canvas), facing * glm::inverse(t.localToWorld()), false);
    // Flushed per canvas, because a lying canvas that follows changes the depth state and must not
    // affect these quads.
    Flush(view.ViewProjection());
  }
  DrawCanvasItems(ui.ScreenDrawList(), Mat4(1.f), true);
  // One unit is one screen unit, with the origin at the bottom left and y up. The deep z range
  // keeps items with a z offset from being cut off.
  Flush(glm::orthoLH_NO(0.f, screen_.x, 0.f, screen_.y, -100000.f, 100000.f));

  // The last batch may have left the scissor on, which would clip whatever is drawn or cleared
  // next.
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Disable(GL_BLEND);
  ++frame_;
  // Frees textures unused for more than 120 frames, the same span EndFrame uses by default for the
  // pictures. The entry also holds a reference to its picture, so that memory goes only when both
  // have let go.
  std::erase_if(textTextures_, [&](const auto& t) { return frame_ - t.second.lastUsed > 120; });
  text_.EndFrame();
  stats_.textures = int(textTextures_.size());
}

// A canvas that keeps its own pose (a label lying on the floor) is hidden behind whatever stands in front of it,
// as the floor under it would be.
void UiRenderer::DrawLyingCanvas(UiSystem& ui, Canvas& canvas) {
  // Without sceneDepth the test stays off, as Draw left it, and the label is painted over the
  // scene.
  if (sceneDepth) gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.DepthMask(GL_FALSE);
  DrawCanvasItems(ui.DrawList(canvas), Mat4(1.f), false);
  // Must run while the depth test is still on, since the quads are only drawn here.
  Flush(view_.ViewProjection());
  gl_.Disable(GL_DEPTH_TEST);
}

// Shapes are painted in list order, later ones on top. Pictures of their texts share the caches
// with Draw, but only Draw advances the frame count that ages them.
void UiRenderer::DrawOverlay(const std::vector<OverlayShape>& shapes, Vec2 screen, Vec2 target) {
  if (shapes.empty()) return;
  screen_ = glm::max(screen, Vec2(1.f));
  target_ = glm::max(target, Vec2(1.f));
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Enable(GL_BLEND);
  gl_.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  const UiSystem::DrawItem unclipped{};
  const SpriteAtlas::Entry& white = Sprite("white");
  const float pixelsPerUnit = target_.y / screen_.y;
  for (const OverlayShape& shape : shapes) {
    if (shape.text.empty()) {
      Use(atlasTexture_.id(), unclipped, true);
      AddQuad(Mat4(1.f), shape.rect.min(), shape.rect.max(), white.uvMin, white.uvMax, shape.colour, shape.rect,
              Vec4(0.f));
      continue;
    }
    TextBlock block;
    // White runs leave the shape's colour, applied through the vertices, unchanged; a colour set
    // inside the rich text is multiplied with it.
    block.runs = ParseRichText(shape.text, Color(1.f), shape.fontSize);
    block.pixelsPerUnit = pixelsPerUnit;
    block.align = TextBlock::Align::Center;
    const std::shared_ptr<const TextImage> picture = text_.Render(block);
    if (picture->image.empty()) continue;
    // Back from picture pixels to screen units. The text is centred on the rectangle and neither
    // wrapped nor cut, so a long one sticks out evenly on both sides.
    const Vec2 size = Vec2(float(picture->image.width), float(picture->image.height)) / pixelsPerUnit;
    const Vec2 lo = shape.rect.center() - size / 2.f;
    Use(TextureOf(picture), unclipped, true);
    AddQuad(Mat4(1.f), lo, lo + size, {0.f, 0.f}, {1.f, 1.f}, shape.colour, shape.rect, Vec4(0.f));
  }
  Flush(glm::orthoLH_NO(0.f, screen_.x, 0.f, screen_.y, -100000.f, 100000.f));
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Disable(GL_BLEND);
}

void UiRenderer::DrawCanvasItems(const std::vector<UiSystem::DrawItem>& items, const Mat4& toWorldFix,
                                 bool screenSpace) {
  for (const auto& item : items) {
    // The fix is applied after the item's own matrix; it is the identity for screen and lying
    // canvases.
    const Mat4 toWorld = toWorldFix * item.localToWorld;
    if (const auto* image = dynamic_cast<const platform::Image*>(item.graphic)) {
      Use(atlasTexture_.id(), item, screenSpace);
      AddImage(*image, item, toWorld);
    } else if (const auto* text = dynamic_cast<const platform::Text*>(item.graphic)) {
      AddText(*text, item, toWorld, screenSpace);
    }
  }
}

// Makes the last batch fit this texture and clip. Clips apply in screen space only, as the scissor
// is an upright rectangle in target pixels.
void UiRenderer::Use(GLuint texture, const UiSystem::DrawItem& item, bool screenSpace) {
  const bool clipped = screenSpace && item.clipped;
  Rect clip;
  if (clipped) {
    // From screen units to target pixels: with a 1920-wide screen on a 3840-wide target, a clip
    // edge at 100 lands at 200.
    const Vec2 scale = target_ / screen_;
    clip = Rect::FromCorners(item.clip.min() * scale, item.clip.max() * scale);
  }
  const int first = int(vertices_.size());
  if (!batches_.empty()) {
    Batch& last = batches_.back();
    const bool sameClip = last.clipped == clipped && (!clipped || (last.clip.min() == clip.min() && last.clip.max() == clip.max()));
    // Only the last batch may be continued. Joining an earlier one would draw this item beneath
    // things that should lie under it.
    if (last.texture == texture && sameClip) return;
  }
  batches_.push_back({texture, clipped, clip, first, 0});
}

// `rect` is the whole graphic's rectangle, not this quad's, so a radial fill turns around one
// centre across the pieces of a sliced sprite.
void UiRenderer::AddQuad(const Mat4& toWorld, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color colour,
                         const Rect& rect, Vec4 fill) {
  auto corner = [&](float x, float y, float u, float v) {
    const Vec3 p = Vec3(toWorld * Vec4(x, y, 0.f, 1.f));
    const Vec2 rectUv{rect.width != 0.f ? (x - rect.x) / rect.width : 0.f,
                      rect.height != 0.f ? (y - rect.y) / rect.height : 0.f};
    return Vertex{p, {u, v}, colour, rectUv, fill};
  };
  // Texture v runs from the top of the sprite, local y from the bottom of the rectangle.
  const Vertex a = corner(lo.x, lo.y, uvLo.x, uvHi.y), b = corner(hi.x, lo.y, uvHi.x, uvHi.y);
  const Vertex c = corner(hi.x, hi.y, uvHi.x, uvLo.y), d = corner(lo.x, hi.y, uvLo.x, uvLo.y);
  // Two triangles sharing the diagonal from a to c; there is no index buffer, so those corners are
  // stored twice.
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  batches_.back().count += 6;
}

// A sprite with a border is always drawn sliced, so its corners stay round at any size; a horizontal fill cuts
// that drawing at the fill amount, and a radial fill is cut by the shader.
void UiRenderer::AddImage(const platform::Image& image, const UiSystem::DrawItem& item, const Mat4& toWorld) {
  const Color colour = image.drawColor();
  // Invisible images return before they are counted or their sprite is looked up.
  if (colour.w <= 0.f || item.rect.width == 0.f || item.rect.height == 0.f) return;
  const bool filled = image.type == platform::Image::Type::Filled;
  if (filled && image.fillAmount() <= 0.f) return;
  ++stats_.graphics;
  const SpriteAtlas::Entry& sprite = Sprite(image.sprite);
  Rect r = item.rect;
  if (image.preserveAspect) {
    // Sprites are square, so keeping the aspect means the largest centred square: 200 × 80 becomes
    // 80 × 80, moved 60 to the right.
    const float side = std::min(std::abs(r.width), std::abs(r.height));
    r = {r.x + (r.width - side) / 2.f, r.y + (r.height - side) / 2.f, side, side};
  }
  float clipLo = r.x, clipHi = r.x + r.width;
  Vec4 fill(0.f);
  if (filled && image.fillMethod == platform::Image::FillMethod::Horizontal) {
    // Origin 1 fills from the right, others from the left. For x from 0 to 200 and an amount of
    // 0.25, the kept part is 150 to 200 or 0 to 50.
    if (image.fillOrigin == 1)
      clipLo = clipHi - r.width * image.fillAmount();
    else
      clipHi = clipLo + r.width * image.fillAmount();
  } else if (filled) {
    // Packed as the fragment shader reads it; the clamp keeps the origin within the four sides it
    // knows.
    fill = {1.f, image.fillAmount(), float(std::clamp(image.fillOrigin, 0, 3)), image.fillClockwise ? 1.f : 0.f};
  }
  AddSprite(toWorld, r, sprite, colour, clipLo, clipHi, fill);
}

// Draws a three by three grid: corners keep their size, edges stretch one way, the middle both.
// With no border the outer rows and columns have no size and one quad remains.
void UiRenderer::AddSprite(const Mat4& toWorld, const Rect& r, const SpriteAtlas::Entry& sprite, Color colour,
                           float clipLo, float clipHi, Vec4 fill) {
  const Vec2 lo = r.min(), hi = r.max();
  const float texel = (sprite.uvMax.x - sprite.uvMin.x) / float(kSpritePixels);
  // One sprite pixel of border takes one canvas unit, up to half the rectangle. A border of 12 in
  // a 16 × 40 rectangle shrinks to 8, while uvBorder still covers all 12 pixels, so the corner is
  // scaled down, not cropped.
  const float border = std::min({float(sprite.border), std::abs(r.width) / 2.f, std::abs(r.height) / 2.f});
  const float uvBorder = float(sprite.border) * texel;
  const float xs[] = {lo.x, lo.x + border, hi.x - border, hi.x};
  const float ys[] = {lo.y, lo.y + border, hi.y - border, hi.y};
  const float us[] = {sprite.uvMin.x, sprite.uvMin.x + uvBorder, sprite.uvMax.x - uvBorder, sprite.uvMax.x};
  // Runs downwards against ys, because v starts at the sprite's top.
  const float vs[] = {sprite.uvMax.y, sprite.uvMax.y - uvBorder, sprite.uvMin.y + uvBorder, sprite.uvMin.y};
  for (int i = 0; i < 3; ++i) {
    float x0 = xs[i], x1 = xs[i + 1], u0 = us[i], u1 = us[i + 1];
    if (x1 <= x0 || x1 <= clipLo || x0 >= clipHi) continue;
    // Cut the column at the clip, moving its texture coordinates with it.
    if (x0 < clipLo) {
      // For a column from 10 to 50 with u from 0.2 to 0.6, a clip at 20 gives u0 = 0.2 + 0.4 × 10
      // / 40 = 0.3. Moving x0 first would spoil this ratio.
      u0 = u0 + (u1 - u0) * (clipLo - x0) / (x1 - x0);
      x0 = clipLo;
    }
    if (x1 > clipHi) {
      u1 = u0 + (u1 - u0) * (clipHi - x0) / (x1 - x0);
      x1 = clipHi;
    }
    for (int j = 0; j < 3; ++j) {
      if (ys[j + 1] <= ys[j]) continue;
      AddQuad(toWorld, {x0, ys[j]}, {x1, ys[j + 1]}, {u0, vs[j + 1]}, {u1, vs[j]}, colour, r, fill);
    }
  }
}

float UiRenderer::PixelsPerUnit(const Mat4& toWorld, bool screenSpace) const {
  // The length of the first column is the horizontal scale of the matrix, whatever its rotation.
  const float worldPerUnit = glm::length(Vec3(toWorld[0]));
  if (screenSpace) return worldPerUnit * target_.y / screen_.y;
  const float depth = (view_.View() * toWorld[3]).z;
  // World height visible at the text's depth. At 60 degrees and depth 10 it is about 11.5, so a
  // 1080-pixel target gives some 94 pixels per world unit. Holding depth at the near plane keeps
  // the divisor positive.
  const float worldHeight = view_.orthographic ? 2.f * view_.orthographicSize
                                               : 2.f * std::max(depth, view_.nearClip) *
                                                     std::tan(glm::radians(view_.fieldOfView) / 2.f);
  return worldPerUnit * target_.y / worldHeight;
}

void UiRenderer::AddText(const platform::Text& text, const UiSystem::DrawItem& item, const Mat4& toWorld,
                         bool screenSpace) {
  const Color colour = text.drawColor();
  if (colour.w <= 0.f) return;
  const float scale = QuantisedScale(PixelsPerUnit(toWorld, screenSpace));
  // Glyphs under three pixels could not be read, so no picture is made for them.
  if (scale * float(text.fontSize) < 3.f) return;
  TextBlock block;
  block.runs = text.runs();
  if (block.runs.empty()) return;
  // Fades change only the vertex alpha, so a fading text keeps its picture.
  for (TextRun& run : block.runs) run.color.w = text.color.w > 0.f ? Clamp01(run.color.w / text.color.w) : 1.f;
  block.pixelsPerUnit = scale;
  // Rounding up plus one spare pixel keeps a text that just fits from wrapping through rounding. A
  // rectangle without width means no wrapping.
  block.wrapWidth = item.rect.width > 0.f ? int(std::ceil(item.rect.width * scale)) + 1 : 0;
  block.align = HorizontalOf(text.alignment);
  block.bold = text.bold;
  // A requested outline stays at least one pixel wide: 0.4 units at scale 1 would otherwise round
  // to none.
  block.outline = text.outlineWidth > 0.f ? std::max(1, int(std::lround(text.outlineWidth * scale))) : 0;
  block.outlineColor = text.outlineColor;
  const std::shared_ptr<const TextImage> picture = text_.Render(block);
  if (picture->image.empty()) return;
  ++stats_.graphics;
  const Rect& r = item.rect;
  // Divided by the rounded scale the picture was made at, so the text keeps its size in canvas
  // units and the texture filter takes up the small difference.
  const Vec2 size = Vec2(float(picture->image.width), float(picture->image.height)) / scale;
  float x = r.x;
  if (block.align == TextBlock::Align::Center) x = r.x + (r.width - size.x) / 2.f;
  if (block.align == TextBlock::Align::Right) x = r.x + r.width - size.x;
  const int vertical = VerticalOf(text.alignment);
  const float y = vertical == 0 ? r.y + r.height - size.y : vertical == 1 ? r.y + (r.height - size.y) / 2.f : r.y;
  // The glyphs already carry their run colours, so the vertices add only the tint and the current
  // alpha.
  Use(TextureOf(picture), item, screenSpace);
  AddQuad(toWorld, {x, y}, {x + size.x, y + size.y}, {0.f, 0.f}, {1.f, 1.f},
          Color(Vec3(text.tint), colour.w), r, Vec4(0.f));
}

GLuint UiRenderer::TextureOf(const std::shared_ptr<const TextImage>& image) {
  // Keyed by the picture's address. The entry keeps the picture alive, so the address cannot be
  // reused by another picture while its texture is stored here.
  auto [it, added] = textTextures_.try_emplace(image.get());
  if (added) {
    it->second.image = image;
    // No mipmaps: the picture was made close to the size it is shown at.
    it->second.texture = UploadTexture(gl_, Premultiplied(image->image), false);
  }
  it->second.lastUsed = frame_;
  return it->second.texture.id();
}

// Draws with the blend and depth state the caller has set, and leaves the scissor as the last
// drawn batch needed it.
void UiRenderer::Flush(const Mat4& viewProjection) {
  if (vertices_.empty()) {
    batches_.clear();
    return;
  }
  shader_.Use();
  shader_.Set("uViewProjection", viewProjection);
  shader_.Set("uTexture", 0);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindVertexArray(vao_.id());
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  for (const Batch& batch : batches_) {
    // Use opens a batch before AddImage decides whether there is anything to draw, so a batch can
    // stay empty.
    if (batch.count == 0) continue;
    if (batch.clipped) {
      gl_.Enable(GL_SCISSOR_TEST);
      gl_.Scissor(GLint(std::floor(batch.clip.x)), GLint(std::floor(batch.clip.y)), GLsizei(std::ceil(batch.clip.width)),
                  GLsizei(std::ceil(batch.clip.height)));
    } else {
      gl_.Disable(GL_SCISSOR_TEST);
    }
    gl_.BindTexture(GL_TEXTURE_2D, batch.texture);
    gl_.DrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++stats_.drawCalls;
  }
  vertices_.clear();
  batches_.clear();
}

}  // namespace platform::sdl
