/*
 * Translates SDL events into pointer, key and gamepad input for the engine. Mouse and touch
 * positions are converted to screen pixels and queued at once, while steering keys are only
 * recorded as held until the per-frame flush turns them into one simulated finger. The mouse, each
 * finger and that simulated finger carry separate pointer ids, and what is held is remembered so
 * that it can be let go when the focus is lost. Controllers are kept in the order they were
 * opened, and only the front one reaches the gamepad.
 */
#include "platform/sdl/InputPump.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace platform::sdl {

InputPump::~InputPump() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

void InputPump::SetGeometry(Vec2 windowSize, Vec2 screenSize) {
  // At least one pixel each way, since the mouse mapping divides by the window size, which may be
  // given as zero.
  window_ = glm::max(windowSize, Vec2(1.f));
  screen_ = glm::max(screenSize, Vec2(1.f));
}

// Scales and flips y. With a 540 × 960 window on a 1080 × 1920 screen, the mouse at (270, 240)
// becomes (540, 1440).
Vec2 InputPump::MouseToScreen(int x, int y) const {
  return {float(x) * screen_.x / window_.x, (window_.y - float(y)) * screen_.y / window_.y};
}

// SDL gives touches as fractions of the window with y down, so the window size plays no part here.
Vec2 InputPump::TouchToScreen(float x, float y) const { return {x * screen_.x, (1.f - y) * screen_.y}; }

void InputPump::Pointer(PointerEvent::Kind kind, Vec2 screen, int id) { input_.QueuePointer({kind, screen, id}); }

// Ups go out at the last known positions. Clearing the steering keys before the flush makes it see
// no direction and lift the keyboard's pointer too. A mouse or finger release that still arrives
// later is ignored, because nothing is recorded as down any more.
void InputPump::ReleaseAll() {
  if (mouseDown_) {
    mouseDown_ = false;
    Pointer(PointerEvent::Kind::Up, mouseAt_, 0);
  }
  for (const auto& [finger, f] : fingers_) Pointer(PointerEvent::Kind::Up, f.at, f.id);
  fingers_.clear();
  for (const std::string& key : heldKeys_) input_.ReleaseKey(key);
  heldKeys_.clear();
  stickKeys_.clear();
  FlushKeyboardStick();
}

// Maps SDL's arbitrary finger ids to small ones, taking the lowest free number from 1: with 1, 2
// and 3 down, lifting 2 gives the next finger 2 again. Without `create` an unknown finger yields
// -1.
int InputPump::FingerId(SDL_FingerID finger, bool create) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second.id;
  if (!create) return -1;
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second.id == id; })) ++id;
  fingers_[finger] = {id, Vec2(0.f)};
  return id;
}

void InputPump::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      mouseDown_ = true;
      mouseAt_ = MouseToScreen(e.button.x, e.button.y);
      Pointer(PointerEvent::Kind::Down, mouseAt_, 0);
      return;
    case SDL_MOUSEMOTION:
      // Motion counts only while the button is down, so hovering sends nothing.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
      mouseAt_ = MouseToScreen(e.motion.x, e.motion.y);
      Pointer(PointerEvent::Kind::Drag, mouseAt_, 0);
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
      mouseDown_ = false;
      Pointer(PointerEvent::Kind::Up, MouseToScreen(e.button.x, e.button.y), 0);
      return;
    case SDL_FINGERDOWN: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      const int id = FingerId(e.tfinger.fingerId, true);
      fingers_[e.tfinger.fingerId].at = TouchToScreen(e.tfinger.x, e.tfinger.y);
      Pointer(PointerEvent::Kind::Down, fingers_[e.tfinger.fingerId].at, id);
      return;
    }
    case SDL_FINGERMOTION:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      if (int id = FingerId(e.tfinger.fingerId, false); id >= 0) {
        fingers_[e.tfinger.fingerId].at = TouchToScreen(e.tfinger.x, e.tfinger.y);
        Pointer(PointerEvent::Kind::Drag, fingers_[e.tfinger.fingerId].at, id);
      }
      return;
    case SDL_FINGERUP:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      if (int id = FingerId(e.tfinger.fingerId, false); id >= 0) {
        Pointer(PointerEvent::Kind::Up, TouchToScreen(e.tfinger.x, e.tfinger.y), id);
        // Forgotten only after its up is queued; this frees the id and lets the keyboard steer
        // again once no finger is left.
        fingers_.erase(e.tfinger.fingerId);
      }
      return;
    case SDL_KEYDOWN: Key(e.key, true); return;
    case SDL_KEYUP: Key(e.key, false); return;
    case SDL_CONTROLLERDEVICEADDED: ControllerAdded(e.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED: ControllerRemoved(e.cdevice.which); return;
    case SDL_CONTROLLERBUTTONDOWN: ControllerButton(e.cbutton, true); return;
    case SDL_CONTROLLERBUTTONUP: ControllerButton(e.cbutton, false); return;
    case SDL_CONTROLLERAXISMOTION: ControllerAxis(e.caxis); return;
    default: return;
  }
}

std::string InputPump::KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name;
}

namespace {
bool IsStickKey(const std::string& name) {
  return name == "up" || name == "down" || name == "left" || name == "right" || name == "w" || name == "a" ||
         name == "s" || name == "d";
}
}  // namespace

