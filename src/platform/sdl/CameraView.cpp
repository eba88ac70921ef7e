/*
 * Derives the view and projection matrices from a camera pose and lens, and maps world points to
 * pixels through them. The pose is either copied from a scene camera or placed around a target.
 * Both projections are left-handed with depth from -1 to 1, matching the view matrix's forward +z.
 */
#include "platform/sdl/CameraView.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/ui/Camera.h"

namespace platform::sdl {

Mat4 CameraView::View() const {
  const Mat4 world = glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation);
  return glm::inverse(world);
}

Mat4 CameraView::Projection() const {
  if (orthographic) {
    // The size is half the height, so size 5 at aspect 0.5625 spans 2.8125 to each side.
    const float h = orthographicSize, w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec3 CameraView::WorldToScreen(Vec3 world, Vec2 size) const {
  const Vec4 clip = ViewProjection() * Vec4(world, 1.f);
  // Taken from camera space because clip.w is 1 for every point in an orthographic view.
  const float depth = (View() * Vec4(world, 1.f)).z;
  // In perspective, w is zero on the camera's own plane, where no pixel exists. Behind it w is
  // negative and x and y come out mirrored, so callers must check the sign of z.
  if (std::abs(clip.w) < 1e-6f) return {0.f, 0.f, depth};
  const Vec2 ndc = Vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, depth};
}

CameraView ViewOfCamera(const Camera& camera, float aspect) {
  CameraView view;
  view.position = camera.transform().position();
  view.rotation = camera.transform().rotation();
  view.fieldOfView = camera.fieldOfView;
  view.nearClip = camera.nearClipPlane;
  view.farClip = camera.farClipPlane;
  view.orthographic = camera.orthographic;
  view.orthographicSize = camera.orthographicSize;
  view.aspect = aspect;
  return view;
}

CameraView ThreeQuarterView(Vec3 target, float aspect, float distance, float pitch) {
  CameraView view;
  const Quat rotation = EulerToQuat({pitch, 0.f, 0.f});
  view.rotation = rotation;
  view.position = target - rotation * kForward * distance;
  view.aspect = aspect;
  return view;
}

}  // namespace platform::sdl
