/*
 * Builds each tween the same way: the component is wrapped in a Ref, the generic To gets a getter
 * and a setter that both capture that Ref, and the component becomes the tween's target. The tween
 * is returned by reference, so the caller can go on configuring it.
 */
#include "platform/ui/UiTweens.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

namespace platform::Tweens {

ValueTween<float>& Fade(Graphic& graphic, float endAlpha, float duration) {
  // The lambdas outlive this call, so they hold a Ref: once the graphic is gone, the getter gives
  // 0 and the setter does nothing.
  Ref<Graphic> target(&graphic);
  auto& tween = To<float>([target] { return target ? target->color.w : 0.f; },
                          [target](float alpha) {
                            // Writes w alone, so colour changes made elsewhere during the fade are
                            // kept.
                            if (target) target->color.w = alpha;
                          },
                          endAlpha, duration);
  tween.SetTarget(graphic);
  return tween;
}

ValueTween<float>& FillAmount(Image& image, float endAmount, float duration) {
  Ref<Image> target(&image);
  auto& tween = To<float>([target] { return target ? target->fillAmount() : 0.f; },
                          [target](float amount) {
                            if (target) target->SetFillAmount(amount);
                          },
                          endAmount, duration);
  tween.SetTarget(image);
  return tween;
}

ValueTween<Vec2>& NormalizedPosition(ScrollRect& scroll, Vec2 endPosition, float duration) {
  Ref<ScrollRect> target(&scroll);
  auto& tween = To<Vec2>([target] { return target ? target->normalizedPosition() : Vec2(0.f); },
                         [target](Vec2 position) {
                           if (target) target->SetNormalizedPosition(position);
                         },
                         endPosition, duration);
  tween.SetTarget(scroll);
  return tween;
}

}  // namespace platform::Tweens
