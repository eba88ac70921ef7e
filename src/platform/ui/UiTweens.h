#pragma once
// Tweens of interface values, on top of the generic Tweens::To: fades of graphics, fills of images and the
// scroll position of scroll views. Each has the animated component as its target, so it dies with it.
#include "platform/Math.h"
#include "platform/tween/Tweens.h"

namespace platform {
class Graphic;
class Image;
class ScrollRect;
}  // namespace platform

namespace platform::Tweens {

/// The graphic's colour alpha (0..1) to `endAlpha` over `duration` seconds.
ValueTween<float>& Fade(Graphic& graphic, float endAlpha, float duration);
/// The image's fill amount to `endAmount` (kept within 0..1 by the image).
ValueTween<float>& FillAmount(Image& image, float endAmount, float duration);
/// The scroll view's normalised position, read and written through the scroll view at every step.
ValueTween<Vec2>& NormalizedPosition(ScrollRect& scroll, Vec2 endPosition, float duration);

}  // namespace platform::Tweens
