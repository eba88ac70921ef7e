#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <typeinfo>
#include <utility>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

// --- Handlers ---------------------------------------------------------------------------------------------------

/// `c` as a handler of kind H, or nullptr: dynamic_cast's answer, remembered per component type with where in it
/// the handler lies. A cast across to an interface is dear, and routing asks it of every component on the way up
/// from the element under the pointer at every event.
template <class H>
H* HandlerOf(Component* c) {
  struct Answer {
    bool known = false;
    bool handles = false;
    std::ptrdiff_t offset = 0;  // from the component to its handler, bytes
  };
  static std::vector<Answer> answers;  // by type index
  const size_t index = size_t(c->typeIndex());
  if (index >= answers.size()) answers.resize(index + 1);
  Answer& a = answers[index];
  if (!a.known) {
    H* h = dynamic_cast<H*>(c);
    a = {true, h != nullptr, h ? reinterpret_cast<char*>(h) - reinterpret_cast<char*>(c) : 0};
  }
  return a.handles ? reinterpret_cast<H*>(reinterpret_cast<char*>(c) + a.offset) : nullptr;
}

template <class H>
std::vector<std::pair<Component*, H*>> HandlersOn(const SceneObject& object) {
  std::vector<std::pair<Component*, H*>> out;
  if (object.IsDestroyed()) return out;
  for (const auto& c : object.components())
    if (c->isActiveAndEnabled())
      if (H* h = HandlerOf<H>(c.get())) out.emplace_back(c.get(), h);
  return out;
}

template <class H>
bool HasHandler(const SceneObject& object) {
  if (object.IsDestroyed()) return false;
  for (const auto& c : object.components())
    if (c->isActiveAndEnabled() && HandlerOf<H>(c.get())) return true;
  return false;
}

/// The first object from `from` up through its ancestors with an active handler of kind H, or nullptr.
template <class H>
SceneObject* FindHandlerObject(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->parent())
    if (HasHandler<H>(*o)) return o;
  return nullptr;
}

/// Sends an event to every active handler of kind H on `object`; false when it has none.
template <class H, class F>
bool Execute(SceneObject* object, F&& send) {
  if (!object) return false;
  const auto handlers = HandlersOn<H>(*object);
  for (auto [component, handler] : handlers) {
    if (!component->isActiveAndEnabled()) continue;  // an earlier handler may have hidden it
    try {
      send(*handler);
    } catch (const std::exception& e) {
      Log::Line(e.what());
    }
  }
  return !handlers.empty();
}

/// Sends to the first object from `from` upwards that handles H; returns that object or nullptr.
template <class H, class F>
SceneObject* ExecuteHierarchy(SceneObject* from, F&& send) {
  SceneObject* target = FindHandlerObject<H>(from);
  Execute<H>(target, send);
  return target;
}

// --- Hierarchy order ------------------------------------------------------------------------------------------

/// Sibling indices from the scene root down: comparing them orders objects as the scene lists them.
std::vector<int> HierarchyKey(const SceneObject& object) {
  std::vector<int> key;
  const SceneObject* o = &object;
  for (; o->parent(); o = o->parent()) key.push_back(o->GetSiblingIndex());
  int rootIndex = 0;
  if (const Scene* scene = o->scene()) {
    const auto& roots = scene->roots();
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i].get() == o) rootIndex = int(i);
  }
  key.push_back(rootIndex);
  std::reverse(key.begin(), key.end());
  return key;
}

Rect ScreenBounds(const Rect& r, const Mat4& localToWorld) {
  Vec2 lo{0.f}, hi{0.f};
  const Vec2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = Vec2(localToWorld * Vec4(corners[i], 0.f, 1.f));
    lo = i == 0 ? p : glm::min(lo, p);
    hi = i == 0 ? p : glm::max(hi, p);
  }
  return Rect::FromCorners(lo, hi);
}

}  // namespace

// --- Canvases ---------------------------------------------------------------------------------------------------

void UiSystem::AddCanvas(Canvas& canvas) {
  for (const CanvasEntry& e : canvases_)
    if (e.canvas.get() == &canvas) return;
  CanvasEntry entry;
  entry.canvas.Reset(&canvas);
  canvases_.push_back(std::move(entry));
  watching_ = false;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const CanvasEntry& e) { return !e.canvas || e.canvas.get() == &canvas; });
  watching_ = false;
}

