#pragma once
// Frame time of the engine. Game time is real time multiplied by the time scale; a scale of 0 freezes game time,
// tweens on game time and timed waits, while per-frame steps still run.
namespace platform {

struct Time {
  float deltaTime = 0.f;          ///< seconds of game time in this frame
  float unscaledDeltaTime = 0.f;  ///< seconds of real time in this frame
  double time = 0.0;              ///< game seconds since the engine started
  double unscaledTime = 0.0;      ///< real seconds since the engine started
  float timeScale = 1.f;
  long long frameCount = 0;

  void Advance(float realDelta) {
    unscaledDeltaTime = realDelta;
    deltaTime = realDelta * timeScale;
    time += deltaTime;
    unscaledTime += realDelta;
    ++frameCount;
  }
};

}  // namespace platform
