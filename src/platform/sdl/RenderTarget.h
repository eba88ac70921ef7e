#pragma once
// An off-screen frame buffer (colour with alpha, depth, optional multisampling) that a frame is drawn into and
// then shown in the window or read back for a screenshot.
#include "platform/sdl/GlObjects.h"
#include "platform/sdl/Image.h"

namespace platform::sdl {

class RenderTarget {
 public:
  /// `samples` 0 or 1: no multisampling.
  RenderTarget(const Gl& gl, int samples);

  /// Reallocates the buffers when the size changes. Returns false if the driver refuses the frame buffer.
  bool Resize(int width, int height);
  /// Binds it for drawing with a viewport over all of it.
  void Bind() const;
  /// Copies the picture into the window's frame buffer of the same size.
  void Present(int windowWidth, int windowHeight) const;
  /// The picture as it is now, rows from the top.
  Image Read() const;

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Resolve() const;  // multisampled picture → the single-sample one

  const Gl& gl_;
  int samples_;
  int width_ = 0, height_ = 0;
  GlFramebuffer drawFb_, resolveFb_;
  GlRenderbuffer colour_, depth_, resolvedColour_;
};

}  // namespace platform::sdl
