/*
 * Copies the camera's world rotation to a canvas, unless nothing has turned since the last call.
 */
#include "core/CameraFacing.h"

#include "platform/SceneObject.h"

void CameraFacing::Face(platform::Transform& canvas, const platform::Transform& camera) {
  const platform::SceneObject* parent = canvas.gameObject().parent();
  const platform::Quat cameraNow = camera.rotation();
  const platform::Quat parentNow = parent ? parent->transform().rotation() : platform::Quat{1.f, 0.f, 0.f, 0.f};
  if (cameraNow == camera_ && parentNow == parent_ && canvas.localRotation() == local_) return;
  canvas.SetRotation(cameraNow);
  camera_ = cameraNow;
  parent_ = parentNow;
  // Read back after SetRotation, so a later outside turn of the canvas shows as a difference.
  local_ = canvas.localRotation();
}
