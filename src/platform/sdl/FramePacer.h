#pragma once
// Keeps the window loop to one frame per display refresh where the swap does not wait for it (no vsync, as under
// a virtual X server), so that the window does not spin a core: what is left of the refresh period after a frame
// is slept away. Where vsync works the swap has already waited and nothing is slept.
#include <chrono>

namespace platform::sdl {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// `refreshHz`: the display's refresh rate; 0 or less (unknown) paces at 60 Hz. The first frame starts at `start`.
  FramePacer(double refreshHz, Clock::time_point start);

  /// Called as a frame ends at `now`: how long to sleep before the next one begins. Zero for a frame that took a
  /// whole period (or nearly: a display whose refresh the driver rounds must not make us sleep past its vblank);
  /// the next period then starts at `now`. Otherwise the next period starts exactly one period after this one's
  /// start, so that a sleep that overshoots does not slow the pace.
  Clock::duration RestOfFrame(Clock::time_point now);
  /// Sleeps the rest of this frame.
  void Wait();

  Clock::duration period() const { return period_; }

 private:
  Clock::duration period_;
  Clock::time_point frameStart_;
};

}  // namespace platform::sdl
