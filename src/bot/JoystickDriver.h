#pragma once
// The autoplay bot's finger on the joystick: it goes down on the touch area and drags so that the stick points
// the way the shop keeper should walk, through the same pointer events a real finger makes.
#include "platform/Input.h"
#include "platform/Math.h"

namespace platform {
class Engine;
}

class JoystickDriver {
 public:
  /// The pointer id the bot's finger uses (a real mouse or touch uses others).
  static constexpr int FingerId = 7;
  /// Where the finger goes down, as a share of the screen's width and height from the bottom-left corner.
  static constexpr platform::Vec2 AnchorShare{0.5f, 0.25f};
  /// How far the finger drags from where it went down, screen pixels: beyond the drag threshold, and beyond
  /// the knob's reach on a phone-sized screen (the knob is clamped; only the direction counts).
  static constexpr float Reach = 90.f;

  explicit JoystickDriver(platform::Engine& engine) : engine_(engine) {}

  /// Points the stick along `worldDirection` (world x, z; the camera looks along +z, so world x is screen x and
  /// world z is screen y), going down first if the finger is up. A zero direction lifts the finger.
  void Push(platform::Vec2 worldDirection);
  /// Lifts the finger if it is down.
  void Release();
  bool pressed() const { return pressed_; }

 private:
  void Queue(platform::PointerEvent::Kind kind, platform::Vec2 at);
  platform::Vec2 Anchor() const;

  platform::Engine& engine_;
  bool pressed_ = false;
  platform::Vec2 anchor_{0.f};  // where the current press went down
  platform::Vec2 last_{0.f};    // where the finger is
};
