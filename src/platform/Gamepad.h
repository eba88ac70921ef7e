#pragma once
// The player's game controller as the engine sees it: whether one is connected, its left stick and the buttons the
// game answers. The window's front-end fills it from SDL's game controller API as controllers come and go; tests
// and headless runs set it directly. Every frame the engine turns the stick into a drag of the on-screen joystick,
// as a finger would make it (GamepadStick), so the stick moves the shop keeper along the joystick's own path.
#include <array>

#include "platform/Math.h"

namespace platform {

enum class GamepadButton { A, B, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

class Gamepad {
 public:
  /// Stick travel, as a share of full deflection, that counts as resting (worn sticks never centre exactly).
  static constexpr float kDeadZone = 0.25f;

  bool connected() const { return connected_; }
  /// A controller came or went; going lets go of everything it held.
  void SetConnected(bool connected);

  /// The left stick, each axis −1..1 with y up; (0, 0) inside the dead zone, and growing from 0 at its edge.
  Vec2 leftStick() const { return stick_; }
  /// Sets the stick from its raw axes (−1..1, y up).
  void SetLeftStick(Vec2 raw);

  void Press(GamepadButton button);
  void Release(GamepadButton button);
  /// The button is held.
  bool GetButton(GamepadButton button) const { return held_[Index(button)]; }
  /// The button went down this frame.
  bool GetButtonDown(GamepadButton button) const { return down_[Index(button)]; }

  /// Called after the frame: buttons that went down are no longer "down this frame".
  void EndFrame() { down_.fill(false); }

 private:
  static size_t Index(GamepadButton button) { return size_t(button); }

  bool connected_ = false;
  Vec2 stick_{0.f};
  std::array<bool, size_t(GamepadButton::Count)> held_{};
  std::array<bool, size_t(GamepadButton::Count)> down_{};
};

/// The stick's virtual finger on the joystick: a press at a fixed point of the joystick area when the stick leaves
/// its rest, a drag toward the stick's direction as far as it leans, and a release when it comes back.
class GamepadStick {
 public:
  /// Pointer id of the stick's drag (the mouse is 0, fingers 1 and up, the keyboard's drag 100).
  static constexpr int kPointer = 101;
  /// Where the drag starts, as a fraction of the screen (x from the left, y from the bottom), and how far a full
  /// lean pulls, as a fraction of the screen's smaller side (the joystick's knob stops at its own radius).
  static constexpr Vec2 kAnchor{0.5f, 0.25f};
  static constexpr float kReach = 0.16f;

  /// Queues this frame's press, drag or release into `input` for a `screen` of pixels.
  void Step(class Input& input, Vec2 screen);
  bool pressed() const { return down_; }

 private:
  bool down_ = false;
  Vec2 at_{0.f};
};

}  // namespace platform