// Working out where a canvas stands in the scene is the dearest part of ordering them, and pointer routing orders
// them at every event; the place holds until the scene's tree changes.
const std::vector<int>& UiSystem::SceneOrder(const CanvasEntry& entry) {
  const SceneObject& object = entry.canvas->gameObject();
  const Scene* scene = object.scene();
  if (!scene || entry.orderScene != scene || entry.orderVersion != scene->structureVersion()) {
    entry.order = HierarchyKey(object);
    entry.orderScene = scene;
    entry.orderVersion = scene ? scene->structureVersion() : 0;
  }
  return entry.order;
}

std::vector<const UiSystem::CanvasEntry*> UiSystem::SortedRoots(bool screenOnly) const {
  std::vector<std::pair<std::pair<int, const std::vector<int>*>, const CanvasEntry*>> keyed;
  for (const CanvasEntry& entry : canvases_) {
    Canvas* c = entry.canvas.get();
    if (!c || (screenOnly && !c->isScreenSpace())) continue;
    if (!c->isActiveAndEnabled() || c->gameObject().IsDestroyed() || !c->isRootCanvas()) continue;
    keyed.push_back({{c->sortingOrder, &SceneOrder(entry)}, &entry});
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first.first != b.first.first) return a.first.first < b.first.first;
    return *a.first.second < *b.first.second;
  });
  std::vector<const CanvasEntry*> out;
  out.reserve(keyed.size());
  for (auto& [key, entry] : keyed) out.push_back(entry);
  return out;
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> out;
  for (const CanvasEntry* entry : SortedRoots(false)) out.push_back(entry->canvas.get());
  return out;
}

// --- The canvas's tree ------------------------------------------------------------------------------------------

namespace {

/// What a component is to the interface's passes.
enum class Kind { Other, Rect, Mask, Graphic };

Kind KindOf(Component& component) {
  if (ComponentCast<RectTransform>(&component)) return Kind::Rect;
  if (ComponentCast<RectMask2D>(&component)) return Kind::Mask;
  if (ComponentCast<Graphic>(&component)) return Kind::Graphic;
  return Kind::Other;
}

}  // namespace

void UiSystem::AddNodes(SceneObject& object, int parent, CanvasTree& tree) {
  const int index = int(tree.nodes.size());
  CanvasTree::Node node{&object, object.instanceId(), object.components().size(), nullptr, parent, 0,
                        int(tree.parts.size()), 0};
  for (const auto& c : object.components()) {
    switch (KindOf(*c)) {
      case Kind::Rect:
        if (!node.rect) node.rect = static_cast<RectTransform*>(c.get());
        break;
      case Kind::Mask:
        tree.parts.push_back({c.get(), true});
        break;
      case Kind::Graphic:
        tree.parts.push_back({c.get(), false});
        break;
      case Kind::Other:
        break;
    }
  }
  node.endPart = int(tree.parts.size());
  if (node.rect) {
    tree.rects.push_back(index);
    tree.rectsOwn.push_back(node.rect);
  }
  tree.nodes.push_back(node);
  for (const auto& child : object.children())
    if (child->activeSelf()) AddNodes(*child, index, tree);
  tree.nodes[size_t(index)].end = int(tree.nodes.size());
}

// Reads only the live objects: those of a tree that no longer matches may be gone.
bool UiSystem::Matches(const SceneObject& object, size_t& next, const CanvasTree& tree) {
  if (next >= tree.nodes.size()) return false;
  const CanvasTree::Node& node = tree.nodes[next++];
  if (node.id != object.instanceId() || node.components != object.components().size()) return false;
  for (const auto& child : object.children())
    if (child->activeSelf() && !Matches(*child, next, tree)) return false;
  return next == size_t(node.end);
}

bool UiSystem::CanvasTree::SameShape(const CanvasTree& other) const {
  if (nodes.size() != other.nodes.size() || parentId() != other.parentId() || outer != other.outer) return false;
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].id != other.nodes[i].id || nodes[i].rect != other.nodes[i].rect ||
        nodes[i].parent != other.nodes[i].parent)
      return false;
  return true;
}

