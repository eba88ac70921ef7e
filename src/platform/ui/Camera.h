#pragma once
// A camera: a perspective or orthographic view from its object's position along the object's +z (the world is
// left-handed, y up, +z forward). Screen points are pixels of engine.screen with the origin at the bottom-left.
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
  Vec3 origin{0.f};
  Vec3 direction{0.f, 0.f, 1.f};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public ComponentOf<Camera> {
 public:
  /// Vertical field of view in degrees (perspective only).
  float fieldOfView = 60.f;
  /// Distances of the clipping planes along the view direction, world units.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  bool orthographic = false;
  /// Half the view's height in world units (orthographic only).
  float orthographicSize = 5.f;
  /// Drawing order among cameras: higher draws later, over the lower ones.
  float depth = 0.f;
  /// How far along its view direction the one it looks at stands, world units; 0: it looks at nobody in
  /// particular. The window fades whoever stands in front of that one.
  float focusDistance = 0.f;

  /// The first active and enabled camera on an active object tagged "MainCamera" in the active scene, or nullptr.
  static Camera* main();

  /// Width / height of engine.screen (1 when the screen has no height).
  float aspect() const;
  /// World to camera space; camera space keeps the world's handedness: x right, y up, +z the view direction.
  Mat4 viewMatrix() const;
  /// Camera space to OpenGL clip space (x right, y up, depth −1 at the near plane .. 1 at the far plane), so that
  /// projectionMatrix() * viewMatrix() takes world points straight to clip space: nothing needs mirroring.
  Mat4 projectionMatrix() const;

  /// Pixels from the bottom-left of the screen; z is the depth in world units in front of the camera (negative
  /// behind it, where x and y are mirrored as by any projection).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// The ray from the near plane through a screen point, away from the camera.
  Ray ScreenPointToRay(Vec2 screen) const;

 private:
  Vec2 screenSize() const;
};

}  // namespace platform
