#pragma once
// A button: a click over it calls its onClick listeners while it is interactable, and it tints its target
// graphic by its state (normal, pressed, disabled).
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Button : public ComponentOf<Button>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  UiEvent onClick;
  /// The graphic to tint; nullptr means the graphic on this object.
  Ref<Graphic> targetGraphic;
  Color normalColor{1.f, 1.f, 1.f, 1.f};
  Color pressedColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 1.f};
  Color disabledColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 128.f / 255.f};

  bool interactable() const { return interactable_; }
  /// A button that is not interactable swallows presses but never clicks, and shows the disabled colour.
  void SetInteractable(bool interactable);

  void Awake() override { ApplyTint(); }
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

  /// The graphic the state colour goes to, or nullptr.
  Graphic* tintTarget() const;

 private:
  friend void RegisterUiTypes();
  void ApplyTint();
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace platform
