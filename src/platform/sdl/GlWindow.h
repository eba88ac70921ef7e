#pragma once
// An SDL window with an OpenGL 3.3 core context and its loaded entry points. The video subsystem is taken for
// the window's lifetime.
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/sdl/Gl.h"

namespace platform::sdl {

struct WindowSettings {
  std::string title = "Shopkeeper";
  int width = 540;   ///< window size in screen coordinates
  int height = 960;
  bool visible = true;  ///< hidden windows serve off-screen rendering
  bool resizable = true;
};

class GlWindow {
 public:
  /// Opens the window and its context; nothing (with `why` set) when there is no display, no GL 3.3 or a
  /// missing entry point.
  static std::unique_ptr<GlWindow> Open(const WindowSettings& settings, std::string& why);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* window() const { return window_; }
  const Gl& gl() const { return *gl_; }
  /// Size of the window's frame buffer in pixels (larger than the window size on high-density screens).
  void DrawableSize(int& width, int& height) const;
  void WindowSize(int& width, int& height) const;
  /// True when the window's own frame buffer has the alpha, depth and stencil bits the renderer needs.
  bool framebufferUsable() const { return framebufferUsable_; }
  /// True on a software rasteriser (Mesa's llvmpipe and the like), where multisampling costs too much.
  bool softwareRenderer() const { return softwareRenderer_; }
  /// Turns on vsync (adaptive if the driver has it, else plain); false if neither is available.
  bool EnableVsync();
  void Swap() const { SDL_GL_SwapWindow(window_); }
  /// Refresh rate of the display the window is on, in hertz; 0 when the display does not say.
  int RefreshRate() const;

 private:
  GlWindow() = default;
  bool CreateSurface(const WindowSettings& settings, bool ownBuffers, std::string& why);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<Gl> gl_;
  bool framebufferUsable_ = false;
  bool softwareRenderer_ = false;
};

}  // namespace platform::sdl
