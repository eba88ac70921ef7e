#pragma once
// The main camera's rig: keeps the camera at a fixed world offset from the shop keeper, looking at it, and glides
// after it so that the view never jerks.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class CameraFollow : public platform::ComponentOf<CameraFollow> {
 public:
  /// What the camera follows; the Player singleton when left empty.
  platform::Ref<platform::SceneObject> target;
  /// Camera position relative to the target, world units; it also fixes the view angle (13 up, 10 back looks
  /// down at about 52 degrees).
  platform::Vec3 offset{0.f, 13.f, -10.f};
  /// How quickly the camera closes the distance, per second of game time (higher is stiffer).
  float followSpeed = 6.f;

  /// Jumps to its place at once.
  void Start() override;
  void LateUpdate() override;

  /// Where the camera wants to be now; the camera's own position without a target.
  platform::Vec3 DesiredPosition() const;

 private:
  platform::SceneObject* Followed() const;
};