// Any change anywhere in the scene's tree makes the check again, but most happen elsewhere: only a change of this
// canvas's own part of the tree rebuilds it.
void UiSystem::Refresh(Canvas& canvas, CanvasTree& tree) const {
  const Scene* scene = canvas.gameObject().scene();
  if (!scene || tree.scene != scene || tree.version != scene->structureVersion()) Rebuild(canvas, tree);
}

bool UiSystem::SameAncestors(const SceneObject& object, const CanvasTree& tree) {
  size_t k = 0;
  for (const SceneObject* o = object.parent(); o; o = o->parent(), ++k)
    if (k >= tree.ancestors.size() || tree.ancestors[k] != std::pair(o->instanceId(), o->components().size()))
      return false;
  return k == tree.ancestors.size();
}

void UiSystem::Rebuild(Canvas& canvas, CanvasTree& tree) const {
  SceneObject& root = canvas.gameObject();
  const Scene* scene = root.scene();
  size_t next = 0;
  if (!SameAncestors(root, tree) || !Matches(root, next, tree) || next != tree.nodes.size()) {
    CanvasTree& fresh = spareTree_;
    fresh.nodes.clear();
    fresh.parts.clear();
    fresh.rects.clear();
    fresh.rectsOwn.clear();
    fresh.ancestors.clear();
    for (const SceneObject* o = root.parent(); o; o = o->parent())
      fresh.ancestors.emplace_back(o->instanceId(), o->components().size());
    const SceneObject* parent = root.parent();
    fresh.outer = parent ? parent->GetComponent<RectTransform>() : nullptr;
    AddNodes(root, CanvasTree::kCanvasObject, fresh);
    fresh.shape = fresh.SameShape(tree) ? tree.shape : tree.shape + 1;
    fresh.rootCanvas = canvas.isRootCanvas();
    std::swap(tree, fresh);
  }
  tree.scene = scene;
  tree.version = scene ? scene->structureVersion() : 0;
}

void UiSystem::Walk(const CanvasTree& tree) const {
  const std::optional<Rect> outer = tree.outer ? std::optional<Rect>(tree.outer->rect()) : std::nullopt;
  drawn_.resize(tree.nodes.size());
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    const CanvasTree::Node& node = tree.nodes[i];
    NodeDraw& own = drawn_[i];
    std::optional<Rect> parentRect = outer;
    bool clipped = false;
    Rect clip{};
    if (node.parent != CanvasTree::kCanvasObject) {
      const NodeDraw& parent = drawn_[size_t(node.parent)];
      own.drawn = parent.drawn && node.object->activeSelf() && !node.object->IsDestroyed();
      if (!own.drawn) continue;
      parentRect = parent.hasRect ? std::optional<Rect>(parent.rect) : std::nullopt;
      clipped = parent.clipped;
      clip = parent.clip;
    } else {
      own.drawn = true;
    }
    own.hasRect = node.rect != nullptr;  // a graphic without a rectangle is not drawn
    if (own.hasRect) {
      own.rect = node.rect->RectWithin(parentRect);
      bool masks = false;
      for (int p = node.firstPart; p < node.endPart; ++p)
        masks = masks || (tree.parts[size_t(p)].mask && tree.parts[size_t(p)].component->enabled());
      if (masks) {
        const Rect bounds = ScreenBounds(own.rect, node.object->transform().localToWorld());
        clip = clipped ? clip.Intersect(bounds) : bounds;
        clipped = true;
      }
    }
    own.clipped = clipped;
    own.clip = clip;
  }
}

void UiSystem::Collect(const CanvasTree& tree, Canvas& canvas, std::vector<DrawItem>& out) const {
  Walk(tree);
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    const NodeDraw& own = drawn_[i];
    if (!own.drawn || !own.hasRect) continue;
    const CanvasTree::Node& node = tree.nodes[i];
    for (int p = node.firstPart; p < node.endPart; ++p) {
      const CanvasTree::Part& part = tree.parts[size_t(p)];
      if (!part.mask && part.component->enabled())
        out.push_back({static_cast<Graphic*>(part.component), node.rect, &canvas, own.rect,
                       node.object->transform().localToWorld(), own.clipped, own.clip});
    }
  }
}

std::vector<UiSystem::DrawItem> UiSystem::DrawList(Canvas& canvas) const {
  std::vector<DrawItem> out;
  out.reserve(64);
  for (const CanvasEntry& e : canvases_)
    if (e.canvas.get() == &canvas) {
      Refresh(canvas, e.tree);
      Collect(e.tree, canvas, out);
      return out;
    }
  CanvasTree once;
  Refresh(canvas, once);
  Collect(once, canvas, out);
  return out;
}

