#pragma once
// The hand of the first-game guide: it circles over the joystick area, as a finger dragging the stick would.
// It moves its rectangle's anchored position, so the circle follows the anchors when the screen changes.
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class RectTransform;
}

class GuideHand : public platform::ComponentOf<GuideHand> {
 public:
  // Set in the content.
  /// Radius of the circle around the hand's place in the content, in canvas units.
  float radius = 60.f;
  /// Seconds of game time for one turn.
  float turnSeconds = 1.6f;

  void Awake() override;
  void Update() override;

 private:
  platform::RectTransform* rect_ = nullptr;
  platform::Vec2 centre_{0.f};
  float angle_ = 0.f;  // radians, 0 to the right, counter-clockwise
};
