#pragma once
// The floating joystick: the touch area (GestureBaseController) places the joystick "Gesture" under the finger
// and moves its knob "Core" (GestureController), which holds the two axes and the touch phase that the player
// and the ad timer follow.
#include "core/Singleton.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/PointerEvents.h"

/// The touch phase.
enum class DownType : int { Down = 0, Up = 1, Move = 2 };

/// The knob: the joystick's state. Positions are screen pixels (the HUD canvas maps world x, y to pixels).
class GestureController : public Singleton<GestureController>,
                          public platform::IPointerDownHandler,
                          public platform::IPointerUpHandler,
                          public platform::IDragHandler {
 public:
  /// Largest distance of the knob from the centre, in screen pixels: half the width of "Gesture" on screen once
  /// enabled (100 before).
  float maxRadius = 100.f;
  /// Home position of the joystick: where "Gesture" sits when the knob is first enabled.
  platform::Vec2 moveBackPos{0.f};
  float horizontal = 0.f;
  float vertical = 0.f;
  /// Read it here; change it with SetDownType.
  DownType downType = DownType::Down;
  /// While set, drags are ignored (the joystick shows but does not steer).
  bool isClickUp = false;

  float Horizontal() const { return horizontal; }
  /// Sets the touch phase and announces when the joystick starts or stops steering (GameEvents::steeringChanged).
  void SetDownType(DownType type);
  float Vertical() const { return vertical; }

  void OnEnable() override;
  /// Hidden: the knob goes back to the centre.
  void OnDisable() override;
  void Update() override;

  void OnPointerDown(const platform::PointerEventData& data) override;
  void OnDrag(const platform::PointerEventData& data) override;
  void OnEndDrag(const platform::PointerEventData& data) override;
  void OnPointerUp(const platform::PointerEventData& data) override;

  /// Puts the knob `r` = |pointer − centre| clamped to maxRadius away from `centre`, toward the pointer.
  void PlaceKnob(platform::Vec2 centre, platform::Vec2 pointer);
  /// Puts the knob back on the centre of "Gesture" (the axes read 0 at once).
  void CentreKnob(platform::Vec2 centre);
  /// The axes from the knob's local position.
  void RefreshAxes();

 private:
  platform::SceneObject* gesture() const { return gameObject().parent(); }
  bool initialised_ = false;
};

/// The touch area: shows the joystick where the finger goes down and drives the knob while it drags.
class GestureBaseController : public platform::ComponentOf<GestureBaseController>,
                              public platform::IPointerDownHandler,
                              public platform::IPointerUpHandler,
                              public platform::IDragHandler {
 public:
  platform::Vec2 nowPos{0.f};
  platform::Ref<platform::SceneObject> gesture;
  platform::Ref<GestureController> drag;

  void Awake() override;
  void OnPointerDown(const platform::PointerEventData& data) override;
  void OnDrag(const platform::PointerEventData& data) override;
  void OnEndDrag(const platform::PointerEventData& data) override;
  void OnPointerUp(const platform::PointerEventData& data) override;
};

/// Registers the joystick's components.
void RegisterGestureTypes();
