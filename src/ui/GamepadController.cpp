/*
 * Turns gamepad presses into clicks on the interface's own buttons. Each frame Update finds the
 * open dialog, drops a focus that no longer belongs there, and then acts on the pad: Start outside
 * a dialog; B, the D-pad and A inside one. DialogButtons gives the ordered list that MoveFocus
 * steps through and PressA presses from. The focused button and its own scale belong together, and
 * only Focus changes them.
 */
#include "ui/GamepadController.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/UiManager.h"

using platform::Button;
using platform::GamepadButton;
using platform::SceneObject;

namespace {

bool Pressable(const Button& button) {
  return button.enabled() && button.interactable() && button.gameObject().activeInHierarchy();
}

void Press(Button& button) {
  if (Pressable(button)) button.onClick.Invoke();
}

// The rectangle's centre can differ from the transform's position, which serves only for a button
// without a RectTransform.
platform::Vec3 CentreOf(const Button& button) {
  const auto* rect = button.gameObject().GetComponent<platform::RectTransform>();
  return rect ? rect->LocalPointToWorld(rect->rect().center()) : button.transform().position();
}

}  // namespace

SceneObject* OpenDialog(UiManager& ui) {
  SceneObject* top = nullptr;
  for (const auto& ref : ui.Dialogs()) {
    Dialog* dialog = ref.get();
    if (!dialog || !dialog->IsShown()) continue;
    SceneObject* object = &dialog->gameObject();
    // Siblings later in the canvas draw over earlier ones.
    if (!top || (object->parent() == top->parent() && object->GetSiblingIndex() > top->GetSiblingIndex())) top = object;
  }
  return top;
}

bool CloseOpenDialog(UiManager& ui) {
  SceneObject* dialog = OpenDialog(ui);
  SceneObject* close = dialog ? dialog->Find("Content/Close") : nullptr;
  Button* button = close ? close->GetComponent<Button>() : nullptr;
  if (!button) return false;
  Press(*button);
  return true;
}

std::vector<Button*> DialogButtons(const SceneObject& dialog) {
  const SceneObject* close = dialog.Find("Content/Close");
  std::vector<Button*> out;
  for (Button* button : dialog.GetComponentsInChildren<Button>())
    if (&button->gameObject() != close && Pressable(*button)) out.push_back(button);
  std::stable_sort(out.begin(), out.end(), [](const Button* a, const Button* b) {
    const platform::Vec3 pa = CentreOf(*a), pb = CentreOf(*b);
    if (std::abs(pa.y - pb.y) > 1.f) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  return out;
}

void GamepadController::Focus(Button* button) {
  if (focused_ == button) return;
  if (Button* old = focused_.get()) old->transform().SetLocalScale(focusedScale_);
  focused_.Reset(button);
  if (!button) return;
  // Read before enlarging, so that the scale given back later is the button's own: one at 1 stands
  // at 1.12 and returns to 1.
  focusedScale_ = button->transform().localScale();
  button->transform().SetLocalScale(focusedScale_ * focusScale);
}

void GamepadController::MoveFocus(const std::vector<Button*>& buttons, int step) {
  if (buttons.empty()) return;
  const auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
  if (at == buttons.end()) {
    Focus(step > 0 ? buttons.front() : buttons.back());
    return;
  }
  const int n = int(buttons.size());
  // Adding n keeps the remainder from going negative: with three buttons, a step back from index 0
  // gives (0 - 1 + 3) % 3 = 2, the last one.
  Focus(buttons[size_t(((at - buttons.begin()) + step + n) % n)]);
}

void GamepadController::PressA(const std::vector<Button*>& buttons) {
  if (buttons.size() == 1) {
    Press(*buttons.front());
  } else if (Button* button = focused_.get(); button && Pressable(*button)) {
    Press(*button);
  } else {
    // An empty list also ends up here, where MoveFocus does nothing.
    MoveFocus(buttons, 1);
  }
}

void GamepadController::Update() {
  const platform::Gamepad& pad = engine().input.gamepad;
  UiManager* ui = UiManager::Instance();
  SceneObject* dialog = ui ? OpenDialog(*ui) : nullptr;
  // The focus lives only inside the open dialog.
  if (focused_ && (!dialog || !focused_->gameObject().IsChildOf(*dialog) || !Pressable(*focused_))) Focus(nullptr);
  // The stale focus is dropped before these returns, so its button gets its size back even while
  // the pad is disconnected or an ad is showing.
  if (!ui || !pad.connected()) return;
  if (auto* ads = engine().FindSystem<platform::AdNetwork>(); ads && ads->showing()) return;

  if (!dialog) {
    if (pad.GetButtonDown(GamepadButton::Start))
      if (SceneObject* gear = ui->uiContent ? ui->uiContent->Find("SettingButton") : nullptr)
        if (Button* button = gear->GetComponent<Button>()) Press(*button);
    return;
  }
  if (pad.GetButtonDown(GamepadButton::B)) {
    // The focus goes first, so the button has its own size again before the dialog's close
    // listeners run.
    Focus(nullptr);
    CloseOpenDialog(*ui);
    return;
  }
  const std::vector<Button*> buttons = DialogButtons(*dialog);
  if (pad.GetButtonDown(GamepadButton::DpadDown) || pad.GetButtonDown(GamepadButton::DpadRight))
    MoveFocus(buttons, 1);
  if (pad.GetButtonDown(GamepadButton::DpadUp) || pad.GetButtonDown(GamepadButton::DpadLeft))
    MoveFocus(buttons, -1);
  // Comes last because a click may close the dialog or change its buttons, and the list is not
  // used afterwards. A D-pad move in the same frame has already taken effect, so A presses the
  // newly focused button.
  if (pad.GetButtonDown(GamepadButton::A)) PressA(buttons);
}
