#pragma once
// A tween of a value read and written through a getter and a setter (floats, Vec2, Vec3, colours...).
#include <functional>
#include <utility>

#include "platform/tween/Tween.h"

namespace platform {

/// Tweens any value with `+`, `-` and scaling by a float: value = start + (end − start) · eased fraction.
/// The getter is called once, when the tween starts; the setter on every step. Both must stay callable while the
/// tween lives: give the tween the object they touch as its target (SetTarget) so that it dies with it.
template <class T>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Getter getter, Setter setter, T endValue, float duration)
      : Tween(duration, Ease::OutQuad), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

  /// The value read at start (valid once the tween has started).
  T startValue() const { return start_; }
  /// The end value as given (for relative tweens: the offset).
  T endValue() const { return end_; }

 protected:
  void Startup() override {
    start_ = getter_();
    change_ = relative() ? end_ : end_ - start_;
  }
  void Render(float /*from*/, float to, bool /*silent*/) override { setter_(start_ + change_ * to); }

 private:
  Getter getter_;
  Setter setter_;
  T end_;
  T start_{};
  T change_{};
};

}  // namespace platform
