#include "platform/ui/UiSystem.h"

#include <algorithm>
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

template <class H>
std::vector<std::pair<Component*, H*>> HandlersOn(const SceneObject& object) {
  std::vector<std::pair<Component*, H*>> out;
  if (object.IsDestroyed()) return out;
  for (const auto& c : object.components())
    if (c->isActiveAndEnabled())
      if (H* h = dynamic_cast<H*>(c.get())) out.emplace_back(c.get(), h);
  return out;
}

/// The first object from `from` up through its ancestors with an active handler of kind H, or nullptr.
template <class H>
SceneObject* FindHandlerObject(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->parent())
    if (!HandlersOn<H>(*o).empty()) return o;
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
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const CanvasEntry& e) { return !e.canvas || e.canvas.get() == &canvas; });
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

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<std::pair<std::pair<int, const std::vector<int>*>, Canvas*>> keyed;
  for (const CanvasEntry& entry : canvases_) {
    Canvas* c = entry.canvas.get();
    if (!c || !c->isActiveAndEnabled() || c->gameObject().IsDestroyed() || !c->isRootCanvas()) continue;
    keyed.push_back({{c->sortingOrder, &SceneOrder(entry)}, c});
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first.first != b.first.first) return a.first.first < b.first.first;
    return *a.first.second < *b.first.second;
  });
  std::vector<Canvas*> out;
  out.reserve(keyed.size());
  for (auto& [key, c] : keyed) out.push_back(c);
  return out;
}

UiSystem::Kind UiSystem::KindOf(Component& component) {
  if (ComponentCast<RectTransform>(&component)) return Kind::Rect;
  if (ComponentCast<RectMask2D>(&component)) return Kind::Mask;
  if (ComponentCast<Graphic>(&component)) return Kind::Graphic;
  return Kind::Other;
}

void UiSystem::Collect(SceneObject& object, Canvas& canvas, const std::optional<Rect>& parentRect,
                       const Mat4& localToWorld, bool clipped, Rect clip, std::vector<DrawItem>& out) const {
  RectTransform* rectTransform = nullptr;
  bool masks = false;
  const size_t firstGraphic = out.size();
  for (const auto& c : object.components()) {
    switch (KindOf(*c)) {
      case Kind::Rect:
        rectTransform = static_cast<RectTransform*>(c.get());
        break;
      case Kind::Mask:
        masks = masks || c->enabled();
        break;
      case Kind::Graphic:
        if (c->enabled()) {
          DrawItem item{static_cast<Graphic*>(c.get()), nullptr, &canvas, Rect{}, localToWorld, false, Rect{}};
          out.push_back(item);
        }
        break;
      case Kind::Other:
        break;
    }
  }
  std::optional<Rect> own;
  if (rectTransform) own = rectTransform->RectWithin(parentRect);
  if (masks && own) {
    const Rect bounds = ScreenBounds(*own, localToWorld);
    clip = clipped ? clip.Intersect(bounds) : bounds;
    clipped = true;
  }
  if (own) {
    for (size_t i = firstGraphic; i < out.size(); ++i) {
      out[i].rectTransform = rectTransform;
      out[i].rect = *own;
      out[i].clipped = clipped;
      out[i].clip = clip;
    }
  } else {
    out.resize(firstGraphic);  // a graphic without a rectangle is not drawn
  }
  for (const auto& child : object.children())
    if (child->activeSelf() && !child->IsDestroyed())
      Collect(*child, canvas, own, localToWorld * child->transform().localMatrix(), clipped, clip, out);
}

std::vector<UiSystem::DrawItem> UiSystem::DrawList(Canvas& canvas) const {
  std::vector<DrawItem> out;
  out.reserve(64);
  const RectTransform* parent = nullptr;
  if (SceneObject* p = canvas.gameObject().parent()) parent = p->GetComponent<RectTransform>();
  Collect(canvas.gameObject(), canvas, parent ? std::optional<Rect>(parent->rect()) : std::nullopt,
          canvas.transform().localToWorld(), false, Rect{}, out);
  return out;
}

std::vector<UiSystem::DrawItem> UiSystem::ScreenDrawList() const {
  std::vector<DrawItem> out;
  out.reserve(lastScreenDrawCount_);
  for (Canvas* c : RootCanvases())
    if (c->isScreenSpace()) {
      const RectTransform* parent = nullptr;
      if (SceneObject* p = c->gameObject().parent()) parent = p->GetComponent<RectTransform>();
      Collect(c->gameObject(), *c, parent ? std::optional<Rect>(parent->rect()) : std::nullopt,
              c->transform().localToWorld(), false, Rect{}, out);
    }
  lastScreenDrawCount_ = out.size();
  return out;
}

