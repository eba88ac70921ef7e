#pragma once
// A sprite drawn in its rectangle, tinted by its colour; a filled image shows only part of it (progress bars,
// progress rings).
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

class Image : public ComponentOf<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Radial360 };

  /// Name of a sprite the front-end knows; empty draws a plain rectangle of the colour.
  std::string sprite;
  /// Simple stretches the sprite, Sliced keeps its corners, Filled shows fillAmount of it.
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// Where the fill starts. Horizontal: 0 left, 1 right. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Radial fills grow clockwise (else counter-clockwise).
  bool fillClockwise = true;
  /// Draws the sprite at its own aspect ratio, centred in the rectangle.
  bool preserveAspect = false;

  /// Shown fraction of a filled image, 0..1.
  float fillAmount() const { return Clamp01(fillAmount_); }
  /// Clamped to 0..1.
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

 private:
  friend void RegisterUiTypes();
  float fillAmount_ = 1.f;
};

}  // namespace platform
