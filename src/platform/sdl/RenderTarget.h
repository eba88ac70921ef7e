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

  /// Reallocates the buffers when the size changes. Returns false if the driver refuses the frame buffer.
  bool Resize(int width, int height);
  /// Binds it for drawing with a viewport over all of it.
  void Bind() const;
  /// Copies the picture into the window's frame buffer (nothing to do when it is drawn there).
  void Present(int windowWidth, int windowHeight) const;
  /// The picture as it is now, rows from the top.
  Image Read() const;
  bool drawsToWindow() const { return window_; }

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Resolve() const;  // multisampled picture → the single-sample one

  const Gl& gl_;
  int samples_;
  bool window_ = false;
  int width_ = 0, height_ = 0;
  GlFramebuffer drawFb_, resolveFb_;
  GlRenderbuffer colour_, depth_, resolvedColour_;
};

}  // namespace platform::sdl
