#pragma once
// Where a frame is drawn: an off-screen frame buffer (colour with alpha, depth and stencil, optional multisampling)
// that is then copied into the window or read back, or the window's own frame buffer, which saves the copy when it
// has alpha, depth and stencil and no multisampling is wanted.
#include "platform/sdl/GlObjects.h"
#include "platform/sdl/Image.h"

namespace platform::sdl {

class RenderTarget {
 public:
  /// An off-screen target; `samples` 0 or 1: no multisampling.
  RenderTarget(const Gl& gl, int samples);
  /// The window's frame buffer (its back buffer, until the window swaps).
  static RenderTarget WindowFramebuffer(const Gl& gl);
  /// An off-screen target whose finished picture is a texture that shaders can sample (see PictureTexture).
  static RenderTarget Sampled(const Gl& gl, int samples);

  /// Reallocates the buffers when the size changes. Returns false if the driver refuses the frame buffer.
  bool Resize(int width, int height);
  /// Binds it for drawing with a viewport over all of it.
  void Bind() const;
  /// Copies the picture into the window's frame buffer (nothing to do when it is drawn there).
  void Present(int windowWidth, int windowHeight) const;
  /// Of a Sampled target: the finished picture (resolved first when multisampled), filtered linearly.
  GLuint PictureTexture() const;
  /// The picture as it is now, rows from the top.
  Image Read() const;
  bool drawsToWindow() const { return window_; }

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Resolve() const;  // multisampled picture → the single-sample one
  GLuint PictureFramebuffer() const;  // where the finished single-sample picture can be read
  void BlitTo(GLuint framebuffer, int width, int height) const;

  const Gl& gl_;
  int samples_;
  bool window_ = false;
  int width_ = 0, height_ = 0;
  GlFramebuffer drawFb_, resolveFb_;
  bool sampled_ = false;
  GlRenderbuffer colour_, depth_, resolvedColour_;
  GlTexture picture_;  // of a Sampled target: its colour, or where it is resolved to
};

}  // namespace platform::sdl
