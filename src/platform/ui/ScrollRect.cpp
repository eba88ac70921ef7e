/*
 * Scrolls a content rectangle behind a view by moving the content's Transform. Measurements are
 * made in the view's local space: ContentBounds boxes the content there, normalizedPosition reads
 * the scroll fraction from that box, and SetAxis moves the content to a wanted fraction. A drag
 * must start with OnBeginDrag, which records the cursor and the content position that OnDrag works
 * from.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* ScrollRect::viewRect() const {
  if (viewport) return viewport.get();
  return gameObject().GetComponent<RectTransform>();
}

Rect ScrollRect::ContentBounds() const {
  RectTransform* view = viewRect();
  Vec2 lo{0.f}, hi{0.f};
  bool first = true;
  for (const Vec3& corner : content->GetWorldCorners()) {
    const Vec2 p = view->WorldToLocalPoint(corner);
    // The first corner seeds the box; starting from zero would wrongly include the view's origin.
    lo = first ? p : glm::min(lo, p);
    hi = first ? p : glm::max(hi, p);
    first = false;
  }
  return Rect::FromCorners(lo, hi);
}

Vec2 ScrollRect::normalizedPosition() const {
  if (!content || !viewRect()) return Vec2(0.f);
  const Rect view = viewRect()->rect();
  const Rect bounds = ContentBounds();
  Vec2 result{0.f};
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = bounds.size()[axis] - view.size()[axis];
    // Content that fits has no range to divide by, so the answer is just 0 or 1.
    if (hidden <= 1e-4f)
      result[axis] = view.min()[axis] > bounds.min()[axis] ? 1.f : 0.f;
    else
      result[axis] = (view.min()[axis] - bounds.min()[axis]) / hidden;
  }
  return result;
}

void ScrollRect::MoveContent(Vec2 delta) {
  RectTransform* view = viewRect();
  Transform& t = content->transform();
  const Vec3 world = view->transform().TransformVector(Vec3(delta, 0.f));
  SceneObject* parent = content->gameObject().parent();
  // The movement is converted as a vector, from view space through world space to the space of the
  // content's local position.
  const Vec3 local = parent ? parent->transform().InverseTransformVector(world) : world;
  t.SetLocalPosition(t.localPosition() + local);
}

void ScrollRect::SetAxis(int axis, float value) {
  const Rect view = viewRect()->rect();
  const Rect bounds = ContentBounds();
  const float hidden = bounds.size()[axis] - view.size()[axis];
  // With the view starting at -50 and 200 units hidden, value 0.5 puts the content's minimum edge
  // at -150.
  const float targetMin = view.min()[axis] - value * hidden;
  Vec2 delta{0.f};
  delta[axis] = targetMin - bounds.min()[axis];
  MoveContent(delta);
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  if (!content || !viewRect()) return;
  SetAxis(0, position.x);
  SetAxis(1, position.y);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  dragging_ = false;
  if (!content || !viewRect()) return;
  const std::optional<Vec2> cursor = ScreenPointToLocalPointInRectangle(*viewRect(), data.position, nullptr);
  if (!cursor) return;
  // Laid out before its position is saved, because a pending layout could still move it.
  content->Layout();
  dragStartCursor_ = *cursor;
  dragStartContent_ = content->transform().localPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!dragging_ || !content || !viewRect()) return;
  const std::optional<Vec2> cursor = ScreenPointToLocalPointInRectangle(*viewRect(), data.position, nullptr);
  if (!cursor) return;
  // From where the drag began by the whole pointer movement; each scrolling axis kept inside the bounds.
  content->transform().SetLocalPosition(dragStartContent_);
  MoveContent(*cursor - dragStartCursor_);
  const Vec2 moved = normalizedPosition();
  const Vec2 hidden = ContentBounds().size() - viewRect()->rect().size();
  // The full move served only to measure the fraction reached. Going back to the start leaves an
  // axis that does not scroll where it was.
  content->transform().SetLocalPosition(dragStartContent_);
  for (int axis = 0; axis < 2; ++axis) {
    const bool scrolls = axis == 0 ? horizontal : vertical;
    // Clamping stops the content at its edges; a cursor dragged 30 units too far must come back
    // those 30 before the content moves again.
    if (scrolls && hidden[axis] > 1e-4f) SetAxis(axis, std::clamp(moved[axis], 0.f, 1.f));
  }
}

}  // namespace platform
