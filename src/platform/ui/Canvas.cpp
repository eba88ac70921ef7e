/*
 * Registers the canvas with the UiSystem on enable, and converts between screen pixels and canvas
 * units measured from the canvas centre. Screen-space canvases use the screen area above
 * bottomInset and the scale factor, while world-space ones go through their RectTransform and the
 * event camera. ScreenToCanvas and CanvasToScreen are built as inverses, so they must change
 * together.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Canvas::OnEnable() {
  UiSystem& ui = engine().System<UiSystem>();
  ui.AddCanvas(*this);
  ui.LayoutCanvas(*this);
}

void Canvas::OnDisable() { engine().System<UiSystem>().RemoveCanvas(*this); }

// The walk up the parents is cached until the scene or its structure version changes. Without a
// scene it is repeated on each call.
bool Canvas::isRootCanvas() const {
  const Scene* scene = gameObject().scene();
  RootCheck& last = rootCheck_;
  if (scene && last.scene == scene && last.version == scene->structureVersion()) return last.root;
  last.root = true;
  for (SceneObject* o = gameObject().parent(); o && last.root; o = o->parent()) last.root = !o->GetComponent<Canvas>();
  last.scene = scene;
  last.version = scene ? scene->structureVersion() : 0;
  return last.root;
}

Vec2 Canvas::screenSize() const {
  const Screen& s = engine().screen;
  // A height of 1080 with an inset of 80 leaves 1000; the minimum of 1 keeps later divisions
  // valid.
  return {float(s.width), std::max(1.f, float(s.height) - s.bottomInset)};
}

// The inset is added back because pixels count from the screen's bottom: 500 + 80 = 580 in that
// example.
Vec2 Canvas::screenCentre() const { return screenSize() * 0.5f + Vec2(0.f, engine().screen.bottomInset); }

float Canvas::scaleFactor() const {
  if (!isScreenSpace()) return 1.f;
  const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
  const float factor = scaler ? scaler->ComputeScaleFactor(screenSize()) : 1.f;
  // Callers divide by this, so zero or negative results fall back to 1.
  return factor > 0.f ? factor : 1.f;
}

Vec2 Canvas::canvasSize() const {
  if (isScreenSpace()) return screenSize() / scaleFactor();
  const RectTransform* rect = gameObject().GetComponent<RectTransform>();
  return rect ? rect->rect().size() : Vec2(0.f);
}

Camera* Canvas::eventCamera() const {
  if (isScreenSpace()) return nullptr;
  return worldCamera ? worldCamera.get() : Camera::main();
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
  if (isScreenSpace()) return (screen - screenCentre()) / scaleFactor();
  const RectTransform* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) return Vec2(0.f);
  const std::optional<Vec2> local = ScreenPointToLocalPointInRectangle(*rect, screen, eventCamera());
  // Rect coordinates need not start at the centre, so its offset is removed here and added back in
  // CanvasToScreen.
  return local ? *local - rect->rect().center() : Vec2(0.f);
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
  if (isScreenSpace()) return canvasPoint * scaleFactor() + screenCentre();
  const RectTransform* rect = gameObject().GetComponent<RectTransform>();
  const Camera* camera = eventCamera();
  if (!rect || !camera) return Vec2(0.f);
  return Vec2(camera->WorldToScreenPoint(rect->LocalPointToWorld(canvasPoint + rect->rect().center())));
}

// Makes one canvas unit cover `factor` pixels, with world x and y equal to screen pixels.
void Canvas::PlaceOnScreen() {
  const float factor = scaleFactor();
  Transform& t = transform();
  const Vec2 centre = screenCentre();
  t.SetRotation(Quat(1.f, 0.f, 0.f, 0.f));
  t.SetLocalScale(Vec3(factor, factor, factor));
  t.SetPosition(Vec3(centre, 0.f));
}

}  // namespace platform
