#pragma once
// The viewpoint the window draws from, with the matrices that take the engine's left-handed world (y up, +z
// forward) to GL's clip space. The camera looks along its own +z; that axis becomes depth, so nothing is mirrored:
// world +x on the camera's right is screen right.
#include "platform/Math.h"

namespace platform {
class Camera;
}

namespace platform::sdl {

struct CameraView {
  Vec3 position{0.f, 12.f, -9.f};
  Quat rotation{1.f, 0.f, 0.f, 0.f};
  float fieldOfView = 50.f;  ///< vertical, degrees
  float nearClip = 0.3f;     ///< world units
  float farClip = 300.f;     ///< world units
  float aspect = 540.f / 960.f;  ///< width / height of the viewport
  bool orthographic = false;
  float orthographicSize = 5.f;  ///< half the view's height, world units

  /// World → camera space (x right, y up, z forward).
  Mat4 View() const;
  /// Camera space → GL clip space; depth grows along the camera's forward.
  Mat4 Projection() const;
  Mat4 ViewProjection() const { return Projection() * View(); }
  Vec3 forward() const { return rotation * kForward; }

  /// Screen pixels (origin bottom-left) of a world point on a screen of `size` pixels; z is the distance along
  /// the camera's forward (negative behind the camera).
  Vec3 WorldToScreen(Vec3 world, Vec2 size) const;
};

/// The view of a scene camera on a viewport of `aspect` (the viewport decides the aspect, not the camera).
CameraView ViewOfCamera(const Camera& camera, float aspect);

/// The three-quarter view used while a scene has no camera: from above and behind (−z), looking down at
/// `target` from `distance` world units at `pitch` degrees below the horizon.
CameraView ThreeQuarterView(Vec3 target, float aspect, float distance = 16.f, float pitch = 52.f);

}  // namespace platform::sdl
