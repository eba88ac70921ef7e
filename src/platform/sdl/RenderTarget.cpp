/*
 * Allocates the GL buffers a frame is drawn into and moves the finished picture on. Resize builds
 * the buffers, Bind directs drawing into them, and Present, Read or PictureTexture take the result
 * out. Multisampled drawing lands in drawFb_ and has to be resolved into resolveFb_ before it can
 * be sampled, scaled or read, so each way out goes through Resolve. With at most one sample
 * drawFb_ plays both parts, and a window target uses frame buffer 0 and owns no storage.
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

GlTexture MakePictureTexture(const Gl& gl, int width, int height) {
  GlTexture texture = MakeTexture(gl);
  gl.BindTexture(GL_TEXTURE_2D, texture.id());
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has a single level, so the minifying filter must be one without mipmaps; GL's
  // default would leave it incomplete for sampling.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.BindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

}  // namespace

RenderTarget RenderTarget::Sampled(const Gl& gl, int samples) {
  RenderTarget target(gl, samples);
  target.sampled_ = true;
  return target;
}

GLuint RenderTarget::PictureTexture() const {
  Resolve();
  return picture_.id();
}

RenderTarget::RenderTarget(const Gl& gl, int samples) : gl_(gl), samples_(std::max(samples, 0)) {}

RenderTarget RenderTarget::WindowFramebuffer(const Gl& gl) {
  // Zero samples keep Resolve from running, which matters because a window target never gets a
  // resolveFb_.
  RenderTarget target(gl, 0);
  target.window_ = true;
  return target;
}

bool RenderTarget::Resize(int width, int height) {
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
  const bool multisampled = samples_ > 1;
  picture_ = sampled_ ? MakePictureTexture(gl_, width, height) : GlTexture();
  drawFb_ = MakeFramebuffer(gl_);
  // A sampled target without multisampling draws straight into picture_, so colour_ stays empty
  // and the test below attaches the texture. The other cases draw into a renderbuffer.
  colour_ = sampled_ && !multisampled ? GlRenderbuffer() : MakeRenderbuffer(gl_, samples_, GL_RGBA8, width, height);
  // Has the same sample count as colour_, since GL treats a frame buffer with differing counts as
  // incomplete.
  depth_ = MakeRenderbuffer(gl_, samples_, GL_DEPTH24_STENCIL8, width, height);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFb_.id());
  if (colour_)
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_.id());
  else
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_.id(), 0);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
  bool ok = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (multisampled) {
    resolveFb_ = MakeFramebuffer(gl_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, resolveFb_.id());
    if (sampled_) {
      resolvedColour_ = GlRenderbuffer();
      gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_.id(), 0);
    } else {
      resolvedColour_ = MakeRenderbuffer(gl_, 0, GL_RGBA8, width, height);
      gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColour_.id());
    }
    ok = ok && gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // Frame buffer 0 is bound on return, so Bind must follow before anything is drawn into this
  // target.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

void RenderTarget::Bind() const {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, window_ ? 0 : drawFb_.id());
  gl_.Viewport(0, 0, width_, height_);
}

// Leaves drawFb_ bound for reading and resolveFb_ for drawing when multisampled, so after
// PictureTexture the caller has to bind its own target again.
void RenderTarget::Resolve() const {
  if (samples_ <= 1) return;
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFb_.id());
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFb_.id());
  gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

GLuint RenderTarget::PictureFramebuffer() const {
  return window_ ? 0 : samples_ > 1 ? resolveFb_.id() : drawFb_.id();
}

void RenderTarget::BlitTo(GLuint framebuffer, int width, int height) const {
  // GL cannot stretch a multisampled source in a blit, so the samples are merged at equal size
  // first and the scaling happens in the second copy.
  Resolve();
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, PictureFramebuffer());
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      (width == width_ && height == height_) ? GL_NEAREST : GL_LINEAR);
}

void RenderTarget::Present(int windowWidth, int windowHeight) const {
  if (window_) return;
  BlitTo(0, windowWidth, windowHeight);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image RenderTarget::Read() const {
  Resolve();
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, PictureFramebuffer());
  if (window_) gl_.ReadBuffer(GL_BACK);
  Image upsideDown(width_, height_);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.pixels.data());
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  Image image(width_, height_);
  const std::size_t row = std::size_t(width_) * 4;
  // GL delivers rows from the bottom up, so they are swapped here: of 4 rows, row 0 comes from row
  // 3.
  for (int y = 0; y < height_; ++y)
    std::copy_n(upsideDown.At(0, height_ - 1 - y), row, image.At(0, y));
  return image;
}

}  // namespace platform::sdl
