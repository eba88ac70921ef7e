#pragma once
// Turns the window's SDL events into the engine's input: key presses by name, and pointer events (mouse, touch)
// in screen pixels with the origin at the bottom-left. The arrow keys and WASD steer the joystick as a finger
// would: a press at a fixed point of the joystick area, a drag toward the keys' direction, a release. Game
// controllers (SDL's game controller API) come and go as they are plugged in: the first one still connected
// drives the engine's gamepad (its left stick, A, B, Start and the D-pad).
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/Input.h"
#include "platform/Math.h"

namespace platform::sdl {

class InputPump {
 public:
  /// Pointer id of the keyboard's joystick drag (mouse is 0, fingers 1 and up).
  static constexpr int kKeyboardPointer = 100;
  /// Where the keyboard's drag starts, as a fraction of the screen (x from the left, y from the bottom), and how
  /// far it pulls, as a fraction of the screen's smaller side.
  static constexpr Vec2 kKeyboardAnchor{0.5f, 0.25f};
  static constexpr float kKeyboardReach = 0.16f;

  explicit InputPump(Input& input) : input_(input) {}
  ~InputPump();
  InputPump(const InputPump&) = delete;
  InputPump& operator=(const InputPump&) = delete;

  /// The sizes that map window coordinates to screen pixels: the window in its own coordinates (mouse events)
  /// and the engine's screen in pixels.
  void SetGeometry(Vec2 windowSize, Vec2 screenSize);
  /// Takes one event. Mouse events that SDL made from a touch, and touches it made from the mouse, are dropped:
  /// every tap counts once.
  void Handle(const SDL_Event& event);
  /// Sends the keyboard joystick's press, drag or release for the keys now held; call once after the frame's
  /// events.
  void FlushKeyboardStick();

  /// Lets go of everything held (the window lost the focus, so the releases would never come): the mouse, the
  /// fingers and the keyboard's joystick send their up; held keys are released.
  void ReleaseAll();

  /// The key name the engine uses for an SDL key: lower-case SDL names ("1", "w", "up", "space"); empty if none.
  static std::string KeyName(SDL_Keycode key);

 private:
  Vec2 MouseToScreen(int x, int y) const;
  Vec2 TouchToScreen(float x, float y) const;
  void Pointer(PointerEvent::Kind kind, Vec2 screen, int id);
  void Key(const SDL_KeyboardEvent& key, bool down);
  int FingerId(SDL_FingerID finger, bool create);
  Vec2 KeyboardDirection() const;
  void ControllerAdded(int deviceIndex);
  void ControllerRemoved(SDL_JoystickID instance);
  void ControllerButton(const SDL_ControllerButtonEvent& button, bool down);
  void ControllerAxis(const SDL_ControllerAxisEvent& axis);
  /// The controller that drives the gamepad: the first opened of those still connected.
  SDL_JoystickID ActiveController() const;

  Input& input_;
  Vec2 window_{540.f, 960.f};
  Vec2 screen_{540.f, 960.f};
  bool mouseDown_ = false;
  Vec2 mouseAt_{0.f};
  struct Finger {
    int id;
    Vec2 at;
  };
  std::map<SDL_FingerID, Finger> fingers_;
  std::set<std::string> stickKeys_;
  std::set<std::string> heldKeys_;
  bool stickDown_ = false;
  Vec2 stickAt_{0.f};
  std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> controllers_;  // in the order they were opened
  Vec2 controllerStick_{0.f};
};

}  // namespace platform::sdl
