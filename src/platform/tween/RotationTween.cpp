#include "platform/tween/RotationTween.h"

#include <utility>

namespace platform {

RotationTween::RotationTween(Getter getter, Setter setter, Quat endValue, float duration)
    : Tween(duration, Ease::OutQuad), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

void RotationTween::Startup() {
  start_ = getter_();
  target_ = relative() ? start_ * end_ : end_;
}

void RotationTween::Render(float /*from*/, float to, bool /*silent*/) {
  if (to == 1.f) {
    setter_(target_);
    return;
  }
  // Overshooting eases extrapolate past the end; normalising keeps the result a rotation.
  setter_(glm::normalize(glm::slerp(start_, target_, to)));
}

}  // namespace platform
