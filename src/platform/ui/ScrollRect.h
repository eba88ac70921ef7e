#pragma once
// A scroll view on a screen-space canvas: dragging inside it moves its content rectangle behind the viewport, kept
// within the content's bounds (clamped, no inertia). Its normalised position says how far the content is scrolled
// along each axis.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Rect.h"

namespace platform {

class RectTransform;

class ScrollRect : public ComponentOf<ScrollRect>, public IDragHandler {
 public:
  /// The rectangle that moves (usually a child of the viewport).
  Ref<RectTransform> content;
  /// The visible window; nullptr means this object's rectangle.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;

  /// Per axis, 0 when the content's left (bottom) edge lies on the viewport's, 1 when its right (top) edge does,
  /// in between proportionally. Along an axis where the content is no larger than the viewport: 1 when the
  /// content starts left of (below) the viewport's edge, else 0. (0, 0) without content.
  Vec2 normalizedPosition() const;
  /// Moves the content to that normalised position along both axes (whatever `horizontal` and `vertical` say;
  /// values are not clamped). Nothing happens without content.
  void SetNormalizedPosition(Vec2 position);

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  RectTransform* viewRect() const;
  /// The content's rectangle in the viewport's local space.
  Rect ContentBounds() const;
  /// Moves the content by `delta`, given in the viewport's local space.
  void MoveContent(Vec2 delta);
  void SetAxis(int axis, float value);

  Vec2 dragStartCursor_{0.f};
  Vec3 dragStartContent_{0.f};
  bool dragging_ = false;
};

}  // namespace platform