std::vector<UiSystem::DrawItem> UiSystem::ScreenDrawList() const {
  std::vector<DrawItem> out;
  out.reserve(lastScreenDrawCount_);
  for (const CanvasEntry* entry : SortedRoots(true)) {
    Canvas& canvas = *entry->canvas;
    Refresh(canvas, entry->tree);
    Collect(entry->tree, canvas, out);
  }
  lastScreenDrawCount_ = out.size();
  return out;
}

// --- Layout -----------------------------------------------------------------------------------------------------

UiSystem::LayoutInputs UiSystem::InputsOf(Canvas& canvas, const CanvasTree& tree) const {
  LayoutInputs in;
  if (tree.outer) in.outer = tree.outer->rect();
  in.screenSpace = canvas.isScreenSpace();
  if (in.screenSpace) in.placement = PlacementOf(canvas);
  return in;
}

UiSystem::LayoutInputs::Placement UiSystem::PlacementOf(Canvas& canvas) const {
  LayoutInputs::Placement p;
  p.screen = {float(engine_.screen.width), float(engine_.screen.height)};
  p.bottomInset = engine_.screen.bottomInset;
  p.scaleFactor = canvas.scaleFactor();
  const Transform& root = canvas.transform();
  p.rootPosition = root.localPosition();
  p.rootScale = root.localScale();
  p.rootRotation = root.localRotation();
  return p;
}

UiSystem::RectInputs UiSystem::InputsOf(const RectTransform& rect) {
  return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.sizeDelta};
}

