#include "player/CameraFollow.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "player/Player.h"

using platform::Vec3;

platform::SceneObject* CameraFollow::Followed() const {
  if (target) return target.get();
  Player* player = Player::Instance();
  return player ? &player->gameObject() : nullptr;
}

Vec3 CameraFollow::DesiredPosition() const {
  const platform::SceneObject* followed = Followed();
  return followed ? followed->transform().position() + offset : transform().position();
}

void CameraFollow::Start() {
  transform().SetPosition(DesiredPosition());
  transform().SetRotation(platform::LookRotation(-offset));
}

void CameraFollow::LateUpdate() {
  // Frame-rate independent smoothing: the same share of the gap closes per second whatever the frame time.
  const float t = 1.f - std::exp(-followSpeed * engine().time.deltaTime);
  const Vec3 p = transform().position();
  transform().SetPosition(p + (DesiredPosition() - p) * t);
  transform().SetRotation(platform::LookRotation(-offset));
}
