#pragma once
// The game's window: SDL2 + OpenGL 3.3, portrait 540×960 by default and resizable, driven by mouse, touch and
// keyboard, with vsync and a clamped frame time so that a stall never makes the game jump.
#include <functional>
#include <string>

namespace platform {
class Engine;
}

namespace platform::sdl {

struct WindowOptions {
  int width = 540, height = 960;
  /// The 3D world's share of the window's width and height (see RenderScale.h); 0: full size.
  float renderScale = 0.f;
  /// With a path: write a PNG of the frame shown at `screenshotSeconds` of the run (the engine's real time, which
  /// goes on while a full-screen ad holds game time still), then close.
  std::string screenshotPath;
  double screenshotSeconds = -1;
  /// Close after this many seconds of the run, counted as screenshotSeconds (< 0: when the player closes the window).
  double maxSeconds = -1;
};

/// Longest frame the game is told of, in seconds of real time.
inline constexpr float kMaxFrameSeconds = 0.1f;

/// False (with a reason) when no display can be opened.
bool DisplayAvailable(std::string& why);

/// Runs the window loop until closed (or the screenshot/maxSeconds is reached): each iteration pumps events
/// into engine.input, calls beforeFrame(engine) (the app feeds its bot there), engine.Frame(clamped real dt),
/// draws, swaps, and sleeps what is left of the display's refresh period (60 Hz when it does not say) so that a
/// display without vsync does not spin a core. While a screenshot is pending every frame lasts exactly 1/60 s, as in
/// headless runs, so the picture shows the same moment on any machine, and frames follow each other as fast as they
/// can. Broken content (engine.content.failure()) replaces the game with its message until the window is closed.
/// Returns a process exit code: 0, or 1 when the window cannot open, the screenshot cannot be written or the content is
/// broken.
int RunWindow(platform::Engine& engine, const WindowOptions& options,
              const std::function<void(platform::Engine&)>& beforeFrame);

}  // namespace platform::sdl
