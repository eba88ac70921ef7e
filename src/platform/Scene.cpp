/*
 * Keeps a tree of objects together with indexes derived from it: objects by tag, and component
 * lists in tree order, three with parents first and one with children first. A change to the tree
 * edits these at the spot it affects, found by comparing tree positions, so the frame passes need
 * no walk of the tree. Each pass copies its list into the shared pass_ before running steps,
 * because a step may change the lists. Destroyed objects wait in a queue until FlushDestroyed
 * detaches and frees them.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <exception>

#include "platform/Component.h"
#include "platform/Log.h"

namespace platform {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

// The teardown has to happen here, while the members still exist: ~SceneObject reaches back into
// the tag lists, pendingDestroy_ and the version count.
Scene::~Scene() { DestroyAll(); }

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> object) {
  SceneObject& ref = *object;
  object->parent_ = nullptr;
  object->RefreshActiveInHierarchy();
  object->transform_.MarkChanged();
  // The object must stand in roots_ before it is indexed or listed, because Precedes orders roots
  // by their place there.
  roots_.push_back(std::move(object));
  ref.SetSceneRecursive(this);
  JoinTree(ref);
  if (ref.activeInHierarchy()) ListSubtree(ref);
  MarkStructureChanged();
  // Waking comes last, so creation steps can already find the object by name and tag. If one
  // throws, the object stays in the scene.
  if (live_ && ref.activeSelf()) ref.Activate();
  return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
  // For "/Shops/Shop1" the first part is "Shops", matched against the roots, and "Shop1" is left
  // for SceneObject::Find.
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->IsDestroyed() || r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    // When the rest of the path is not under this root, the loop goes on to a later root of the
    // same name.
    if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// The constness of the lists passed in carries over to the pointer returned, so look-ups and edits
// share this code. The pointer holds only until tagLists_ grows.
template <class Lists>
auto* Scene::FindTagList(Lists& lists, std::string_view tag) {
  auto it = std::find_if(lists.begin(), lists.end(), [&](const TagList& list) { return list.tag == tag; });
  return it == lists.end() ? nullptr : &*it;
}

static void CollectTagged(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out) {
  // A hidden object hides everything below it, so the whole branch is skipped.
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

// Climbs from the deeper object to equal depth, then from both in step until they share a parent,
// and compares those siblings. For A/B/C and A/D, C climbs to B, and B is compared with D under A.
bool Scene::Precedes(const SceneObject& a, const SceneObject& b) const {
  const SceneObject* x = &a;
  const SceneObject* y = &b;
  int dx = Depth(a), dy = Depth(b);
  for (; dx > dy; --dx) x = x->parent();
  for (; dy > dx; --dy) y = y->parent();
  // An object does not precede itself; the binary searches need that of their ordering.
  if (x == y) return &a != &b && y == &a;  // one is an ancestor of the other: the ancestor comes first
  // Two objects under different roots stop at the roots, whose parents are both null.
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
  // A subtree shares one state throughout, so checking its top is enough to keep objects from
  // being indexed twice.
  if (subtree.inTree_) return;
  subtree.inTree_ = true;
  if (subtree.tag_ != kUntagged) AddTagged(subtree);
  for (auto& c : subtree.children_) JoinTree(*c);
}

// Removal goes by pointer rather than by tree position, so this also works on a subtree already
// cut from roots_, as in DestroyAll.
void Scene::LeaveTree(SceneObject& subtree) {
  if (!subtree.inTree_) return;
  subtree.inTree_ = false;
  if (subtree.tag_ != kUntagged) RemoveTagged(subtree);
  for (auto& c : subtree.children_) LeaveTree(*c);
}

void Scene::AddTagged(SceneObject& object) {
  TagList* list = FindTagList(tagLists_, object.tag_);
  // A list that becomes empty later is kept for the next object with that tag.
  if (!list) list = &tagLists_.emplace_back(TagList{object.tag_, {}});
  auto& objects = list->objects;
  // An object that comes after the last entry is appended; otherwise a binary search finds its
  // place.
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
  // Set before anything wakes, so that AddRoot and AddChild called from a creation step see a live
  // scene and wake what they add.
  live_ = true;
  // Snapshot the roots: creation steps may add objects, which wake themselves as they are added.
  std::vector<SceneObject*> roots;
  for (auto& r : roots_) roots.push_back(r.get());
  waking_ = true;
  for (SceneObject* r : roots)
    if (r->activeSelf()) r->Activate();
  waking_ = false;
}

// Parents before children for the frame's steps, children before parents for the starts.
static void CollectActive(SceneObject& o, std::vector<Component*>& preOrder, std::vector<Component*>& unstarted) {
  if (!o.activeSelf() || o.IsDestroyed()) return;
  // For a parent with component p and a child with component c, neither started, preOrder becomes
  // p, c and unstarted becomes c, p.
  for (auto& c : o.components()) preOrder.push_back(c.get());
  for (auto& child : o.children()) CollectActive(*child, preOrder, unstarted);
  for (auto& c : o.components())
    if (!c->started()) unstarted.push_back(c.get());
}

// Relies on the components of a subtree forming one unbroken run in each list. With child B under
// A, a component of A comes before B's run in parents-first order and after it in children-first
// order.
size_t Scene::BlockStart(const std::vector<Component*>& list, const SceneObject& root, bool postOrder) const {
  // Ancestors come after a subtree in post-order, and nothing inside the subtree is before it in either order.
  auto before = [&](const Component* c) {
    const SceneObject& owner = c->gameObject();
    return Precedes(owner, root) && !(postOrder && root.IsChildOf(owner));
  };
  if (list.empty() || before(list.back())) return list.size();
  return size_t(std::partition_point(list.begin(), list.end(), before) - list.begin());
}

void Scene::ListSubtree(SceneObject& root) {
  std::vector<Component*> preOrder, unstarted;
  CollectActive(root, preOrder, unstarted);
  auto insert = [&](std::vector<Component*>& list, bool postOrder, auto keep) {
    std::vector<Component*> block;
    for (Component* c : postOrder ? unstarted : preOrder)
      if (keep(c)) block.push_back(c);
    if (block.empty()) return;
    list.insert(list.begin() + std::ptrdiff_t(BlockStart(list, root, postOrder)), block.begin(), block.end());
  };
  insert(activeComponents_, false, [](Component*) { return true; });
  // A component that has not started is kept even without an Update of its own, since RunUpdates
  // may have to start it.
  insert(updaters_, false, [](Component* c) { return c->ownsUpdate_ || !c->started_; });
  insert(lateUpdaters_, false, [](Component* c) { return c->ownsLateUpdate_; });
  insert(startOrder_, true, [](Component*) { return true; });
}

// Must run while the subtree still has its old parent and sibling position, as the search reads
// both.
void Scene::UnlistSubtree(SceneObject& root) {
  auto erase = [&](std::vector<Component*>& list, bool postOrder) {
    const auto begin = list.begin() + std::ptrdiff_t(BlockStart(list, root, postOrder));
    // IsChildOf counts the root itself, so its own components belong to the run. If the list holds
    // none of the subtree, the range is empty.
    const auto end = std::find_if(begin, list.end(), [&](const Component* c) { return !c->gameObject().IsChildOf(root); });
    list.erase(begin, end);
  };
  erase(activeComponents_, false);
  erase(updaters_, false);
  erase(lateUpdaters_, false);
  erase(startOrder_, true);
}

// A new component is the last of its object's: after the object's others (and, children first, its children's),
// before its children's (or, children first, its parent's).
void Scene::ListComponent(Component& component) {
  const SceneObject& owner = component.gameObject();
  auto insert = [&](std::vector<Component*>& list, bool postOrder) {
    auto before = [&](const Component* c) {
      const SceneObject& other = c->gameObject();
      // Adding to child C of P when the list is c1, p1 gives c1, new, p1: c1 passes the first
      // test, and p1 fails because P is an ancestor of C.
      if (postOrder) return other.IsChildOf(owner) || (Precedes(other, owner) && !owner.IsChildOf(other));
      return &other == &owner || Precedes(other, owner);
    };
    list.insert(std::partition_point(list.begin(), list.end(), before), &component);
  };
  insert(activeComponents_, false);
  insert(updaters_, false);
  if (component.ownsLateUpdate_) insert(lateUpdaters_, false);
  insert(startOrder_, true);
}

// Logs a step's standard exception so that the pass goes on with the next component.
template <class F>
static void Guarded(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Line(e.what());
  }
}

void Scene::RunStarts() {
  // Components that could not start last time stay in the list and are tried again.
  std::erase_if(startOrder_, [](const Component* c) { return c->started_; });  // few wait to start
  // pass_ is shared by the passes, so one must not run inside another. An object destroyed during
  // a pass is only queued, which keeps its entries readable; FlushDestroyed must therefore run
  // between passes.
  pass_ = startOrder_;  // a Start may activate objects or spawn new ones
  for (Component* c : pass_)
    if (!c->started_ && c->awoken_ && !c->awakeFailed_ && c->isActiveAndEnabled()) Guarded([&] { c->RunStart(); });
}

void Scene::RunUpdates() {
  if (updatersStale_) std::erase_if(updaters_, [](const Component* c) { return c->started_ && !c->ownsUpdate_; });
  updatersStale_ = false;
  // What an Update spawns joins updaters_ but not this copy, so its first Update comes with the
  // next call.
  pass_ = updaters_;
  for (Component* c : pass_) {
    if (!c->awoken_ || c->awakeFailed_ || !c->isActiveAndEnabled() || c->owner_->IsDestroyed()) continue;
    // Catches components that became active after RunStarts, so they start before their first
    // Update.
    if (!c->started_) Guarded([&] { c->RunStart(); });
    if (c->ownsUpdate_) Guarded([&] { c->Update(); });
    // Read again after the call, which may have cleared the flag. The entry leaves updaters_ at
    // the next pass.
    if (!c->ownsUpdate_) updatersStale_ = true;
  }
}

void Scene::RunLateUpdates() {
  if (lateUpdatersStale_) std::erase_if(lateUpdaters_, [](const Component* c) { return !c->ownsLateUpdate_; });
  lateUpdatersStale_ = false;
  pass_ = lateUpdaters_;
  for (Component* c : pass_) {
    // Nothing is started here: a component that has not started waits for a later RunStarts or
    // RunUpdates.
    if (c->ownsLateUpdate_ && c->started_ && c->isActiveAndEnabled() && !c->owner_->IsDestroyed())
      Guarded([&] { c->LateUpdate(); });
    if (!c->ownsLateUpdate_) lateUpdatersStale_ = true;
  }
}

void Scene::FlushDestroyed() {
  if (pendingDestroy_.empty()) return;
  // One at a time from the front: an object freed with an ancestor takes itself off the list as it goes, and what
  // the destroyed steps destroy joins the end.
  while (!pendingDestroy_.empty()) {
    SceneObject* o = pendingDestroy_.front();
    pendingDestroy_.erase(pendingDestroy_.begin());
    // Detach takes the object out of the lists, the tag index and its parent first, so its last
    // steps run when the tree no longer holds it.
    std::unique_ptr<SceneObject> owned = o->Detach();
    owned.reset();  // runs disabled and destroyed steps through ~SceneObject
  }
  MarkStructureChanged();
}

// live_ stays set throughout, because ~SceneObject sends the disabled step only in a live scene.
void Scene::DestroyAll() {
  // Nothing is looked for in the lists once the tree goes: what a teardown step adds is dropped at the end.
  activeComponents_.clear();
  startOrder_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  while (!roots_.empty()) {
    // Each root leaves roots_ before it is freed, so look-ups by a teardown step do not meet it.
    // Looping until empty also takes roots that such a step adds.
    std::unique_ptr<SceneObject> r = std::move(roots_.back());
    roots_.pop_back();
    LeaveTree(*r);
    r.reset();
  }
  pendingDestroy_.clear();
  activeComponents_.clear();
  startOrder_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  MarkStructureChanged();
}

}  // namespace platform
