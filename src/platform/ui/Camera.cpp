/*
 * Finds the main camera and converts between world points and screen pixels. WorldToScreenPoint
 * runs a point through the view and projection matrices, and ScreenPointToRay inverts the same
 * product, so both follow any change to either matrix.
 */
#include "platform/ui/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace platform {

Camera* Camera::main() {
  if (!Engine::Exists()) return nullptr;
  Scene* scene = Engine::Get().activeScene();
  if (!scene) return nullptr;
  for (SceneObject* object : scene->FindWithTag("MainCamera")) {
    if (!object->activeInHierarchy()) continue;
    for (Camera* camera : object->GetComponents<Camera>())
      if (camera->enabled()) return camera;
  }
  return nullptr;
}

Vec2 Camera::screenSize() const {
  const Screen& s = engine().screen;
  return {float(s.width), float(s.height)};
}

float Camera::aspect() const {
  const Vec2 size = screenSize();
  return size.y > 0.f ? size.x / size.y : 1.f;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // The inverse of the camera's placement: move the camera to the origin, then undo its rotation.
  // The conjugate is the inverse only for a unit quaternion. The object's scale is left out.
  return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4(1.f), -t.position());
}

Mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize;
    // With size 5 on a 1920 by 1080 screen, h is 5 and w about 8.89.
    const float w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec4 view = viewMatrix() * Vec4(world, 1.f);
  const Vec4 clip = projectionMatrix() * view;
  // Keeps the division below away from zero for points level with a perspective camera.
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const Vec2 ndc = Vec2(clip) / w;
  const Vec2 size = screenSize();
  // Maps -1..1 to pixels: 0.5 on an 800 wide screen gives 600. Depth comes from view space because
  // clip depth is not in world units.
  return {(ndc.x + 1.f) * 0.5f * size.x, (ndc.y + 1.f) * 0.5f * size.y, view.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Vec2 size = screenSize();
  auto toNdc = [](float pixels, float extent) { return extent > 0.f ? pixels / extent * 2.f - 1.f : 0.f; };
  const Vec2 ndc{toNdc(screen.x, size.x), toNdc(screen.y, size.y)};
  const Mat4 toWorld = glm::inverse(projectionMatrix() * viewMatrix());
  auto unproject = [&](float depth) {
    const Vec4 p = toWorld * Vec4(ndc, depth, 1.f);
    return Vec3(p) / p.w;
  };
  // -1 and 1 are the near and far depths of the NO projections.
  const Vec3 nearPoint = unproject(-1.f);
  const Vec3 farPoint = unproject(1.f);
  return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace platform
