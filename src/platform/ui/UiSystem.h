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

  /// A canvas's active objects in hierarchy order, each with its rectangle, its masks and graphics, its parent's
  /// index and the end of its subtree, so that the layout, draw and hit passes are walks down a list. Checked
  /// against the scene whenever the scene's tree changes, and rebuilt when this part of it did.
  struct CanvasTree {
    struct Node {
      SceneObject* object;
      int id;               // the object's instance id: an address may be reused, an id is not
      size_t components;    // how many it had: components are never removed, so the same count is the same list
      RectTransform* rect;  // nullptr: none, and so the children have no parent rectangle
      int parent;           // kCanvasObject for the canvas's own object
      int end;              // one past the last node of its subtree
      int firstPart, endPart;
    };
    /// A mask or a graphic of a node, in component order.
    struct Part {
      Component* component;
      bool mask;
    };
    static constexpr int kCanvasObject = -1;
    const Scene* scene = nullptr;
    unsigned long long version = 0;
    std::vector<Node> nodes;
    std::vector<Part> parts;
    std::vector<int> rects;                        // the nodes with a rectangle, in order
    std::vector<const RectTransform*> rectsOwn;  // and their rectangles
    bool rootCanvas = true;  // as Canvas::isRootCanvas says: no canvas above it
    /// The canvas's ancestors from its parent up, each as its id and its component count: while they stay, so
    /// does whether a canvas is above it.
    std::vector<std::pair<int, size_t>> ancestors;
    const RectTransform* outer = nullptr;  // the rectangle on the canvas's parent
    int parentId() const { return ancestors.empty() ? 0 : ancestors.front().first; }
    /// Grows when the objects, their rectangles or their parents change; not when the scene changes elsewhere.
    unsigned shape = 0;
    bool SameShape(const CanvasTree& other) const;
  };
  /// Brings `tree` in line with the scene's tree.
  void Refresh(Canvas& canvas, CanvasTree& tree) const;
  void Rebuild(Canvas& canvas, CanvasTree& tree) const;
  static void AddNodes(SceneObject& object, int parent, CanvasTree& tree);
  /// True when `object` and its active descendants are, from node `next` on, the nodes of `tree`.
  static bool Matches(const SceneObject& object, size_t& next, const CanvasTree& tree);
  static bool SameAncestors(const SceneObject& object, const CanvasTree& tree);
  /// Works out each node's rectangle and clip (into drawn_); a hidden or destroyed node and what is below it are
  /// not drawn.
  void Walk(const CanvasTree& tree) const;
  void Collect(const CanvasTree& tree, Canvas& canvas, std::vector<DrawItem>& out) const;

  /// What a layout reads besides the tree's shape: the same inputs lay everything out where it already is.
  struct LayoutInputs {
    std::optional<Rect> outer;  // the canvas's parent rectangle
    bool screenSpace = false;
    /// A world-space canvas is placed by its Transform alone: these only count on the screen.
    struct Placement {
      Vec2 screen{0.f};
      float bottomInset = 0.f;  // what the banner keeps of the screen
      float scaleFactor = 1.f;
      Vec3 rootPosition{0.f}, rootScale{1.f};
      Quat rootRotation{1.f, 0.f, 0.f, 0.f};
      bool operator==(const Placement&) const = default;
    } placement;
    bool operator==(const LayoutInputs& o) const {
      return screenSpace == o.screenSpace && outer == o.outer && (!screenSpace || placement == o.placement);
    }
  };
  /// What a rectangle gives the layout.
  struct RectInputs {
    Vec2 anchorMin, anchorMax, pivot, sizeDelta;
  };
  struct LayoutState {
    bool laidOut = false;                // the last layout read the inputs below
    unsigned shape = 0;                  // of the tree it laid out
    LayoutInputs inputs;                 // as the last layout read them
    std::vector<RectInputs> rectInputs;  // by entry of the tree's `rects`
  };
  LayoutInputs InputsOf(Canvas& canvas, const CanvasTree& tree) const;
  LayoutInputs::Placement PlacementOf(Canvas& canvas) const;
  static RectInputs InputsOf(const RectTransform& rect);
  /// True when neither the canvas nor any rectangle of the tree changed what it gives the layout since the last.
  bool Unchanged(Canvas& canvas, const CanvasTree& tree, const LayoutState& state) const;
  /// The same for the canvas alone, its rectangles aside.
  bool CanvasUnchanged(Canvas& canvas, const CanvasTree& tree, const LayoutState& state) const;
  static bool SameInputs(const RectInputs& laid, const RectTransform& rect);
  struct CanvasEntry {
    Ref<Canvas> canvas;
    mutable CanvasTree tree;
    LayoutState layout;
    bool watched = false;  // laid out, as a root canvas, by the last pass over them all
    // The canvas's place in the scene's order (sibling indices from the root down), as of `orderVersion`.
    mutable std::vector<int> order;
    mutable const Scene* orderScene = nullptr;
    mutable unsigned long long orderVersion = 0;
  };
  static const std::vector<int>& SceneOrder(const CanvasEntry& entry);
  /// Root canvases by sortingOrder, then scene order; only screen-space ones with `screenOnly`.
  std::vector<const CanvasEntry*> SortedRoots(bool screenOnly) const;
  void Layout(Canvas& canvas, CanvasTree& tree, LayoutState& state);

  Engine& engine_;
  mutable size_t lastScreenDrawCount_ = 0;
  std::vector<CanvasEntry> canvases_;
  std::vector<Rect> laidOut_;  // the rectangles of the tree being laid out, by node
  /// Every rectangle the last pass over all canvases checked, with what it gave the layout, while no layout ran
  /// since: a frame in which nothing of the interface changed is told by one walk down this list.
  struct WatchedRect {
    const RectTransform* rect;
    RectInputs laid;
  };
  std::vector<WatchedRect> watched_;
  std::vector<std::pair<const Scene*, unsigned long long>> watchedScenes_;  // and their trees' versions
  bool watching_ = false;
  /// True when a pass over all canvases would lay out none of them.
  bool Quiet() const;
  void Watch();
  /// What the draw pass keeps of each node of the tree it walks.
  struct NodeDraw {
    bool drawn;
    bool hasRect;
    Rect rect;
    bool clipped;
    Rect clip;
  };
  mutable std::vector<NodeDraw> drawn_;
  mutable CanvasTree spareTree_;  // the last tree replaced, kept for its storage
  std::map<int, PointerState> pointers_;
  unsigned generation_ = 0;
};

}  // namespace platform
