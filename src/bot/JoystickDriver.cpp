/*
 * Turns a walking direction into one held finger: Push presses once and then drags around that
 * fixed anchor, and Release lifts the finger where it last was.
 */
#include "bot/JoystickDriver.h"

#include "platform/Engine.h"

using platform::PointerEvent;
using platform::Vec2;

void JoystickDriver::Push(Vec2 worldDirection) {
  const float length = glm::length(worldDirection);
  if (length < 1e-4f) {
    Release();
    return;
  }
  if (!pressed_) {
    anchor_ = Anchor();
    Queue(PointerEvent::Kind::Down, anchor_);
    pressed_ = true;
  }
  // Only the direction matters: (3, 4) has length 5 and puts the finger 54 px right of and 72 px
  // above the anchor.
  const Vec2 at = anchor_ + worldDirection / length * Reach;
  // The interface drops drags that do not move; the stick keeps its direction meanwhile.
  if (glm::length(at - last_) > 0.5f) Queue(PointerEvent::Kind::Drag, at);
}

void JoystickDriver::Release() {
  if (!pressed_) return;
  Queue(PointerEvent::Kind::Up, last_);
  pressed_ = false;
}

void JoystickDriver::Queue(PointerEvent::Kind kind, Vec2 at) {
  engine_.input.QueuePointer(PointerEvent{kind, at, FingerId});
  last_ = at;
}

Vec2 JoystickDriver::Anchor() const {
  return {float(engine_.screen.width) * AnchorShare.x, float(engine_.screen.height) * AnchorShare.y};
}
