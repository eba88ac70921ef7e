#include "platform/tween/Ease.h"

#include <cmath>

namespace platform {

namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr int kFlashStrokes = 3;

float OutQuad(float t) { return t * (2.f - t); }

float OutBack(float t) {
  const float u = t - 1.f;
  return u * u * ((kBackOvershoot + 1.f) * u + kBackOvershoot) + 1.f;
}

// Odd strokes rise, even strokes fall; an odd stroke count makes the last one rise to exactly 1.
float Flash(float t) {
  if (t >= 1.f) return 1.f;
  const float scaled = t * kFlashStrokes;
  const float stroke = std::floor(scaled);
  const float within = scaled - stroke;
  return static_cast<int>(stroke) % 2 == 0 ? within : 1.f - within;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return OutQuad(t);
    case Ease::OutBack: return OutBack(t);
    case Ease::Flash: return Flash(t);
  }
  return t;
}

}  // namespace platform
