#include "player/GestureController.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "platform/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

using platform::PointerEventData;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

// --- The knob ------------------------------------------------------------------------------------------------

void GestureController::OnEnable() {
  if (initialised_) return;
  initialised_ = true;
  SceneObject* g = gesture();
  if (!g) return;
  const Vec3 home = g->transform().position();
  moveBackPos = {home.x, home.y};
  // Half the background's width, measured in screen pixels like the drags, so that the knob stays on the
  // background whatever the canvas scale (on a canvas of scale 1 this is the width in the rectangle's units).
  if (auto* rect = g->GetComponent<platform::RectTransform>())
    maxRadius = rect->rect().width * 0.5f * g->transform().lossyScale().x;
}

void GestureController::OnDisable() {
  // A release on the knob itself hides it before the end of the drag, which a hidden knob no longer receives.
  transform().SetLocalPosition({0.f, 0.f, 0.f});
  RefreshAxes();
}

void GestureController::Update() { RefreshAxes(); }

void GestureController::RefreshAxes() {
  const Vec3 local = transform().localPosition();
  horizontal = local.x;
  vertical = local.y;
}

void GestureController::PlaceKnob(Vec2 centre, Vec2 pointer) {
  const Vec2 d = pointer - centre;
  const float length = glm::length(d);
  const float r = std::clamp(length, 0.f, maxRadius);
  const Vec2 dir = length > 1e-5f ? d / length : Vec2(0.f);
  const Vec2 p = centre + r * dir;
  transform().SetPosition({p.x, p.y, 0.f});
  RefreshAxes();  // the player may read the axes before this knob's own Update in this frame
}

void GestureController::CentreKnob(Vec2 centre) {
  transform().SetPosition({centre.x, centre.y, 0.f});
  transform().SetLocalPosition({0.f, 0.f, 0.f});
  // The release hides the joystick before the knob is centred, so no Update would read the centred knob.
  RefreshAxes();
}

void GestureController::SetDownType(DownType type) {
  const bool wasSteering = downType == DownType::Move;
  downType = type;
  if ((type == DownType::Move) != wasSteering) GameEvents::Of(engine()).steeringChanged.Emit(!wasSteering);
}

void GestureController::OnPointerDown(const PointerEventData&) {
  if (platform::SceneObject* g = gesture()) g->SetActive(true);
  SetDownType(DownType::Down);
}

void GestureController::OnDrag(const PointerEventData& data) {
  if (isClickUp) return;
  SetDownType(DownType::Move);
  PlaceKnob(moveBackPos, data.position);
}

void GestureController::OnEndDrag(const PointerEventData&) {
  SetDownType(DownType::Up);
  CentreKnob(moveBackPos);
}

void GestureController::OnPointerUp(const PointerEventData&) {
  if (platform::SceneObject* g = gesture()) g->SetActive(false);
  SetDownType(DownType::Up);
}

// --- The touch area ------------------------------------------------------------------------------------------

void GestureBaseController::Awake() {
  gesture.Reset(gameObject().Find("Gesture"));
  SceneObject* core = gameObject().Find("Gesture/Core");
  drag.Reset(core ? core->GetComponent<GestureController>() : nullptr);
}

void GestureBaseController::OnPointerDown(const PointerEventData& data) {
  if (!gesture || !drag) return;
  gesture->SetActive(true);
  drag->SetDownType(DownType::Down);
  nowPos = data.position;
  gesture->transform().SetPosition({nowPos.x, nowPos.y, 0.f});
}

void GestureBaseController::OnDrag(const PointerEventData& data) {
  if (!drag || drag->isClickUp) return;
  drag->SetDownType(DownType::Move);
  drag->PlaceKnob(nowPos, data.position);
}

void GestureBaseController::OnEndDrag(const PointerEventData&) {
  if (!drag) return;
  drag->SetDownType(DownType::Up);
  drag->CentreKnob(nowPos);
}

void GestureBaseController::OnPointerUp(const PointerEventData&) {
  if (!gesture || !drag) return;
  gesture->SetActive(false);
  drag->SetDownType(DownType::Up);
  gesture->transform().SetPosition({drag->moveBackPos.x, drag->moveBackPos.y, 0.f});
}

void RegisterGestureTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<GestureController>("GestureController").Field("isClickUp", &GestureController::isClickUp);
  registry.Register<GestureBaseController>("GestureBaseController");
}
