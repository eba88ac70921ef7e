#pragma once
// Sizes a screen-space canvas for the screen it is shown on: a fixed scale, or a blend between matching the
// reference resolution's width and its height.
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class CanvasScaler : public ComponentOf<CanvasScaler> {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  /// Screen pixels per canvas unit with ConstantPixelSize.
  float scaleFactor = 1.f;
  /// The screen size, in pixels, that the layout was made for (ScaleWithScreenSize).
  Vec2 referenceResolution{800.f, 600.f};
  /// 0 matches the width, 1 the height, values between blend them on a logarithmic scale. Stored as given, not
  /// clamped; the blend itself treats values above 1 as 1 and below 0 as 0, as Unity's does.
  float matchWidthOrHeight = 0.f;

  /// Screen pixels per canvas unit on a screen of `screen` pixels.
  float ComputeScaleFactor(Vec2 screen) const;
  /// 2 ^ lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), clamp01(match)); 1 when a size is not
  /// positive.
  static float ScaleWithScreenSize(Vec2 screen, Vec2 reference, float match);

 private:
  /// The last blend worked out, and what it was worked out from: the layout asks for it every frame.
  struct Blend {
    Vec2 screen{0.f}, reference{0.f};
    float match = 0.f;
    float factor = 0.f;
    bool known = false;
  };
  mutable Blend last_;
};

}  // namespace platform
