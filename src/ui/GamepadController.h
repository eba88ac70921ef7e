#pragma once
// The game controller's buttons on the interface (its left stick drives the joystick in the engine, see
// platform/Gamepad.h): Start opens the settings, as the gear does; B closes the open dialog, as its × does; A
// presses the open dialog's only button, or the one the D-pad has focused (the focused button stands a little
// larger). With several buttons and none focused, A focuses the first. The buttons are pressed through their own
// click listeners, so a controller reaches exactly what a tap reaches. Nothing answers while a full-screen ad
// shows.
//
// Content: {"type": "GamepadController"} beside the UiManager.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {
class Button;
class SceneObject;
}  // namespace platform
class UiManager;

/// The dialog on top of the others among those open, or nullptr.
platform::SceneObject* OpenDialog(UiManager& ui);
/// Closes the open dialog as its × button does; false when none is open.
bool CloseOpenDialog(UiManager& ui);
/// The buttons of `dialog` a controller can press, in reading order (top to bottom, then from the start of the
/// line): active and interactable, its × left out.
std::vector<platform::Button*> DialogButtons(const platform::SceneObject& dialog);

class GamepadController : public platform::ComponentOf<GamepadController> {
 public:
  /// How much larger the focused button stands.
  float focusScale = 1.12f;

  void Update() override;

  /// The focused button, or nullptr.
  platform::Button* focused() const { return focused_.get(); }

 private:
  void Focus(platform::Button* button);
  void MoveFocus(const std::vector<platform::Button*>& buttons, int step);
  void PressA(const std::vector<platform::Button*>& buttons);

  platform::Ref<platform::Button> focused_;
  platform::Vec3 focusedScale_{1.f};  // its own scale, given back when the focus leaves it
};
