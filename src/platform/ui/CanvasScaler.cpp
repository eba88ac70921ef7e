/*
 * Turns a screen size into a canvas scale factor, reusing the last blended result until the
 * screen, the reference or the match value changes.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace platform {

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (!last_.known || last_.screen != screen || last_.reference != referenceResolution ||
      last_.match != matchWidthOrHeight)
    last_ = {screen, referenceResolution, matchWidthOrHeight,
             ScaleWithScreenSize(screen, referenceResolution, matchWidthOrHeight), true};
  return last_.factor;
}

float CanvasScaler::ScaleWithScreenSize(Vec2 screen, Vec2 reference, float match) {
  if (screen.x <= 0.f || screen.y <= 0.f || reference.x <= 0.f || reference.y <= 0.f) return 1.f;
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  // Averages exponents, not ratios: a width ratio of 2, a height ratio of 1 and match 0.5 give
  // 2^0.5, about 1.41, rather than 1.5.
  return std::exp2(Lerp(logWidth, logHeight, Clamp01(match)));
}

}  // namespace platform
