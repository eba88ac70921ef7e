/*
 * Derives each rectangle from its parent's and keeps the object's Transform in step with its
 * anchors. Sizes are worked out on demand: rect() climbs the parent rectangles until one has no
 * parent rectangle, and no result is stored. Positions change in a layout, which compares the new
 * anchor reference point with the remembered one and shifts the Transform by the difference. The
 * free functions at the end turn a screen point into a ray and the ray into a local point, for hit
 * tests.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/ui/Canvas.h"

namespace platform {

RectTransform* RectTransform::parentRect() const {
  SceneObject* parent = gameObject().parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::screenCanvasRoot() const {
  Canvas* canvas = gameObject().GetComponent<Canvas>();
  return canvas && canvas->isScreenSpace() && canvas->isRootCanvas() ? canvas : nullptr;
}

std::optional<Rect> RectTransform::ParentRectValue() const {
  const RectTransform* parent = parentRect();
  if (!parent) return std::nullopt;
  return parent->rect();
}

Rect RectTransform::rect() const { return RectWithin(ParentRectValue()); }

Rect RectTransform::RectWithin(const std::optional<Rect>& parentRect) const {
  if (parentRect) {
    // In a parent 200 wide, anchors 0 to 1 with sizeDelta -20 give a width of 180; pivot 0.5 then
    // puts the left edge at -90.
    const Vec2 size = parentRect->size() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  }
  if (const Canvas* canvas = screenCanvasRoot()) {
    const Vec2 size = canvas->canvasSize();
    return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
  }
  return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

void RectTransform::SetSize(Vec2 size) {
  const std::optional<Rect> parent = ParentRectValue();
  // Solves RectWithin's size formula for sizeDelta: a width of 180 in a parent 200 wide with
  // anchors 0 to 1 stores -20.
  sizeDelta = parent ? size - parent->size() * (anchorMax - anchorMin) : size;
}

Vec2 RectTransform::AnchorReference(const std::optional<Rect>& parentRect) const {
  if (!parentRect) return Vec2(0.f);
  // The pivot also picks the point between the anchors: a parent from -100 to 100 with anchors
  // 0.25 and 0.75 gives 0 for pivot 0.5, but -50 for pivot 0.
  return parentRect->min() + parentRect->size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void RectTransform::Layout() { Layout(ParentRectValue()); }

Rect RectTransform::Layout(const std::optional<Rect>& parentRect) {
  if (Canvas* canvas = parentRect ? nullptr : screenCanvasRoot())
    PlaceAsScreenCanvas(*canvas);
  else
    FollowAnchors(AnchorReference(parentRect), parentRect.has_value());
  return RectWithin(parentRect);
}

void RectTransform::PlaceAsScreenCanvas(Canvas& canvas) {
  // The screen drives a root canvas; its own anchors and pivot have no say.
  anchorMin = anchorMax = pivot = Vec2(0.5f);
  canvas.PlaceOnScreen();
  MarkLaidOut(Vec2(0.f));
}

void RectTransform::FollowAnchors(Vec2 reference, bool insideParentRect) {
  const Vec3 before = transform().localPosition();
  Vec2 position{before};
  if (!laidOut_) {
    // With neither a content position nor a parent rectangle, the element stays where its
    // Transform already is.
    if (contentAnchoredPosition_.given || insideParentRect) position = reference + contentAnchoredPosition_.value;
  } else if (ParentId() == laidOutParentId_) {
    // Shifting by the reference's movement keeps offsets written to the Transform since the last
    // layout: if the reference goes from 100 to 150, a local x of 110 becomes 160. Under a new
    // parent the old reference belongs to another space, so the position is kept and just the
    // reference is renewed.
    position += reference - laidOutReference_;
  }
  if (position != Vec2(before)) transform().SetLocalPosition(Vec3(position, before.z));
  MarkLaidOut(reference);
}

void RectTransform::MarkLaidOut(Vec2 reference) {
  laidOut_ = true;
  laidOutParentId_ = ParentId();
  laidOutReference_ = reference;
}

int RectTransform::ParentId() const {
  const SceneObject* parent = gameObject().parent();
  return parent ? parent->instanceId() : 0;
}

Vec2 RectTransform::anchoredPosition() {
  // The remembered reference is stale if the parent's size, the anchors or the pivot changed since
  // the last layout, so it is renewed before the subtraction.
  Layout();
  return Vec2(transform().localPosition()) - laidOutReference_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Layout();
  const Vec3 local = transform().localPosition();
  transform().SetLocalPosition(Vec3(laidOutReference_ + position, local.z));
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  return {LocalPointToWorld({r.x, r.y}), LocalPointToWorld({r.x, r.y + r.height}),
          LocalPointToWorld({r.x + r.width, r.y + r.height}), LocalPointToWorld({r.x + r.width, r.y})};
}

Vec3 RectTransform::LocalPointToWorld(Vec2 local) const { return transform().TransformPoint(Vec3(local, 0.f)); }

Vec2 RectTransform::WorldToLocalPoint(Vec3 world) const { return Vec2(transform().InverseTransformPoint(world)); }

std::optional<Vec2> RayToLocalPoint(const Mat4& localToWorld, const Ray& ray) {
  // In local space the plane is z = 0; an affine map keeps the ray's parameter, so "behind" reads the same.
  // The matrix is affine: invert its 3×3 part and the translation apart, far cheaper than a general inverse.
  const glm::mat3 linear = glm::inverse(glm::mat3(localToWorld));
  // The translation is taken off the origin only; a direction has no position to shift.
  const Vec3 origin = linear * (ray.origin - Vec3(localToWorld[3]));
  const Vec3 direction = linear * ray.direction;
  if (std::fabs(direction.z) < 1e-12f) return std::nullopt;
  const float t = -origin.z / direction.z;
  if (t < 0.f) return std::nullopt;
  return Vec2(origin + direction * t);
}

Ray PointerRay(Vec2 screen, const Camera* camera) {
  if (camera) return camera->ScreenPointToRay(screen);
  return Ray{Vec3(screen, -100.f), kForward};
}

std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera) {
  return RayToLocalPoint(rect.transform().localToWorld(), PointerRay(screen, camera));
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera) {
  const std::optional<Vec2> local = ScreenPointToLocalPointInRectangle(rect, screen, camera);
  return local && rect.rect().Contains(*local);
}

}  // namespace platform
