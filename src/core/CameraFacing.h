#pragma once
// Keeps an overhead canvas turned the way the main camera looks. Most frames neither the camera nor the canvas's
// owner turns, so the canvas is turned only when the camera, its parent or its own local rotation changed since
// the last time.
#include "platform/Math.h"

namespace platform {
class Transform;
}

class CameraFacing {
 public:
  /// Gives `canvas` the world rotation of `camera`.
  void Face(platform::Transform& canvas, const platform::Transform& camera);

 private:
  // A quaternion no pose has: the first call always turns the canvas.
  static constexpr platform::Quat kNever{0.f, 0.f, 0.f, 0.f};
  platform::Quat camera_ = kNever, parent_ = kNever, local_ = kNever;
};
