/*
 * Holds the controller's state and turns its left stick into pointer events. SetLeftStick stores a
 * vector with the dead zone removed; Step reads it each call and queues a Down, Drags while the
 * target moves, then an Up.
 */
#include "platform/Gamepad.h"

#include <algorithm>

#include "platform/Input.h"

namespace platform {

void Gamepad::SetConnected(bool connected) {
  connected_ = connected;
  if (connected) return;
  stick_ = Vec2(0.f);
  held_.fill(false);
  down_.fill(false);
}

void Gamepad::SetLeftStick(Vec2 raw) {
  const float lean = std::min(1.f, glm::length(raw));
  if (lean <= kDeadZone) {
    stick_ = Vec2(0.f);
    return;
  }
  // Rescales what lies beyond the dead zone to 0..1: a raw (0.625, 0) gives (0.5, 0).
  stick_ = raw / glm::length(raw) * ((lean - kDeadZone) / (1.f - kDeadZone));
}

void Gamepad::Press(GamepadButton button) {
  if (!held_[Index(button)]) down_[Index(button)] = true;
  held_[Index(button)] = true;
}

void Gamepad::Release(GamepadButton button) { held_[Index(button)] = false; }

void GamepadStick::Step(Input& input, Vec2 screen) {
  const Vec2 stick = input.gamepad.leftStick();
  const bool leaning = glm::length(stick) > 0.f;
  const Vec2 anchor = kAnchor * screen;
  if (leaning && !down_) {
    down_ = true;
    at_ = anchor;
    input.QueuePointer({PointerEvent::Kind::Down, anchor, kPointer});
  }
  // Not an else: the Step that queues the Down can queue the first Drag too.
  if (leaning) {
    const Vec2 target = anchor + stick * kReach * std::min(screen.x, screen.y);
    if (target != at_) {
      at_ = target;
      input.QueuePointer({PointerEvent::Kind::Drag, target, kPointer});
    }
  } else if (down_) {
    down_ = false;
    input.QueuePointer({PointerEvent::Kind::Up, at_, kPointer});
  }
}

}  // namespace platform
