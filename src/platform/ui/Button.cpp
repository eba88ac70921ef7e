/*
 * Keeps a pressed and an interactable flag from pointer events and calls, and reapplies the tint
 * after each change.
 */
#include "platform/ui/Button.h"

namespace platform {

Graphic* Button::tintTarget() const {
  if (targetGraphic) return targetGraphic.get();
  return gameObject().GetComponent<Graphic>();
}

void Button::ApplyTint() {
  Graphic* target = tintTarget();
  if (!target) return;
  // Disabled wins over pressed.
  if (!interactable_)
    target->tint = disabledColor;
  else
    target->tint = pressed_ ? pressedColor : normalColor;
}

void Button::SetInteractable(bool interactable) {
  interactable_ = interactable;
  // Forgets a press in progress, so enabling the button again before the pointer lifts shows the
  // normal colour.
  if (!interactable) pressed_ = false;
  ApplyTint();
}

void Button::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!interactable_) return;
  pressed_ = true;
  ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (interactable_ && isActiveAndEnabled()) onClick.Invoke();
}

}  // namespace platform
