#pragma once
// A scene object: a named node of the scene tree with a transform, a tag, a physics layer, an active flag and
// components. Children are owned; the parent pointer is non-owning. Destruction is deferred to the end of the frame.
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class Component;
class Scene;
class SceneObject;

/// Position, rotation and scale of a scene object relative to its parent, with world-space views.
/// The world pose is cached: a local change marks the object and its descendants stale, and the next world read
/// recomputes it from the parent's cached pose, so a standing hierarchy costs nothing to read.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkChanged();
  }
  void SetLocalRotation(Quat q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    MarkChanged();
  }
  void SetLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkChanged();
  }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }

  /// World-space pose.
  Vec3 position() const { return Vec3(World().matrix[3]); }
  Quat rotation() const { return World().rotation; }
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  Vec3 lossyScale() const { return World().scale; }
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void SetEulerAngles(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  /// Local-to-world matrix.
  const Mat4& localToWorld() const { return World().matrix; }
  /// Local-to-parent matrix: translation · rotation · scale.
  Mat4 localMatrix() const;
  Vec3 TransformPoint(Vec3 local) const { return Vec3(World().matrix * Vec4(local, 1.f)); }
  Vec3 InverseTransformPoint(Vec3 world) const;
  /// Rotation only (no scale).
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
  /// Rotation and scale, no translation.
  Vec3 TransformVector(Vec3 local) const { return glm::mat3(World().matrix) * local; }
  Vec3 InverseTransformVector(Vec3 world) const;

  /// Turns forward toward a world point, keeping `up` as close as possible.
  void LookAt(Vec3 worldPoint, Vec3 up = kUp);

  SceneObject& gameObject() const { return *owner_; }

  /// Grows whenever the world pose may have changed (a local change here or in an ancestor, a new parent):
  /// a reader that remembers it knows when to measure again.
  unsigned long long changeCount() const { return changeCount_; }

 private:
  friend class SceneObject;
  friend class Scene;
  struct WorldPose {
    Mat4 matrix{1.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{1.f};
  };
  const WorldPose& World() const {
    if (stale_) Recompute();
    return world_;
  }
  void Recompute() const;
  /// Marks this pose and every descendant's stale. A stale pose has stale descendants (a pose is only made
  /// fresh after its parent's), so the walk stops at one that already is.
  void MarkChanged();

  SceneObject* owner_;
  Vec3 localPosition_{0.f};
  Quat localRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 localScale_{1.f};
  mutable WorldPose world_;
  mutable bool stale_ = true;
  unsigned long long changeCount_ = 0;
};

/// `c` as a T, or nullptr: dynamic_cast's answer, remembered per dynamic type so that looking a component up by its
/// class costs a table read (C is Component; a template so that Component may be incomplete here).
template <class T, class C>
T* ComponentCast(C* c) {
  if constexpr (std::is_base_of_v<C, T>) {
    static std::vector<signed char> isT;  // by type index: 0 not asked yet, 1 a T, 2 not a T
    const size_t index = size_t(c->typeIndex());
    if (index >= isT.size()) isT.resize(index + 1, 0);
    if (isT[index] == 0) isT[index] = dynamic_cast<T*>(c) ? 1 : 2;
    return isT[index] == 1 ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);  // an interface beside Component
  }
}

/// The tag of an object nobody gave one.
inline constexpr std::string_view kUntagged = "Untagged";

class SceneObject : public Referable {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  int instanceId() const { return instanceId_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Physics layer index (see Physics layer names); 0 is "Default".
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // --- Activity ---------------------------------------------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  /// True when this object and all its ancestors are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object. Becoming active in a live scene runs the creation step of components that never
  /// had it, then their enabled step; becoming inactive runs their disabled step.
  void SetActive(bool active);

  // --- Hierarchy ---------------------------------------------------------------------------------------------
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* GetChild(int index) const;
  int GetSiblingIndex() const;
  /// A direct child by name, or a slash path of names ("Gold/Text"); nullptr when nothing matches.
  SceneObject* Find(std::string_view path) const;
  /// Moves this object under `newParent` (nullptr: to the scene's roots). With `worldPositionStays` the world
  /// pose is kept, otherwise the local pose is.
  void SetParent(SceneObject* newParent, bool worldPositionStays = true);
  /// Adds a new child at the end and returns it (it joins the scene of this object).
  SceneObject& CreateChild(std::string name);
  /// Takes ownership of a parentless object as the last child, keeping its local pose; in a live scene its
  /// active components wake up now.
  SceneObject& AddChild(std::unique_ptr<SceneObject> child);
  /// Path from the root, "/Root/Child/Grandchild".
  std::string Path() const;
  bool IsChildOf(const SceneObject& ancestor) const;

  Scene* scene() const { return scene_; }

  // --- Components ----------------------------------------------------------------------------------------
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth-first over this object and its descendants (inactive ones only with `includeInactive`).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// Adds a component at run time: in a live scene and active, its creation and enabled steps run now.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
  }
  void AttachComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Deep copy of this object, its components and its descendants; references between objects inside the copied
  /// hierarchy are redirected to the copies. The copy has no parent and no scene.
  std::unique_ptr<SceneObject> Clone() const;

  /// Marks for destruction at the end of the frame (outside a scene: immediately).
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

 private:
  friend class Scene;
  void SetSceneRecursive(Scene* scene);
  void Activate();    // creation and enabled steps of components that are now active in hierarchy
  void Wake(std::exception_ptr& failure);
  void Deactivate();  // disabled steps
  std::unique_ptr<SceneObject> Detach();  // removes from parent/scene roots, returns ownership
  /// Brings the cached activeInHierarchy of this object and its descendants in line after a change of the
  /// active flag or the parent.
  void RefreshActiveInHierarchy();
  /// Its components are in its scene's frame lists.
  bool listed() const { return inTree_ && activeInHierarchy_ && scene_; }

  std::string name_;
  std::string tag_{kUntagged};
  int layer_ = 0;
  int instanceId_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool inTree_ = false;  // reachable from its scene's roots (and so in its tag index when tagged)
  Transform transform_;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (auto& c : children_) {
    if (!includeInactive && !c->activeSelf()) continue;
    if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  auto mine = GetComponents<T>();
  out.insert(out.end(), mine.begin(), mine.end());
  for (auto& c : children_) {
    if (!includeInactive && !c->activeSelf()) continue;
    auto sub = c->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

}  // namespace platform
