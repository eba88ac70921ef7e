/*
 * Allocates the frame buffer a frame is drawn into, and copies it to the window or back to memory.
 * The constructor makes no GL objects, so Resize has to run before Bind, Present or Read. With
 * more than one sample the picture lands in multisampled buffers, and Resolve blits its colour
 * into a single-sample frame buffer that Present and Read take it from. A window target stands for
 * frame buffer 0 and just records its size.
 */
#include "platform/sdl/RenderTarget.h"

#include <algorithm>

namespace platform::sdl {

namespace {

GlFramebuffer MakeFramebuffer(const Gl& gl) {
  GLuint id = 0;
  gl.GenFramebuffers(1, &id);
  return GlFramebuffer(gl, id);
}

GlRenderbuffer MakeRenderbuffer(const Gl& gl, int samples, GLenum format, int width, int height) {
  GLuint id = 0;
  gl.GenRenderbuffers(1, &id);
  gl.BindRenderbuffer(GL_RENDERBUFFER, id);
  if (samples > 1)
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  else
    gl.RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return GlRenderbuffer(gl, id);
}

}  // namespace

RenderTarget::RenderTarget(const Gl& gl, int samples) : gl_(gl), samples_(std::max(samples, 0)) {}

RenderTarget RenderTarget::WindowFramebuffer(const Gl& gl) {
  RenderTarget target(gl, 0);
  target.window_ = true;
  return target;
}

bool RenderTarget::Resize(int width, int height) {
  // A window can report a size of 0, and a frame buffer with an attachment of zero width or height
  // is incomplete, so each side is at least 1.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (window_) {
    width_ = width;
    height_ = height;
    return true;
  }
  if (width == width_ && height == height_ && drawFb_) return true;
  width_ = width;
  height_ = height;
  drawFb_ = MakeFramebuffer(gl_);
  colour_ = MakeRenderbuffer(gl_, samples_, GL_RGBA8, width, height);
  depth_ = MakeRenderbuffer(gl_, samples_, GL_DEPTH24_STENCIL8, width, height);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFb_.id());
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_.id());
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
  bool ok = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (samples_ > 1) {
    resolveFb_ = MakeFramebuffer(gl_);
    resolvedColour_ = MakeRenderbuffer(gl_, 0, GL_RGBA8, width, height);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, resolveFb_.id());
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColour_.id());
    ok = ok && gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

void RenderTarget::Bind() const {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, window_ ? 0 : drawFb_.id());
  gl_.Viewport(0, 0, width_, height_);
}

void RenderTarget::Resolve() const {
  if (samples_ <= 1) return;
  // GL refuses to scale while resolving a multisampled buffer, so this blit keeps the size and
  // Present does any stretching in a second one.
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFb_.id());
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFb_.id());
  gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTarget::Present(int windowWidth, int windowHeight) const {
  if (window_) return;
  Resolve();
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, samples_ > 1 ? resolveFb_.id() : drawFb_.id());
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      (windowWidth == width_ && windowHeight == height_) ? GL_NEAREST : GL_LINEAR);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image RenderTarget::Read() const {
  Resolve();
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, window_ ? 0 : samples_ > 1 ? resolveFb_.id() : drawFb_.id());
  if (window_) gl_.ReadBuffer(GL_BACK);
  Image upsideDown(width_, height_);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.pixels.data());
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  Image image(width_, height_);
  const std::size_t row = std::size_t(width_) * 4;
  // GL returns the bottom row first, while Image starts at the top. With a height of 4, row 0 is
  // copied from row 3 and row 3 from row 0.
  for (int y = 0; y < height_; ++y)
    std::copy_n(upsideDown.At(0, height_ - 1 - y), row, image.At(0, y));
  return image;
}

}  // namespace platform::sdl
