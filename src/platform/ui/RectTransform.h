#pragma once
// The rectangle of a user-interface element: anchors in the parent's rectangle, a pivot, a size and a position
// relative to the anchors, laid out as Unity lays out its UI.
//
// One source of truth for the position: the object's Transform. Tweens, the renderer and game code read and write
// the Transform as for any object; rotation and scale are the Transform's too. The rectangle only remembers the
// anchor reference point (in the parent's local space) that it was last laid out against, and
//     anchoredPosition() = Transform local position (x, y) − that reference point.
// When the parent's rectangle, the anchors or the pivot change, the next layout moves the Transform together with
// the reference point, so the anchored position stays put: an element anchored to the top-right corner follows
// that corner when the screen or the canvas scale changes. Re-parenting keeps the Transform's local position and
// anchors it afresh in the new parent.
//
// A rectangle without a parent rectangle (a canvas root, or one directly under an ordinary object) is placed by
// its Transform alone: its anchor reference point is the parent's origin, so anchoredPosition() is its local x, y.
//
// Hazard: the "anchoredPosition" given in content is applied by the element's first layout (when it wakes, when its
// canvas wakes, or in the UI's layout pass of each frame); without one, an element inside a parent rectangle starts
// at anchored position (0, 0). A position written into the Transform of an element that has never been laid out is
// replaced by it; call Layout() before placing such an element by hand.
#include <array>
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Rect.h"

namespace platform {

class Canvas;
template <class T>
struct FieldTraits;

class RectTransform : public ComponentOf<RectTransform> {
 public:
  /// Anchors as fractions of the parent's rectangle (0,0 bottom-left .. 1,1 top-right).
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of this rectangle that sits at its position, as a fraction of its size.
  Vec2 pivot{0.5f, 0.5f};
  /// Size minus the span of the anchors, in the parent's local units: the size itself when both anchors meet.
  Vec2 sizeDelta{100.f, 100.f};

  void Awake() override { Layout(); }
  /// The layout pass skips hidden objects, so a rectangle catches up when shown (parents are shown first).
  void OnEnable() override { Layout(); }

  /// Position of the pivot relative to the anchor reference point, in the parent's local units.
  Vec2 anchoredPosition();
  void SetAnchoredPosition(Vec2 position);

  /// This rectangle in its own local space, origin at the pivot. The root of a screen-space canvas measures
  /// the screen in canvas units (screen pixels / scale factor).
  Rect rect() const;
  /// The same, given the parent's rectangle (nullopt: there is no parent rectangle), for passes that walk down.
  Rect RectWithin(const std::optional<Rect>& parentRect) const;
  /// Sets sizeDelta so that the rectangle has `size` with the current anchors.
  void SetSize(Vec2 size);

  /// The corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  /// The world position of a point of this rectangle's local space (z = 0).
  Vec3 LocalPointToWorld(Vec2 local) const;
  /// A world point in this rectangle's local space (its z dropped).
  Vec2 WorldToLocalPoint(Vec3 world) const;

  /// Brings the Transform in line with the anchors (see the top of this file). Cheap when nothing changed.
  void Layout();
  /// Layout against a known parent rectangle (nullopt: no parent rectangle), as the UI's layout pass does;
  /// returns this rectangle.
  Rect Layout(const std::optional<Rect>& parentRect);

  /// The parent's RectTransform, or nullptr.
  RectTransform* parentRect() const;
  /// The screen-space canvas this object is the root of, or nullptr. Only a rectangle without a parent
  /// rectangle is asked: a canvas below another rectangle is laid out as a plain one.
  Canvas* screenCanvasRoot() const;

 private:
  friend void RegisterUiTypes();
  std::optional<Rect> ParentRectValue() const;
  Vec2 AnchorReference(const std::optional<Rect>& parentRect) const;
  void PlaceAsScreenCanvas(Canvas& canvas);
  /// Moves the Transform with the anchor reference point (or, on the first layout, to the content's position).
  void FollowAnchors(Vec2 reference, bool insideParentRect);
  void MarkLaidOut(Vec2 reference);
  int ParentId() const;

  struct ContentPosition {
    Vec2 value{0.f, 0.f};
    bool given = false;
  };
  friend struct FieldTraits<ContentPosition>;
  ContentPosition contentAnchoredPosition_;  // from content, applied by the first layout
  bool laidOut_ = false;
  int laidOutParentId_ = 0;
  Vec2 laidOutReference_{0.f, 0.f};
};

/// Where `ray` meets the plane z = 0 of the local space that `localToWorld` maps to the world, in that space.
/// Nothing when the ray runs parallel to the plane or meets it behind its origin.
std::optional<Vec2> RayToLocalPoint(const Mat4& localToWorld, const Ray& ray);
/// The ray along which the pointer sees a screen point: through `camera`, or, without one, along +z from in front
/// of a screen-space overlay (where world x and y are screen pixels).
Ray PointerRay(Vec2 screen, const Camera* camera);
/// Where a screen point (pixels, origin bottom-left) falls on the plane of `rect`, in `rect`'s local space.
/// `camera` is the camera of a world-space canvas; nullptr for a screen-space overlay canvas, where world x and y
/// are screen pixels. Nothing when the point's ray runs parallel to the plane or meets it behind the camera.
std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera);
/// True when the screen point falls inside `rect` (edges included).
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera);

}  // namespace platform
