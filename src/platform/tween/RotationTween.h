#pragma once
// A tween of a rotation, along the shorter way between its start and end.
#include <functional>

#include "platform/Math.h"
#include "platform/tween/Tween.h"

namespace platform {

/// Tweens a quaternion by spherical interpolation the short way round (never more than half a turn).
/// Relative tweens rotate by `end` after the start rotation.
class RotationTween final : public Tween {
 public:
  using Getter = std::function<Quat()>;
  using Setter = std::function<void(Quat)>;

  RotationTween(Getter getter, Setter setter, Quat endValue, float duration);

 protected:
  void Startup() override;
  void Render(float from, float to, bool silent) override;

 private:
  Getter getter_;
  Setter setter_;
  Quat end_;
  Quat start_{1.f, 0.f, 0.f, 0.f};
  Quat target_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace platform