namespace {

/// Bit for bit: the check runs for every rectangle every frame, and a value written again unchanged has the same
/// bits.
bool SameBits(Vec2 a, Vec2 b) {
  std::uint64_t x, y;
  static_assert(sizeof x == sizeof a);
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

}  // namespace

bool UiSystem::SameInputs(const RectInputs& laid, const RectTransform& rect) {
  return SameBits(laid.anchorMin, rect.anchorMin) & SameBits(laid.anchorMax, rect.anchorMax) &
         SameBits(laid.pivot, rect.pivot) & SameBits(laid.sizeDelta, rect.sizeDelta);
}

// Runs for every canvas twice a frame: reads only what the canvas's kind of layout reads.
bool UiSystem::CanvasUnchanged(Canvas& canvas, const CanvasTree& tree, const LayoutState& state) const {
  const LayoutInputs& last = state.inputs;
  if (!state.laidOut || state.shape != tree.shape || last.screenSpace != canvas.isScreenSpace()) return false;
  if (tree.outer ? !(last.outer == tree.outer->rect()) : last.outer.has_value()) return false;
  return !last.screenSpace || last.placement == PlacementOf(canvas);
}

bool UiSystem::Unchanged(Canvas& canvas, const CanvasTree& tree, const LayoutState& state) const {
  if (!CanvasUnchanged(canvas, tree, state)) return false;
  for (size_t k = 0, n = tree.rectsOwn.size(); k < n; ++k)
    if (!SameInputs(state.rectInputs[k], *tree.rectsOwn[k])) return false;
  return true;
}

// A layout moves only what its inputs moved, so a canvas whose shape and inputs are as they were at its last
// layout is skipped: most frames nothing of the interface's rectangles changes.
void UiSystem::Layout(Canvas& canvas, CanvasTree& tree, LayoutState& state) {
  Refresh(canvas, tree);
  if (Unchanged(canvas, tree, state)) return;
  watching_ = false;  // what the last pass saw is not what this canvas is laid out from now
  const LayoutInputs inputs = InputsOf(canvas, tree);
  laidOut_.resize(tree.nodes.size());
  state.rectInputs.resize(tree.rects.size());
  for (size_t k = 0; k < tree.rects.size(); ++k) {
    const size_t i = size_t(tree.rects[k]);
    const CanvasTree::Node& node = tree.nodes[i];
    std::optional<Rect> parentRect;
    if (node.parent == CanvasTree::kCanvasObject)
      parentRect = inputs.outer;
    else if (tree.nodes[size_t(node.parent)].rect)
      parentRect = laidOut_[size_t(node.parent)];
    laidOut_[i] = node.rect->Layout(parentRect);
    state.rectInputs[k] = InputsOf(*node.rect);
  }
  state.inputs = InputsOf(canvas, tree);  // placing a screen canvas sets its root's pose
  state.shape = tree.shape;
  state.laidOut = true;
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
  for (CanvasEntry& e : canvases_)
    if (e.canvas.get() == &canvas) return Layout(canvas, e.tree, e.layout);
  CanvasTree tree;
  LayoutState once;
  Layout(canvas, tree, once);
}

void UiSystem::LayoutAll() {
  if (Quiet()) return;
  // Root canvases lay out apart from one another, so the drawing order (and its sort) has no say here.
  for (size_t i = 0; i < canvases_.size(); ++i) {
    CanvasEntry& entry = canvases_[i];
    Canvas* c = entry.canvas.get();
    entry.watched = false;
    if (!c || !c->isActiveAndEnabled() || c->gameObject().IsDestroyed()) continue;
    Refresh(*c, entry.tree);
    if (!entry.tree.rootCanvas) continue;
    Layout(*c, entry.tree, entry.layout);
    entry.watched = true;
  }
  Watch();
}

void UiSystem::Watch() {
  watched_.clear();
  watchedScenes_.clear();
  watching_ = true;
  for (const CanvasEntry& entry : canvases_) {
    const Canvas* c = entry.canvas.get();
    const Scene* scene = c ? c->gameObject().scene() : nullptr;
    if (!scene) {
      watching_ = false;
      return;
    }
    if (std::none_of(watchedScenes_.begin(), watchedScenes_.end(), [&](const auto& w) { return w.first == scene; }))
      watchedScenes_.emplace_back(scene, scene->structureVersion());
    if (entry.watched)
      for (size_t k = 0; k < entry.tree.rectsOwn.size(); ++k)
        watched_.push_back({entry.tree.rectsOwn[k], entry.layout.rectInputs[k]});
  }
}

// The checks of every canvas's layout, without their walks: true only when each of them would skip its canvas.
// While the scenes' trees stay as they were, so do the canvases that count, their trees and their root-ness (a
// canvas shown or enabled again announces itself); a canvas destroyed this frame that would be skipped is not
// laid out either way.
bool UiSystem::Quiet() const {
  if (!watching_) return false;
  for (const auto& [scene, version] : watchedScenes_)
    if (scene->structureVersion() != version) return false;
  for (const CanvasEntry& entry : canvases_) {
    if (!entry.watched) continue;
    Canvas* c = entry.canvas.get();
    if (!c || !CanvasUnchanged(*c, entry.tree, entry.layout)) return false;
  }
  for (const WatchedRect& w : watched_)
    if (!SameInputs(w.laid, *w.rect)) return false;
  return true;
}

void UiSystem::OnInput() {
  const std::vector<PointerEvent> events = engine_.input.TakePointerEvents();
  if (events.empty()) return;  // the end of the last frame laid everything out
  LayoutAll();
  for (const PointerEvent& e : events) Route(e);
}

void UiSystem::OnEndFrame() { LayoutAll(); }

void UiSystem::OnSceneUnloading(Scene&) {
  watching_ = false;  // the scene is going
  pointers_.clear();
  ++generation_;
}

// --- Pointer routing ------------------------------------------------------------------------------------------

// The topmost graphic is the last one drawn: canvases from the top, and in each the nodes and their graphics
// from the last.
Graphic* UiSystem::Raycast(Vec2 screen) const {
  const Ray ray = PointerRay(screen, nullptr);
  const std::vector<const CanvasEntry*> canvases = SortedRoots(true);
  for (auto entry = canvases.rbegin(); entry != canvases.rend(); ++entry) {
    CanvasTree& tree = (*entry)->tree;
    Refresh(*(*entry)->canvas, tree);
    Walk(tree);
    for (size_t i = tree.nodes.size(); i-- > 0;) {
      const NodeDraw& own = drawn_[i];
      if (!own.drawn || !own.hasRect || (own.clipped && !own.clip.Contains(screen))) continue;
      const CanvasTree::Node& node = tree.nodes[i];
      for (int p = node.endPart; p-- > node.firstPart;) {
        const CanvasTree::Part& part = tree.parts[size_t(p)];
        if (part.mask || !part.component->enabled()) continue;
        auto* graphic = static_cast<Graphic*>(part.component);
        if (!graphic->raycastTarget) continue;
        const std::optional<Vec2> local = RayToLocalPoint(node.object->transform().localToWorld(), ray);
        if (local && own.rect.Contains(*local)) return graphic;
      }
    }
  }
  return nullptr;
}

SceneObject* UiSystem::HitObject(Vec2 screen) const {
  Graphic* g = Raycast(screen);
  return g ? &g->gameObject() : nullptr;
}

void UiSystem::Route(const PointerEvent& event) {
  switch (event.kind) {
    case PointerEvent::Kind::Down:
      Down(event);
      break;
    case PointerEvent::Kind::Drag:
      Drag(event);
      break;
    case PointerEvent::Kind::Up:
      Up(event.pointerId, event.screen, true);
      break;
  }
}

void UiSystem::Keep(int pointerId, const PointerState& state, unsigned generation) {
  if (generation == generation_) pointers_[pointerId] = state;
}

void UiSystem::Down(const PointerEvent& event) {
  const auto previous = pointers_.find(event.pointerId);
  if (previous != pointers_.end()) Up(event.pointerId, previous->second.lastPosition, false);  // its up was lost
  const unsigned generation = generation_;
  PointerEventData data;
  data.pointerId = event.pointerId;
  data.position = data.pressPosition = event.screen;
  data.hitObject = HitObject(event.screen);
  SceneObject* pressed =
      ExecuteHierarchy<IPointerDownHandler>(data.hitObject, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  if (!pressed) pressed = FindHandlerObject<IPointerClickHandler>(data.hitObject);
  PointerState state;
  state.pressed.Reset(pressed);
  state.dragTarget.Reset(FindHandlerObject<IDragHandler>(data.hitObject));
  state.pressPosition = state.lastPosition = event.screen;
  state.eligibleForClick = true;
  Keep(event.pointerId, state, generation);
}

void UiSystem::Drag(const PointerEvent& event) {
  const auto found = pointers_.find(event.pointerId);
  if (found == pointers_.end()) return;
  PointerState state = found->second;
  const Vec2 delta = event.screen - state.lastPosition;
  if (delta == Vec2(0.f)) return;
  state.lastPosition = event.screen;
  const unsigned generation = generation_;
  PointerEventData data;
  data.pointerId = event.pointerId;
  data.position = event.screen;
  data.delta = delta;
  data.pressPosition = state.pressPosition;
  data.hitObject = HitObject(event.screen);
  data.pressed = state.pressed.get();
  data.dragging = state.dragging;
  SceneObject* target = state.dragTarget.get();
  if (target && !state.dragging && glm::distance(event.screen, state.pressPosition) >= dragThreshold) {
    Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnBeginDrag(data); });
    state.dragging = data.dragging = true;
  }
  if (target && state.dragging) {
    if (state.pressed.get() != target) {
      Execute<IPointerUpHandler>(state.pressed.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      state.pressed.Reset();
      state.eligibleForClick = false;
      data.pressed = nullptr;
    }
    Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
  }
  Keep(event.pointerId, state, generation);
}

void UiSystem::CancelPointers() {
  std::vector<std::pair<int, Vec2>> down;
  for (const auto& [id, state] : pointers_) down.emplace_back(id, state.lastPosition);
  for (const auto& [id, position] : down) Up(id, position, false);
}

void UiSystem::Up(int pointerId, Vec2 position, bool mayClick) {
  const auto found = pointers_.find(pointerId);
  if (found == pointers_.end()) return;
  const PointerState state = found->second;
  pointers_.erase(found);
  PointerEventData data;
  data.pointerId = pointerId;
  data.position = position;
  data.delta = position - state.lastPosition;
  data.pressPosition = state.pressPosition;
  data.hitObject = HitObject(position);
  data.pressed = state.pressed.get();
  data.dragging = state.dragging;
  SceneObject* pressed = state.pressed.get();
  Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (mayClick && pressed && state.eligibleForClick &&
      FindHandlerObject<IPointerClickHandler>(data.hitObject) == pressed)
    Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  if (state.dragging)
    Execute<IDragHandler>(state.dragTarget.get(), [&](IDragHandler& h) { h.OnEndDrag(data); });
}

}  // namespace platform
