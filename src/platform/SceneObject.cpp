/*
 * Implements the object tree: cached world poses, parent and child links, waking and destroying
 * components, and copying. Objects own their children and components and point back to their
 * parent and scene. A world pose is marked stale down the tree on a change and computed again from
 * the parent's. Every operation that moves or hides a subtree follows one order: remember the old
 * state, update links and flags, bring the scene's lists in line, and run component steps last,
 * when the tree is consistent.
 */
#include "platform/SceneObject.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <exception>
#include <unordered_map>

#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace platform {

// --- Transform -------------------------------------------------------------------------------------------------

Mat4 Transform::localMatrix() const {
  // Equals translation times rotation times scale, so scale applies first. With position (1,0,0),
  // no rotation and scale 2, the point (1,0,0) maps to (3,0,0).
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  Mat4 local(1.f);
  local[0] = Vec4(r[0] * localScale_.x, 0.f);
  local[1] = Vec4(r[1] * localScale_.y, 0.f);
  local[2] = Vec4(r[2] * localScale_.z, 0.f);
  local[3] = Vec4(localPosition_, 1.f);
  return local;
}

void Transform::Recompute() const {
  const Mat4 local = localMatrix();
  if (const SceneObject* p = owner_->parent()) {
    const WorldPose& parent = p->transform().World();
    world_.matrix = parent.matrix * local;
    world_.rotation = parent.rotation * localRotation_;
    // Scale is a plain product per axis. Under a rotated parent with uneven scale the matrix also
    // holds a skew, which this value leaves out.
    world_.scale = parent.scale * localScale_;
  } else {
    world_.matrix = local;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  stale_ = false;
}

void Transform::MarkChanged() {
  ++changeCount_;
  // Computing a child's pose brings its parent's up to date first, so below a stale object
  // everything is stale already and the walk can stop. The count above still rises, so repeated
  // changes show even if nobody read the pose between them.
  if (stale_) return;
  stale_ = true;
  for (const auto& child : owner_->children()) child->transform().MarkChanged();
}

// Converts the point into the parent's space. With a parent at (10,0,0), unrotated and scaled by
// 2, world (14,0,0) becomes local (2,0,0).
void Transform::SetPosition(Vec3 world) {
  if (SceneObject* p = owner_->parent())
    SetLocalPosition(p->transform().InverseTransformPoint(world));
  else
    SetLocalPosition(world);
}

// Removes the parent's world rotation from the left, as Recompute multiplies it on that side.
// Normalizing keeps rounding errors out of the stored quaternion.
void Transform::SetRotation(Quat world) {
  if (SceneObject* p = owner_->parent())
    SetLocalRotation(glm::normalize(glm::inverse(p->transform().rotation()) * world));
  else
    SetLocalRotation(world);
}

// An axis with zero scale gives 0 instead of infinity or NaN: (6,4,1) divided by (2,0,1) is
// (3,0,1).
static Vec3 SafeDivide(Vec3 v, Vec3 s) {
  return {s.x != 0.f ? v.x / s.x : 0.f, s.y != 0.f ? v.y / s.y : 0.f, s.z != 0.f ? v.z / s.z : 0.f};
}

// Undoes the transforms from the root down to this object, at each level taking off position, then
// rotation, then scale, the reverse of localMatrix. Without a matrix inverse it also copes with
// zero scale.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 inParent = world;
  if (SceneObject* parent = owner_->parent()) inParent = parent->transform().InverseTransformPoint(world);
  return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

// Same as for a point but without the positions, as a vector has no place. Scale is still divided
// out, so its length can change.
Vec3 Transform::InverseTransformVector(Vec3 world) const {
  Vec3 inParent = world;
  if (SceneObject* parent = owner_->parent()) inParent = parent->transform().InverseTransformVector(world);
  return SafeDivide(glm::inverse(localRotation_) * inParent, localScale_);
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
  const Vec3 dir = worldPoint - position();
  // The limit is on the squared length, so a point closer than about 0.000001 gives no usable
  // direction and the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, up));
}

// --- SceneObject -----------------------------------------------------------------------------------------------

static int NextInstanceId() {
  // Counts up from 1 and does not hand out a freed object's number again. Being atomic, it gives
  // different numbers to objects made on different threads.
  static std::atomic<int> next{1};
  return next++;
}

SceneObject::SceneObject(std::string name) : name_(std::move(name)), instanceId_(NextInstanceId()), transform_(*this) {}

SceneObject::~SceneObject() {
  Expire();
  // Leaves the tag index before any step below runs, so those steps cannot find this object by
  // tag.
  if (inTree_ && scene_) scene_->LeaveTree(*this);
  // Taken now, before steps of the children or components can change the active state.
  const bool wasLive = scene_ && scene_->live() && activeInHierarchy();
  // Children first, as their parent is still whole while they go.
  while (!children_.empty()) {
    // The child leaves children_ before it is freed, so a step walking the list does not meet it.
    // Looping until empty also takes children added meanwhile.
    std::unique_ptr<SceneObject> c = std::move(children_.back());
    children_.pop_back();
    c.reset();
  }
  for (auto& c : components_) {
    // The last steps mirror the first ones: disable only what was enabled, and call OnDestroy only
    // on what was awoken.
    if (wasLive && c->enableSent_) c->RunDisable();
    c->Expire();
    if (c->awoken_) c->OnDestroy();
  }
  if (scene_) {
    // An object freed along with its ancestor may still be queued; FlushDestroyed would otherwise
    // follow a dangling pointer.
    std::erase(scene_->pendingDestroy_, this);
    scene_->MarkStructureChanged();
  }
}

// Needs parent_ to be set already. If the result is unchanged the walk stops, because descendants
// depend on this object only through that value.
void SceneObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (auto& child : children_) child->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  // Read before the flag changes; comparing it with the state afterwards tells whether the scene's
  // lists gain or lose this subtree.
  const bool wasListed = listed();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  if (wasListed && !listed()) scene_->UnlistSubtree(*this);
  if (!wasListed && listed()) scene_->ListSubtree(*this);
  if (scene_) scene_->MarkStructureChanged();
  // Under a hidden parent the new flag is only remembered. No step runs, as nothing below becomes
  // visible or hidden.
  if (!scene_ || !scene_->live() || !parentActive) return;
  if (active)
    Activate();
  else
    Deactivate();
}

