#pragma once
// Pointer events as the interface delivers them, and the handler interfaces that components implement to take
// them. The UiSystem sends an event to the first object, from the one under the pointer up through its ancestors,
// that has an active and enabled component implementing the handler; every such component on that object gets it.
#include "platform/Math.h"

namespace platform {

class SceneObject;

/// What a handler learns about the pointer. Positions are screen pixels, origin bottom-left, y up. The object
/// pointers are valid during the call only.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0.f};
  /// Movement since the pointer's previous event.
  Vec2 delta{0.f};
  /// Where the pointer went down.
  Vec2 pressPosition{0.f};
  /// The topmost pointer target under the pointer now, or nullptr.
  SceneObject* hitObject = nullptr;
  /// The object that took the pointer's down; nullptr while the down itself is being delivered, and after a drag
  /// took over the press.
  SceneObject* pressed = nullptr;
  /// A drag began (the pointer moved past the drag threshold) and has not ended.
  bool dragging = false;
};

/// Takes a pointer going down over its object (or over a descendant that does not take it).
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// Goes to the object that took the down, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// A press and release over the same object, with no drag taking it over in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// Drags go to the object found under the pointer when it went down, even once the pointer has left it. A drag
/// begins when the pointer has moved the drag threshold away from where it went down; it ends after the pointer's
/// up has been delivered.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
  virtual void OnDrag(const PointerEventData& data) = 0;
  virtual void OnEndDrag(const PointerEventData& /*data*/) {}
};

}  // namespace platform
