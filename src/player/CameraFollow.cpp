#include "player/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Camera.h"
#include "player/Player.h"

using platform::Vec3;

namespace {

// The field of view of a rig without a camera of its own (as the engine's camera defaults to).
constexpr float kDefaultFieldOfView = 60.f;
// The heads-up display measures the screen's shorter side as this many canvas units.
constexpr float kCanvasShorterSide = 1080.f;

float Radians(float degrees) { return degrees * 0.017453292f; }

}  // namespace

platform::SceneObject* CameraFollow::Followed() const {
  if (target) return target.get();
  Player* player = Player::Instance();
  return player ? &player->gameObject() : nullptr;
}

const platform::Camera* CameraFollow::OwnCamera() const { return gameObject().GetComponent<platform::Camera>(); }

platform::Quat CameraFollow::Rotation() const { return platform::EulerToQuat({pitch, 0.f, 0.f}); }

CameraFollow::Band CameraFollow::ClearBand() const {
  const auto& screen = engine().screen;
  if (screen.width <= 0 || screen.height <= 0) return {};
  const float height = float(screen.height);
  // The canvas measures the part above the banner, so its units follow the shorter of the width and that part.
  const float unit = std::min(float(screen.width), height - screen.bottomInset) / kCanvasShorterSide;
  const float bar = std::max(0.f, topBar) * unit;
  Band band{std::clamp(screen.bottomInset / height, 0.f, 0.5f), 1.f - std::clamp(bar / height, 0.f, 0.4f)};
  return band;
}

float CameraFollow::DepthFor(float aspect, Band band, float fieldOfView) const {
  const float halfHeight = std::tan(Radians(std::clamp(fieldOfView, 1.f, 170.f)) * 0.5f);
  const float shorter = std::min(aspect > 0.f ? aspect : 1.f, band.top - band.bottom);
  return floorSpan / (2.f * halfHeight * shorter);
}

Vec3 CameraFollow::DesiredPosition() const {
  const platform::SceneObject* followed = Followed();
  if (!followed) return transform().position();
  const platform::Camera* camera = OwnCamera();
  const float fieldOfView = camera ? camera->fieldOfView : kDefaultFieldOfView;
  const float aspect = camera ? camera->aspect() : 1.f;
  // The target lies `below` radians under the view's axis, which puts it at targetScreenY in the clear band.
  const Band band = ClearBand();
  const float screenY = band.bottom + std::clamp(targetScreenY, 0.f, 1.f) * (band.top - band.bottom);
  const float tanHalf = std::tan(Radians(fieldOfView) * 0.5f);
  const float below = std::atan((1.f - 2.f * screenY) * tanHalf);
  const float down = Radians(pitch) + below;
  const float range = DepthFor(aspect, band, fieldOfView) / std::cos(below);
  return followed->transform().position() + Vec3(0.f, std::sin(down), -std::cos(down)) * range;
}

void CameraFollow::Start() {
  transform().SetPosition(DesiredPosition());
  transform().SetRotation(Rotation());
}

void CameraFollow::LateUpdate() {
  // Frame-rate independent smoothing: the same share of the gap closes per second whatever the frame time.
  const float t = 1.f - std::exp(-followSpeed * engine().time.deltaTime);
  const Vec3 p = transform().position();
  transform().SetPosition(p + (DesiredPosition() - p) * t);
  transform().SetRotation(Rotation());
}