// A component that fails to wake stops neither its siblings nor the children: the first failure is thrown once the
// whole hierarchy is awake, so that whoever activated it (a spawn) ends too.
void SceneObject::Activate() {
  std::exception_ptr failure;
  Wake(failure);
  if (failure) std::rethrow_exception(failure);
}

// Components first (Awake, OnEnable), then children, as the engine wakes a hierarchy top-down.
void SceneObject::Wake(std::exception_ptr& failure) {
  // Goes by index because an Awake may add components, which can move the vector's storage; those
  // added are visited too.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // Asked again before each component, as the previous one may have hidden or destroyed the
    // object. Returning here leaves out the children as well.
    if (!activeSelf_ || destroyed_) return;
    try {
      c->RunAwakeAndEnable();
    } catch (const std::exception& e) {
      // No frame loop is around the scene's first wake-up to catch a content error.
      if (scene_ && scene_->waking())
        Log::Line(e.what());
      else if (!failure)
        failure = std::current_exception();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    SceneObject* child = children_[i].get();
    if (child->activeSelf_) child->Wake(failure);
  }
}

// Children with their own flag off are skipped, since they were not active before either.
void SceneObject::Deactivate() {
  for (auto& c : components_) c->RunDisable();
  for (auto& child : children_)
    if (child->activeSelf_) child->Deactivate();
}

void SceneObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  const bool listed = inTree_ && scene_;
  // RemoveTagged finds its list through tag_, so it must run before the tag changes, and AddTagged
  // after.
  if (listed && tag_ != kUntagged) scene_->RemoveTagged(*this);
  tag_ = std::move(tag);
  if (listed && tag_ != kUntagged) scene_->AddTagged(*this);
}

SceneObject* SceneObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[size_t(index)].get();
}

int SceneObject::GetSiblingIndex() const {
  // A root reports 0 whatever its place among the scene's roots.
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return int(i);
  return 0;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  // An empty path gives the object itself, which also makes a trailing slash harmless: "Shop1/"
  // finds Shop1. Only the first child that matches each part is followed, without going back to
  // try another of the same name.
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& c : current->children_)
      if (c->name_ == part && !c->destroyed_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

// Hands ownership to the caller, or returns null when neither a parent nor the scene's roots hold
// the object. scene_ is kept, so SetParent and the destructor can still reach the scene.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  std::unique_ptr<SceneObject> owned;
  auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == this) {
        owned = std::move(*it);
        list.erase(it);
        return;
      }
  };
  // Must come before the links are cut, because the position in the lists is worked out from them.
  if (listed()) scene_->UnlistSubtree(*this);
  if (scene_) scene_->LeaveTree(*this);
  if (parent_)
    take(parent_->children_);
  else if (scene_)
    take(scene_->roots_);
  parent_ = nullptr;
  // Without a parent, only the object's own flag decides whether it is active.
  RefreshActiveInHierarchy();
  transform_.MarkChanged();
  if (scene_) scene_->MarkStructureChanged();
  return owned;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Moving an object under itself or a descendant would close a loop, and every walk up the
  // parents would then run forever.
  assert(!newParent || !newParent->IsChildOf(*this));
  // The world pose and active state are saved first, as Detach changes both.
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();
  const bool wasActive = activeInHierarchy();
  Scene* oldScene = scene_;
  std::unique_ptr<SceneObject> owned = Detach();
  if (!owned) return;  // an unowned object cannot be moved
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(owned));
    // Done before joining, so that the subtree enters the index of its new scene.
    if (newParent->scene_ != scene_) SetSceneRecursive(newParent->scene_);
  } else if (oldScene) {
    oldScene->roots_.push_back(std::move(owned));
  }
  if (scene_ && (!parent_ || parent_->inTree_)) scene_->JoinTree(*this);
  // Detach worked out the active state without a parent. It is renewed here before listing, which
  // collects active objects only.
  RefreshActiveInHierarchy();
  if (listed()) scene_->ListSubtree(*this);
  transform_.MarkChanged();
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    // A world scale of 6 under a parent scale of 2 gives a local scale of 3. An axis where the
    // parent scale is 0 gets 0.
    const Vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec3(1.f);
    transform_.SetLocalScale(SafeDivide(worldScale, parentScale));
  }
  if (scene_) scene_->MarkStructureChanged();
  const bool nowActive = activeInHierarchy();
  // Compares the states before and after the whole move, so going from one visible parent to
  // another sends no disable or enable steps.
  if (scene_ && scene_->live() && wasActive != nowActive) {
    if (nowActive)
      Activate();
    else
      Deactivate();
  }
}

