#include "platform/sdl/Window.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/ContentError.h"
#include "platform/ContentFailureScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/GlWindow.h"
#include "platform/sdl/InputPump.h"
#include "platform/sdl/MixerAudioBackend.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/SystemAllocations.h"

namespace platform::sdl {

namespace {

// One try at the video subsystem: true when SDL reaches a real display.
bool ProbeVideo(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const bool real = SDL_GetNumVideoDisplays() > 0 && driver != "dummy" && driver != "offscreen";
  if (!real) why = driver.empty() ? "no video display" : "only the \"" + driver + "\" video driver is available";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

bool ProbeDisplay(std::string& why) {
  BeginSystemAllocations();
  const bool real = ProbeVideo(why);
  EndSystemAllocations();
  return real;
}

}  // namespace

// A display named in the environment that does not answer at once is asked again for a moment: a virtual X server
// may still be starting.
bool DisplayAvailable(std::string& why) {
  const bool named = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  for (int attempt = 0;; ++attempt) {
    if (ProbeDisplay(why)) return true;
    if (!named || attempt >= 3) return false;
    SDL_Delay(250);
  }
}

namespace {

constexpr float kFixedStep = 1.f / 60.f;
constexpr int kSamples = 4;

// Multisampling on a graphics card; on a software rasteriser, straight into the window without it.
RenderTarget TargetFor(const GlWindow& window) {
  if (window.softwareRenderer() && window.framebufferUsable()) {
    Log::Line("RENDER: software rasteriser: drawing straight into the window");
    return RenderTarget::WindowFramebuffer(window.gl());
  }
  const int samples = window.softwareRenderer() ? 0 : kSamples;
  Log::Line("RENDER: drawing off screen with " + std::to_string(samples) + " samples per pixel");
  return RenderTarget(window.gl(), samples);
}

// SDL's game controller subsystem for as long as the loop reads controllers; without it the game plays on without
// them.
class ControllerSubsystem {
 public:
  ControllerSubsystem() {
    BeginSystemAllocations();
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready_) Log::Line(std::string("WINDOW: no game controllers: ") + SDL_GetError());
    EndSystemAllocations();
  }
  ~ControllerSubsystem() {
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  ControllerSubsystem(const ControllerSubsystem&) = delete;
  ControllerSubsystem& operator=(const ControllerSubsystem&) = delete;

 private:
  bool ready_ = false;
};

// One run of the loop: the window, what draws into it and the input it feeds.
class WindowLoop {
 public:
  WindowLoop(Engine& engine, const WindowOptions& options, GlWindow& window)
      : engine_(engine), options_(options), window_(window), renderer_(window.gl(), TargetFor(window)),
        pump_(engine.input), pacer_(window.RefreshRate(), FramePacer::Clock::now()) {}

  int Run(const std::function<void(Engine&)>& beforeFrame) {
    SyncScreen();
    Uint64 last = SDL_GetPerformanceCounter();
    while (true) {
      if (!PumpEvents()) return 0;
      if (beforeFrame) beforeFrame(engine_);
      const Uint64 now = SDL_GetPerformanceCounter();
      const float real = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
      last = now;
      RunFrame(screenshotPending() ? kFixedStep : std::clamp(real, 0.f, kMaxFrameSeconds));
      if (!engine_.content.failure().empty()) return ShowContentFailure();
      Draw();
      if (screenshotPending() && engine_.time.unscaledTime + 1e-9 >= options_.screenshotSeconds) return SaveScreenshot();
      window_.Swap();
      if (!screenshotPending()) pacer_.Wait();
      if (options_.maxSeconds >= 0 && engine_.time.unscaledTime + 1e-9 >= options_.maxSeconds) return 0;
    }
  }

 private:
  // The content is broken: its message stays up until the player closes the window, presses a key or taps (a
  // screenshot run writes the picture of it, a run of --seconds ends on time), and the run ends with 1.
  int ShowContentFailure() {
    Log::Line("WINDOW: the content is broken; the message stays up until the window is closed");
    platform::ShowContentFailure(engine_, engine_.content.failure());
    while (!Dismissed()) {
      RunFrame(kFixedStep);
      Draw();
      if (screenshotPending()) {
        SaveScreenshot();
        return 1;
      }
      window_.Swap();
      if (options_.maxSeconds >= 0 && engine_.time.unscaledTime + 1e-9 >= options_.maxSeconds) return 1;
      SDL_Delay(16);
    }
    return 1;
  }

