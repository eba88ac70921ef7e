#include "platform/Scene.h"

#include <algorithm>
#include <exception>

#include "platform/Component.h"
#include "platform/Log.h"

namespace platform {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> object) {
  SceneObject& ref = *object;
  object->parent_ = nullptr;
  object->RefreshActiveInHierarchy();
  object->transform_.MarkChanged();
  roots_.push_back(std::move(object));
  ref.SetSceneRecursive(this);
  JoinTree(ref);
  MarkStructureChanged();
  if (live_ && ref.activeSelf()) ref.Activate();
  return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->IsDestroyed() || r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

template <class Lists>
auto* Scene::FindTagList(Lists& lists, std::string_view tag) {
  auto it = std::find_if(lists.begin(), lists.end(), [&](const TagList& list) { return list.tag == tag; });
  return it == lists.end() ? nullptr : &*it;
}

static void CollectTagged(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out) {
  if (!o.activeSelf()) return;
  if (o.CompareTag(tag)) out.push_back(&o);
  for (auto& c : o.children()) CollectTagged(*c, tag, out);
}

std::vector<SceneObject*> Scene::FindWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  if (tag == kUntagged) {
    for (auto& r : roots_) CollectTagged(*r, tag, out);
    return out;
  }
  if (const TagList* list = FindTagList(tagLists_, tag))
    for (SceneObject* o : list->objects)
      if (o->activeInHierarchy()) out.push_back(o);
  return out;
}

static int Depth(const SceneObject& o) {
  int depth = 0;
  for (const SceneObject* p = o.parent(); p; p = p->parent()) ++depth;
  return depth;
}

bool Scene::Precedes(const SceneObject& a, const SceneObject& b) const {
  const SceneObject* x = &a;
  const SceneObject* y = &b;
  int dx = Depth(a), dy = Depth(b);
  for (; dx > dy; --dx) x = x->parent();
  for (; dy > dx; --dy) y = y->parent();
  if (x == y) return &a != &b && y == &a;  // one is an ancestor of the other: the ancestor comes first
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  // Siblings: the later one is found first from the back, where new objects go.
  const auto& siblings = x->parent() ? x->parent()->children() : roots_;
  for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
    if (it->get() == y) return true;
    if (it->get() == x) return false;
  }
  return false;
}

void Scene::JoinTree(SceneObject& subtree) {
  if (subtree.inTree_) return;
  subtree.inTree_ = true;
  if (subtree.tag_ != kUntagged) AddTagged(subtree);
  for (auto& c : subtree.children_) JoinTree(*c);
}

void Scene::LeaveTree(SceneObject& subtree) {
  if (!subtree.inTree_) return;
  subtree.inTree_ = false;
  if (subtree.tag_ != kUntagged) RemoveTagged(subtree);
  for (auto& c : subtree.children_) LeaveTree(*c);
}

void Scene::AddTagged(SceneObject& object) {
  TagList* list = FindTagList(tagLists_, object.tag_);
  if (!list) list = &tagLists_.emplace_back(TagList{object.tag_, {}});
  auto& objects = list->objects;
  if (objects.empty() || Precedes(*objects.back(), object))
    objects.push_back(&object);
  else
    objects.insert(std::upper_bound(objects.begin(), objects.end(), &object,
                                    [this](const SceneObject* a, const SceneObject* b) { return Precedes(*a, *b); }),
                   &object);
}

void Scene::RemoveTagged(SceneObject& object) {
  if (TagList* list = FindTagList(tagLists_, object.tag_)) std::erase(list->objects, &object);
}

void Scene::Activate() {
  if (live_) return;
  live_ = true;
  // Snapshot the roots: creation steps may add objects, which wake themselves as they are added.
  std::vector<SceneObject*> roots;
  for (auto& r : roots_) roots.push_back(r.get());
  waking_ = true;
  for (SceneObject* r : roots)
    if (r->activeSelf()) r->Activate();
  waking_ = false;
}

// One walk fills every list: parents before children for the frame's steps, children before parents for the
// starts.
void Scene::CollectActive(SceneObject& o) {
  if (!o.activeSelf() || o.IsDestroyed()) return;
  for (auto& owned : o.components_) {
    Component* c = owned.get();
    activeComponents_.push_back(c);
    if (c->ownsUpdate_ || !c->started_) updaters_.push_back(c);
    if (c->ownsLateUpdate_) lateUpdaters_.push_back(c);
  }
  for (auto& child : o.children_) CollectActive(*child);
  for (auto& c : o.components_)
    if (!c->started_) startOrder_.push_back(c.get());
}

void Scene::RebuildComponentList() {
  if (builtVersion_ == structureVersion_) return;
  activeComponents_.clear();
  startOrder_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  for (auto& r : roots_) CollectActive(*r);
  builtVersion_ = structureVersion_;
}

template <class F>
static void Guarded(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Line(e.what());
  }
}

void Scene::RunStarts() {
  RebuildComponentList();
  pass_ = startOrder_;  // a Start may activate objects or spawn new ones
  for (Component* c : pass_)
    if (!c->started_ && c->awoken_ && !c->awakeFailed_ && c->isActiveAndEnabled()) Guarded([&] { c->RunStart(); });
}

void Scene::RunUpdates() {
  RebuildComponentList();
  pass_ = updaters_;
  for (Component* c : pass_) {
    if (!c->awoken_ || c->awakeFailed_ || !c->isActiveAndEnabled() || c->owner_->IsDestroyed()) continue;
    if (!c->started_) Guarded([&] { c->RunStart(); });
    if (c->ownsUpdate_) Guarded([&] { c->Update(); });
  }
}

void Scene::RunLateUpdates() {
  RebuildComponentList();
  pass_ = lateUpdaters_;
  for (Component* c : pass_)
    if (c->ownsLateUpdate_ && c->started_ && c->isActiveAndEnabled() && !c->owner_->IsDestroyed())
      Guarded([&] { c->LateUpdate(); });
}

void Scene::FlushDestroyed() {
  while (!pendingDestroy_.empty()) {
    std::vector<SceneObject*> batch;
    batch.swap(pendingDestroy_);
    for (SceneObject* o : batch) {
      std::unique_ptr<SceneObject> owned = o->Detach();
      owned.reset();  // runs disabled and destroyed steps through ~SceneObject
    }
    MarkStructureChanged();
  }
}

void Scene::DestroyAll() {
  while (!roots_.empty()) {
    std::unique_ptr<SceneObject> r = std::move(roots_.back());
    roots_.pop_back();
    LeaveTree(*r);
    r.reset();
  }
  pendingDestroy_.clear();
  activeComponents_.clear();
  MarkStructureChanged();
}

}  // namespace platform
