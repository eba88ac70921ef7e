#include "platform/MeshEffects.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

float MeshPreview::CurrentOpacity() const {
  const float f = std::clamp(fill, 0.f, 1.f);
  return std::clamp(opacity + (fullOpacity - opacity) * f, 0.f, 1.f);
}

void ConfettiBurst::Play(double now) { started_ = now; }

// The golden angle spreads the pieces evenly round the circle, and a second irrational step varies their speed,
// so the burst looks scattered without any random draw.
Vec3 ConfettiBurst::PieceOffset(int i, float t) const {
  constexpr float kGoldenAngle = 2.39996323f;
  const float angle = float(i) * kGoldenAngle;
  const float speedShare = 0.35f + 0.65f * std::fmod(float(i) * 0.618034f, 1.f);
  const float riseShare = 0.6f + 0.4f * std::fmod(float(i) * 0.414214f, 1.f);
  const float horizontal = spread * speedShare * t;
  const float up = rise * riseShare * t - 0.5f * gravity * t * t;
  return {std::cos(angle) * horizontal, std::max(up, -0.5f), std::sin(angle) * horizontal};
}

Color ConfettiBurst::PieceColor(int i) const {
  static constexpr std::array<Color, 5> kColors{{
      {0.98f, 0.36f, 0.36f, 1.f},
      {1.f, 0.82f, 0.25f, 1.f},
      {0.35f, 0.78f, 0.45f, 1.f},
      {0.35f, 0.6f, 0.98f, 1.f},
      {0.85f, 0.45f, 0.95f, 1.f},
  }};
  return kColors[std::size_t(i) % kColors.size()];
}

}  // namespace platform