// --- Layout -----------------------------------------------------------------------------------------------------

void UiSystem::PlanTree(SceneObject& object, int parent, std::vector<LayoutPlan::Item>& items) {
  int own = LayoutPlan::kNoParentRect;  // the children of an object without a rectangle have no parent rectangle
  if (RectTransform* rect = object.GetComponent<RectTransform>()) {
    own = int(items.size());
    items.push_back({rect, parent});
  }
  for (const auto& child : object.children())
    if (child->activeSelf()) PlanTree(*child, own, items);
}

UiSystem::LayoutInputs UiSystem::InputsOf(Canvas& canvas) {
  LayoutInputs in;
  if (SceneObject* p = canvas.gameObject().parent())
    if (const RectTransform* parent = p->GetComponent<RectTransform>()) in.outer = parent->rect();
  in.screen = {float(canvas.engine().screen.width), float(canvas.engine().screen.height)};
  in.bottomInset = canvas.engine().screen.bottomInset;
  in.screenSpace = canvas.isScreenSpace();
  in.scaleFactor = canvas.scaleFactor();
  const Transform& root = canvas.transform();
  in.rootPosition = root.localPosition();
  in.rootScale = root.localScale();
  in.rootRotation = root.localRotation();
  return in;
}

UiSystem::RectInputs UiSystem::InputsOf(const RectTransform& rect) {
  return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.sizeDelta};
}

bool UiSystem::Unchanged(const LayoutPlan& plan, const LayoutInputs& inputs) {
  if (!plan.laidOut || !(plan.inputs == inputs)) return false;
  for (size_t i = 0; i < plan.items.size(); ++i)
    if (!(plan.rectInputs[i] == InputsOf(*plan.items[i].rect))) return false;
  return true;
}

// A layout moves only what its inputs moved, so a canvas whose tree and inputs are as they were at its last layout
// is skipped: most frames nothing of the interface's rectangles changes.
void UiSystem::Layout(Canvas& canvas, LayoutPlan& plan) {
  const Scene* scene = canvas.gameObject().scene();
  if (!scene || plan.scene != scene || plan.version != scene->structureVersion()) {
    plan.items.clear();
    PlanTree(canvas.gameObject(), LayoutPlan::kOuterRect, plan.items);
    plan.scene = scene;
    plan.version = scene ? scene->structureVersion() : 0;
    plan.laidOut = false;
  }
  const LayoutInputs inputs = InputsOf(canvas);
  if (Unchanged(plan, inputs)) return;
  laidOut_.resize(plan.items.size());
  plan.rectInputs.resize(plan.items.size());
  for (size_t i = 0; i < plan.items.size(); ++i) {
    const LayoutPlan::Item& item = plan.items[i];
    std::optional<Rect> parentRect;
    if (item.parent >= 0)
      parentRect = laidOut_[size_t(item.parent)];
    else if (item.parent == LayoutPlan::kOuterRect)
      parentRect = inputs.outer;
    laidOut_[i] = item.rect->Layout(parentRect);
    plan.rectInputs[i] = InputsOf(*item.rect);
  }
  plan.inputs = InputsOf(canvas);  // placing a screen canvas sets its root's pose
  plan.laidOut = true;
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
  for (CanvasEntry& e : canvases_)
    if (e.canvas.get() == &canvas) return Layout(canvas, e.plan);
  LayoutPlan once;
  Layout(canvas, once);
}

void UiSystem::LayoutAll() {
  // Root canvases lay out apart from one another, so the drawing order (and its sort) has no say here.
  for (size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i].canvas.get();
    if (c && c->isActiveAndEnabled() && !c->gameObject().IsDestroyed() && c->isRootCanvas())
      Layout(*c, canvases_[i].plan);
  }
}

void UiSystem::OnInput() {
  const std::vector<PointerEvent> events = engine_.input.TakePointerEvents();
  if (events.empty()) return;  // the end of the last frame laid everything out
  LayoutAll();
  for (const PointerEvent& e : events) Route(e);
}

void UiSystem::OnEndFrame() { LayoutAll(); }

void UiSystem::OnSceneUnloading(Scene&) {
  pointers_.clear();
  ++generation_;
}

// --- Pointer routing ------------------------------------------------------------------------------------------

Graphic* UiSystem::Raycast(Vec2 screen) const {
  const std::vector<DrawItem> items = ScreenDrawList();
  const Ray ray = PointerRay(screen, nullptr);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->graphic->raycastTarget) continue;
    if (it->clipped && !it->clip.Contains(screen)) continue;
    const std::optional<Vec2> local = RayToLocalPoint(it->localToWorld, ray);
    if (local && it->rect.Contains(*local)) return it->graphic;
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
