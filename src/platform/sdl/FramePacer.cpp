#include "platform/sdl/FramePacer.h"

#include <thread>

namespace platform::sdl {

namespace {

constexpr double kFallbackHz = 60.0;
// A frame this close to a whole period is on time: rounding a 60.05 Hz display to 60 must not add a sleep.
constexpr int kOnTimeFraction = 20;

}  // namespace

FramePacer::FramePacer(double refreshHz, Clock::time_point start)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / (refreshHz > 0 ? refreshHz : kFallbackHz)))),
      frameStart_(start) {}

FramePacer::Clock::duration FramePacer::RestOfFrame(Clock::time_point now) {
  const Clock::time_point deadline = frameStart_ + period_;
  if (now >= deadline - period_ / kOnTimeFraction) {
    frameStart_ = now;
    return Clock::duration::zero();
  }
  frameStart_ = deadline;
  return deadline - now;
}

void FramePacer::Wait() {
  const Clock::duration rest = RestOfFrame(Clock::now());
  if (rest > Clock::duration::zero()) std::this_thread::sleep_for(rest);
}

}  // namespace platform::sdl