SceneObject& SceneObject::CreateChild(std::string name) {
  return AddChild(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  assert(child && !child->parent_);
  SceneObject& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  ref.RefreshActiveInHierarchy();
  ref.transform_.MarkChanged();
  ref.SetSceneRecursive(scene_);
  if (scene_) {
    // The child already stands in children_, which the ordering of the tag index reads. Under a
    // parent outside the tree it stays unindexed until that parent joins.
    if (inTree_) scene_->JoinTree(ref);
    if (ref.listed()) scene_->ListSubtree(ref);
    scene_->MarkStructureChanged();
    if (scene_->live() && ref.activeInHierarchy()) ref.Activate();
  }
  return ref;
}

// Builds a path such as "/Shops/Shop1", the form Scene::Find accepts.
std::string SceneObject::Path() const {
  std::string path;
  for (const SceneObject* o = this; o; o = o->parent_) path = "/" + o->name_ + path;
  return path;
}

// An object counts as its own child. UnlistSubtree and the check in SetParent rely on this.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  // Owner, list entry and version are settled before the component wakes, so its Awake can already
  // use the object and the scene.
  if (listed()) scene_->ListComponent(*c);
  if (scene_) {
    scene_->MarkStructureChanged();
    if (scene_->live() && activeInHierarchy()) c->RunAwakeAndEnable();
  }
}

// In a scene the object is only marked and queued, so a component can destroy its own object in
// the middle of a step. The flag keeps it from being queued twice.
void SceneObject::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (scene_) {
    scene_->QueueDestroy(this);
    return;
  }
  // If a parent held the object, it is freed when owned goes out of scope, so nothing may touch
  // this object after that.
  std::unique_ptr<SceneObject> owned = Detach();
  // An object without a scene and without a parent is owned by whoever holds its unique_ptr.
}

// --- Cloning ---------------------------------------------------------------------------------------------------

namespace {
// Leads from each original to its copy; filled while the tree is copied and read when references
// are redirected.
struct CloneMaps {
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;
};

// Copies have no scene, so setting flags and attaching components or children wakes nothing. That
// happens once the finished copy is added to a live scene.
std::unique_ptr<SceneObject> CloneTree(const SceneObject& src, CloneMaps& maps) {
  auto copy = std::make_unique<SceneObject>(src.name());
  copy->SetTag(src.tag());
  copy->SetLayer(src.layer());
  copy->SetActive(src.activeSelf());
  copy->transform().SetLocalPosition(src.transform().localPosition());
  copy->transform().SetLocalRotation(src.transform().localRotation());
  copy->transform().SetLocalScale(src.transform().localScale());
  maps.objects[&src] = copy.get();
  for (auto& c : src.components()) {
    std::unique_ptr<Component> cc = c->Clone();
    // Noted before the move below gives the component away.
    maps.components[c.get()] = cc.get();
    copy->AttachComponent(std::move(cc));
  }
  for (auto& child : src.children()) {
    copy->AddChild(CloneTree(*child, maps));
  }
  return copy;
}
}  // namespace


// Works in two steps, because a component may refer to an object that is copied later than itself.
// References inside the subtree go to the copies; those to outside objects, and null, stay as they
// are.
std::unique_ptr<SceneObject> SceneObject::Clone() const {
  CloneMaps maps;
  std::unique_ptr<SceneObject> copy = CloneTree(*this, maps);
  ReferenceRemap remap;
  remap.object = [&](SceneObject* o) -> SceneObject* {
    auto it = maps.objects.find(o);
    return it == maps.objects.end() ? o : it->second;
  };
  remap.component = [&](Component* c) -> Component* {
    auto it = maps.components.find(c);
    return it == maps.components.end() ? c : it->second;
  };
  // Runs over the copies only, so the originals keep their references.
  for (auto& [src, dst] : maps.components) ComponentRegistry::Global().RemapReferences(*dst, remap);
  return copy;
}

}  // namespace platform
