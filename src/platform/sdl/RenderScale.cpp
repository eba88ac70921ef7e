/*
 * Turns a window size into the pixel size of the 3D world's picture, and a pixel budget into a
 * scale for WorldSize.
 */
#include "platform/sdl/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {
constexpr float kLeastScale = 0.1f;
}

PixelSize WorldSize(int width, int height, float scale) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  scale = std::clamp(scale, kLeastScale, 1.f);
  return {std::clamp(int(std::lround(width * scale)), 1, width), std::clamp(int(std::lround(height * scale)), 1, height)};
}

float ScaleForPixels(int width, int height, long maxPixels) {
  const double pixels = double(std::max(width, 1)) * double(std::max(height, 1));
  // For 600 × 800 and a budget of 120'000, √0.25 × 0.999 = 0.4995, which WorldSize rounds to 300 ×
  // 400.
  if (pixels <= double(maxPixels)) return 1.f;
  // Rounded down a little so that the rounded size stays within the budget.
  const float scale = float(std::sqrt(double(std::max(maxPixels, 1L)) / pixels)) * 0.999f;
  return std::clamp(scale, kLeastScale, 1.f);
}

}  // namespace platform::sdl
