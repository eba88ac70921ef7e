#pragma once
// The main camera's rig: a high three-quarter view that looks down on the shop keeper from behind (−z), with the
// shop keeper below the middle of the screen so that more of the store ahead is in view. It frames the part of the
// screen the interface leaves clear: below the heads-up display's top bar (`topBar`) and above the ad banner (the
// screen's bottomInset). Its distance follows the window's shape: the shorter of the screen's width and that clear
// height always spans `floorSpan` metres at the shop keeper, so a portrait phone and a landscape window show a like
// amount of store, and in landscape, where the bar runs across the shorter side, nothing it frames sits under the
// bar. The camera glides after its target so that the view never jerks.
//
// The camera stays tens of metres up (at least `floorSpan` / 2 / tan(fieldOfView / 2) along the view), far above
// the store's 3 m walls and the street's lamps, so nothing stands between it and the floor it frames.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {
class Camera;
}

class CameraFollow : public platform::ComponentOf<CameraFollow> {
 public:
  /// What the camera follows; the Player singleton when left empty.
  platform::Ref<platform::SceneObject> target;
  /// Degrees below the horizon that the camera looks down.
  float pitch = 55.f;
  /// World units of floor across the screen's shorter side, measured at the target's depth.
  float floorSpan = 17.f;
  /// Where the target sits in the clear part of the screen: 0 its bottom edge, 0.5 its middle, 1 its top.
  float targetScreenY = 0.4f;
  /// The height of the heads-up display's top bar, in canvas units of the screen's shorter side (1080 units).
  float topBar = 0.f;
  /// How quickly the camera closes the distance, per second of game time (higher is stiffer).
  float followSpeed = 6.f;

  /// Jumps to its place at once.
  void Start() override;
  void LateUpdate() override;

  /// Where the camera wants to be now for the current screen; the camera's own position without a target.
  platform::Vec3 DesiredPosition() const;
  /// The rig's fixed view direction.
  platform::Quat Rotation() const;
  /// The clear part of the screen, as shares of its height from the bottom edge (0 ≤ bottom < top ≤ 1).
  struct Band {
    float bottom = 0.f, top = 1.f;
  };
  Band ClearBand() const;
  /// Distance from the camera to the target along the view direction that makes the shorter of the screen's width
  /// and the band's height span `floorSpan` at the target, for a screen of `aspect` (width / height) and a
  /// vertical field of view in degrees.
  float DepthFor(float aspect, Band band, float fieldOfView) const;

 private:
  platform::SceneObject* Followed() const;
  const platform::Camera* OwnCamera() const;
};
