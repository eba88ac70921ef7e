/*
 * Opens an SDL window with a GL context, trying first for a frame buffer the renderer can draw
 * into and then for a plain one. Opening goes in a fixed order: video subsystem, window, context,
 * entry points, then the facts the getters report. Once the window object exists, a failed step
 * just returns null and its destructor undoes whatever was done so far.
 */
#include "platform/sdl/GlWindow.h"

#include "platform/Log.h"
#include "platform/sdl/SpritePainter.h"
#include "platform/sdl/SystemAllocations.h"

namespace platform::sdl {

namespace {

// A 3.3 core context; with `ownBuffers` the window's frame buffer also gets alpha, depth and stencil, so that the
// renderer can draw straight into it.
void RequestContext(bool ownBuffers) {
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, ownBuffers ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, ownBuffers ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, ownBuffers ? 8 : 0);
}

// The title bar and the task switcher show the same icon as the desktop entry.
void SetIcon(SDL_Window* window) {
  // The surface only borrows these pixels, so the image has to outlive it; SDL keeps its own copy
  // of the icon.
  Image icon = PaintIcon(64);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

bool GlWindow::CreateSurface(const WindowSettings& settings, bool ownBuffers, std::string& why) {
  RequestContext(ownBuffers);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                             settings.height, flags);
  if (!window_) {
    why = SDL_GetError();
    return false;
  }
  SetIcon(window_);
  context_ = SDL_GL_CreateContext(window_);
  if (context_) return true;
  why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
  // The pixel format is fixed when a window is created, so another attempt with other attributes
  // needs a new window. The null pointer keeps the destructor from destroying this one again.
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  return false;
}

std::unique_ptr<GlWindow> GlWindow::Open(const WindowSettings& settings, std::string& why) {
  BeginSystemAllocations();  // until the window closes, in its destructor
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    EndSystemAllocations();
    return nullptr;
  }
  // From here on the destructor balances the subsystem and the allocation scope, so the early
  // returns below must not do it themselves.
  std::unique_ptr<GlWindow> w(new GlWindow());
  // Some displays have no visual with alpha and stencil; the renderer then draws off screen.
  if (!w->CreateSurface(settings, true, why) && !w->CreateSurface(settings, false, why)) return nullptr;
  w->gl_ = std::make_unique<Gl>();
  if (!w->gl_->ok) {
    why = "the OpenGL driver lacks " + w->gl_->missing;
    return nullptr;
  }
  const std::string renderer = reinterpret_cast<const char*>(w->gl_->GetString(GL_RENDERER));
  Log::Line(std::string("RENDER: OpenGL ") + reinterpret_cast<const char*>(w->gl_->GetString(GL_VERSION)) + " on " +
            renderer);
  w->softwareRenderer_ = renderer.find("llvmpipe") != std::string::npos ||
                         renderer.find("softpipe") != std::string::npos ||
                         renderer.find("Software") != std::string::npos;
  // The attributes were only requests; these are the sizes granted. Depth may fall short of the 24
  // bits asked for: 8, 16 and 8 pass, while an alpha of 0 fails.
  int alpha = 0, depth = 0, stencil = 0;
  SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha);
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
  w->framebufferUsable_ = alpha >= 8 && depth >= 16 && stencil >= 8;
  return w;
}

// GL handles made with this window's Gl keep a pointer to it, so they must be gone before the
// window. The null checks serve an opening that failed half-way.
GlWindow::~GlWindow() {
  gl_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EndSystemAllocations();
}

void GlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void GlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

int GlWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  return SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
}

bool GlWindow::EnableVsync() {
  // An interval of -1 asks for adaptive vsync, which SDL refuses where it is unsupported.
  if (SDL_GL_SetSwapInterval(-1) == 0) return true;
  return SDL_GL_SetSwapInterval(1) == 0;
}

}  // namespace platform::sdl