void InputPump::Key(const SDL_KeyboardEvent& key, bool down) {
  const std::string name = KeyName(key.keysym.sym);
  if (name.empty()) return;
  // Auto-repeat would otherwise press a held key again and again.
  if (down && key.repeat) return;
  if (down) {
    input_.PressKey(name);
    heldKeys_.insert(name);
  } else {
    input_.ReleaseKey(name);
    heldKeys_.erase(name);
  }
  // Only recorded here: the flush after the frame's events sends the pointer, so several key
  // changes in one frame make a single move.
  if (IsStickKey(name)) {
    if (down)
      stickKeys_.insert(name);
    else
      stickKeys_.erase(name);
  }
}

// Opposite keys cancel out. Diagonals are normalised to the same reach as straight directions: up
// and right give about (0.71, 0.71). The zero vector is returned as it is, since normalising it
// would divide by zero.
Vec2 InputPump::KeyboardDirection() const {
  Vec2 d{0.f};
  auto held = [&](const char* a, const char* b) { return stickKeys_.count(a) || stickKeys_.count(b); };
  if (held("up", "w")) d.y += 1.f;
  if (held("down", "s")) d.y -= 1.f;
  if (held("right", "d")) d.x += 1.f;
  if (held("left", "a")) d.x -= 1.f;
  return glm::length(d) > 0.f ? glm::normalize(d) : d;
}

// Compares the keys now held with whether the simulated finger is down. On a 540 × 960 screen the
// anchor is (270, 240) and the reach 0.16 × 540 = 86.4, so holding up presses at the anchor and
// drags to (270, 326.4) in the same call. The press comes first so that the drag has a starting
// point to pull from.
void InputPump::FlushKeyboardStick() {
  const Vec2 direction = KeyboardDirection();
  const bool steering = glm::length(direction) > 0.f;
  const Vec2 anchor = kKeyboardAnchor * screen_;
  if (steering && !stickDown_) {
    // A finger or the mouse already steers: the keys wait for it to let go.
    if (mouseDown_ || !fingers_.empty()) return;
    stickDown_ = true;
    stickAt_ = anchor;
    Pointer(PointerEvent::Kind::Down, anchor, kKeyboardPointer);
  }
  if (steering) {
    const Vec2 target = anchor + direction * kKeyboardReach * std::min(screen_.x, screen_.y);
    // Keys held without a change send no further drags.
    if (target != stickAt_) {
      stickAt_ = target;
      Pointer(PointerEvent::Kind::Drag, target, kKeyboardPointer);
    }
  } else if (stickDown_) {
    stickDown_ = false;
    Pointer(PointerEvent::Kind::Up, stickAt_, kKeyboardPointer);
  }
}

// --- Game controllers ---------------------------------------------------------------------------------------

namespace {
// Buttons without a counterpart here give nothing, and the caller drops them.
std::optional<GamepadButton> GamepadButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
  }
}
}  // namespace

// SDL's instance ids are never negative, so -1 matches no controller's events.
SDL_JoystickID InputPump::ActiveController() const { return controllers_.empty() ? -1 : controllers_.front().first; }

// SDL reports the controllers already plugged in at start as added too.
void InputPump::ControllerAdded(int deviceIndex) {
  // The added event carries a device index, while all later events carry the instance id; the list
  // is therefore keyed by the latter.
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  for (const auto& [known, open] : controllers_)
    if (known == id) {
      SDL_GameControllerClose(controller);  // opened twice: SDL counts the opens
      return;
    }
  controllers_.emplace_back(id, controller);
  input_.gamepad.SetConnected(true);
}

void InputPump::ControllerRemoved(SDL_JoystickID instance) {
  // Has to be worked out before the erase below, which may move another controller to the front.
  const bool wasActive = instance == ActiveController();
  for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
    if (it->first == instance) {
      SDL_GameControllerClose(it->second);
      controllers_.erase(it);
      break;
    }
  if (!wasActive) return;
  // The one that drove the game went: the next takes over from rest.
  input_.gamepad.SetConnected(false);
  // Axes arrive one at a time, so a leftover value would mix with the next controller's first
  // movement.
  controllerStick_ = Vec2(0.f);
  if (!controllers_.empty()) input_.gamepad.SetConnected(true);
}

void InputPump::ControllerButton(const SDL_ControllerButtonEvent& button, bool down) {
  if (button.which != ActiveController()) return;
  const std::optional<GamepadButton> which = GamepadButtonOf(button.button);
  if (!which) return;
  if (down)
    input_.gamepad.Press(*which);
  else
    input_.gamepad.Release(*which);
}

void InputPump::ControllerAxis(const SDL_ControllerAxisEvent& axis) {
  if (axis.which != ActiveController()) return;
  // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
  const float value = std::clamp(float(axis.value) / 32767.f, -1.f, 1.f);
  if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) controllerStick_.x = value;
  else if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) controllerStick_.y = -value;  // SDL's y points down
  else return;
  // An event brings one axis only; the stored stick supplies the other, so the gamepad gets both
  // together.
  input_.gamepad.SetLeftStick(controllerStick_);
}

}  // namespace platform::sdl