  bool Dismissed() {
    SDL_Event e;
    bool dismissed = false;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreen();
      dismissed |=
          e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
    }
    return dismissed;
  }

  bool screenshotPending() const { return !options_.screenshotPath.empty() && options_.screenshotSeconds >= 0; }

  void SyncScreen() {
    int w = 0, h = 0, ww = 0, wh = 0;
    window_.DrawableSize(w, h);
    window_.WindowSize(ww, wh);
    engine_.screen.width = std::max(w, 1);
    engine_.screen.height = std::max(h, 1);
    pump_.SetGeometry(Vec2(float(ww), float(wh)), Vec2(float(engine_.screen.width), float(engine_.screen.height)));
  }

  bool PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return false;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreen();
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        pump_.ReleaseAll();
        engine_.input.SetFocused(false);
      }
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        engine_.input.GainFocus();
        engine_.input.SetFocused(true);
      }
      pump_.Handle(e);
    }
    pump_.FlushKeyboardStick();
    return true;
  }

  void RunFrame(float dt) {
    try {
      engine_.Frame(dt);
    } catch (const ContentError& error) {
      Log::Line(error.what());
    }
  }

  void Draw() {
    const int width = engine_.screen.width, height = engine_.screen.height;
    if (options_.renderScale > 0.f) renderer_.SetWorldScale(options_.renderScale, window_.softwareRenderer() ? 0 : kSamples);
    renderer_.Render(engine_, width, height);
    const PixelSize world = renderer_.stats().world;
    if (world != loggedWorld_) {
      loggedWorld_ = world;
      Log::Line("RENDER: the world is drawn at " + std::to_string(world.width) + "x" + std::to_string(world.height) +
                " for a window of " + std::to_string(width) + "x" + std::to_string(height));
    }
    renderer_.target().Present(engine_.screen.width, engine_.screen.height);
  }

  int SaveScreenshot() {
    std::string error;
    if (!SavePng(options_.screenshotPath, renderer_.target().Read(), error)) {
      Log::Line("WINDOW: " + error);
      return 1;
    }
    Log::Line("WINDOW: screenshot written to " + options_.screenshotPath);
    return 0;
  }

  Engine& engine_;
  const WindowOptions& options_;
  GlWindow& window_;
  FrameRenderer renderer_;
  ControllerSubsystem controllers_;  // before the pump, which closes its controllers first
  InputPump pump_;
  FramePacer pacer_;
  PixelSize loggedWorld_{0, 0};
};

// The mixer replaces the silent back end; without a sound device the game stays silent but keeps going.
void InstallSound(Engine& engine) {
  std::string why;
  if (auto mixer = MixerAudioBackend::Open(why))
    engine.System<AudioSystem>().SetBackend(std::move(mixer));
  else
    Log::Line("AUDIO: no sound device (" + why + "); playing silently");
}

}  // namespace

int RunWindow(Engine& engine, const WindowOptions& options, const std::function<void(Engine&)>& beforeFrame) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  std::string why;
  // SDL falls back to an off-screen driver where there is no display; a window nobody sees is no window.
  std::unique_ptr<GlWindow> window;
  if (DisplayAvailable(why)) window = GlWindow::Open(settings, why);
  if (!window) {
    Log::Line("WINDOW: cannot open a window (" + why + "). Without a display, run with --headless.");
    return 1;
  }
  if (!window->EnableVsync()) Log::Line("WINDOW: no vsync; the frame time is still clamped");
  InstallSound(engine);
  try {
    WindowLoop loop(engine, options, *window);
    return loop.Run(beforeFrame);
  } catch (const std::runtime_error& error) {
    Log::Line(std::string("WINDOW: ") + error.what());
    return 1;
  }
}

}  // namespace platform::sdl
