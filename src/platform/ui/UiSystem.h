#pragma once
// The interface's engine system: lays out the canvases and routes this frame's pointer events to the elements
// under the pointer, as Unity's event system does.
//
// Routing, per pointer id:
//  - down: the topmost pointer target under the pointer (a raycastTarget graphic of an active screen-space canvas;
//    canvases by sortingOrder, then scene order; inside a canvas later in the hierarchy is on top) is hit; the down
//    goes to the first object from it up through its ancestors that handles downs — that object is "pressed" (or,
//    when nothing handles downs, the first that handles clicks). The drag target is found the same way.
//  - drag: once the pointer has moved dragThreshold pixels from where it went down, the drag target gets
//    OnBeginDrag, then an OnDrag for every move (moves of zero length are dropped), wherever the pointer is. When a
//    drag begins on another object than the pressed one, the pressed one gets its up at once and no click follows
//    (a scroll view takes over a press on one of its buttons).
//  - up: the pressed object gets the up; then a click, if the pointer is released over an element whose click
//    handler is that same object; then the drag target gets OnEndDrag if a drag began.
// A handler that throws has its message logged; routing goes on.
#include <map>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Rect.h"

namespace platform {

class Canvas;
class Component;
class Graphic;
class RectTransform;
class SceneObject;

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}

  /// Screen pixels a pointer must move from where it went down before a drag begins.
  float dragThreshold = 10.f;

  /// Step 1: when pointer events are queued, lays out the canvases, then routes the events in the order they were
  /// queued.
  void OnInput() override;
  /// Lays out the canvases again for drawing.
  void OnEndFrame() override;
  void OnSceneActivated(Scene&) override { LayoutAll(); }
  /// Pointers that are down are forgotten; their objects are going.
  void OnSceneUnloading(Scene&) override;

  /// Routes one pointer event now.
  void Route(const PointerEvent& event);
  /// Every pointer that is down is lifted where it last was, without a click: something came over the interface
  /// (a full-screen ad). Later drags and ups of those pointers are ignored.
  void CancelPointers();
  /// The topmost pointer target under a screen point (pixels, origin bottom-left), or nullptr.
  Graphic* Raycast(Vec2 screen) const;

  /// One graphic to draw: its rectangle (in its own local space), its world matrix and the clip of its
  /// RectMask2D ancestors (the bounds of their world rectangles in world x, y: screen pixels on a screen-space
  /// canvas).
  struct DrawItem {
    Graphic* graphic;
    RectTransform* rectTransform;
    Canvas* canvas;
    Rect rect;
    Mat4 localToWorld;
    bool clipped = false;
    Rect clip;
  };
  /// The enabled graphics of the active objects under a canvas, back to front (hierarchy order).
  std::vector<DrawItem> DrawList(Canvas& canvas) const;
  /// Every active screen-space root canvas's graphics, back to front: canvases by sortingOrder, then scene order.
  std::vector<DrawItem> ScreenDrawList() const;
  /// Active root canvases of both modes, by sortingOrder, then scene order.
  std::vector<Canvas*> RootCanvases() const;

  /// Lays out every active rectangle under every active root canvas (a rectangle lays itself out when it is
  /// shown).
  void LayoutAll();
  void LayoutCanvas(Canvas& canvas);

  /// Canvases announce themselves while enabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

 private:
  struct PointerState {
    Ref<SceneObject> pressed;
    Ref<SceneObject> dragTarget;
    Vec2 pressPosition{0.f};
    Vec2 lastPosition{0.f};
    bool dragging = false;
    bool eligibleForClick = false;
  };
  void Down(const PointerEvent& event);
  void Drag(const PointerEvent& event);
  /// `mayClick` is false for a release the front-end never sent (a second down of the same pointer).
  void Up(int pointerId, Vec2 position, bool mayClick);
  SceneObject* HitObject(Vec2 screen) const;
  /// Keeps a pointer's state unless the scene went away while its handlers ran.
  void Keep(int pointerId, const PointerState& state, unsigned generation);

  /// What a component is to the interface's passes.
  enum class Kind { Other, Rect, Mask, Graphic };
  static Kind KindOf(Component& component);
  void Collect(SceneObject& object, Canvas& canvas, const std::optional<Rect>& parentRect, const Mat4& localToWorld,
               bool clipped, Rect clip, std::vector<DrawItem>& out) const;

  /// A canvas's active rectangles in hierarchy order, each with the index of its parent's rectangle, so that a
  /// layout pass is a walk down a list; rebuilt whenever the scene's tree changes.
  /// What a layout reads besides the tree's shape: the same inputs lay everything out where it already is.
  struct LayoutInputs {
    std::optional<Rect> outer;  // the canvas's parent rectangle
    Vec2 screen{0.f};
    float bottomInset = 0.f;  // what the banner keeps of the screen
    bool screenSpace = false;
    float scaleFactor = 1.f;
    Vec3 rootPosition{0.f}, rootScale{1.f};
    Quat rootRotation{1.f, 0.f, 0.f, 0.f};
    bool operator==(const LayoutInputs&) const = default;
  };
  struct RectInputs {
    Vec2 anchorMin, anchorMax, pivot, sizeDelta;
    bool operator==(const RectInputs&) const = default;
  };
  struct LayoutPlan {
    static constexpr int kNoParentRect = -1, kOuterRect = -2;  // parent indices that are not list entries
    struct Item {
      RectTransform* rect;
      int parent;
    };
    const Scene* scene = nullptr;
    unsigned long long version = 0;
    std::vector<Item> items;
    bool laidOut = false;              // the plan's last layout read the inputs below
    LayoutInputs inputs;               // as the last layout read them
    std::vector<RectInputs> rectInputs;  // by item
  };
  static LayoutInputs InputsOf(Canvas& canvas);
  static RectInputs InputsOf(const RectTransform& rect);
  /// True when neither the canvas nor any rectangle of the plan changed what it gives the layout since the last.
  static bool Unchanged(const LayoutPlan& plan, const LayoutInputs& inputs);
  struct CanvasEntry {
    Ref<Canvas> canvas;
    LayoutPlan plan;
    // The canvas's place in the scene's order (sibling indices from the root down), as of `orderVersion`.
    mutable std::vector<int> order;
    mutable const Scene* orderScene = nullptr;
    mutable unsigned long long orderVersion = 0;
  };
  static const std::vector<int>& SceneOrder(const CanvasEntry& entry);
  static void PlanTree(SceneObject& object, int parent, std::vector<LayoutPlan::Item>& items);
  void Layout(Canvas& canvas, LayoutPlan& plan);

  Engine& engine_;
  mutable size_t lastScreenDrawCount_ = 0;
  std::vector<CanvasEntry> canvases_;
  std::vector<Rect> laidOut_;  // the rectangles of the plan being laid out
  std::map<int, PointerState> pointers_;
  unsigned generation_ = 0;
};

}  // namespace platform
