#pragma once
// A loaded scene: its root objects and the bookkeeping of the component steps.
#include <memory>
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace platform {

class Component;
class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

  /// Adds a root object (taking ownership). In a live scene its active components wake up now.
  SceneObject& AddRoot(std::unique_ptr<SceneObject> object);
  /// A root by name, or a slash path from a root ("Shops/Shop1"); a leading "/" is allowed.
  SceneObject* Find(std::string_view path) const;
  /// Every object with this tag, active ones only, in scene order.
  std::vector<SceneObject*> FindWithTag(std::string_view tag) const;
  /// Whether `a` comes before `b` in a depth-first walk of this scene's tree (both must be in it).
  bool Precedes(const SceneObject& a, const SceneObject& b) const;

  /// Runs the creation and enabled steps of everything active (once, when the scene becomes live).
  void Activate();
  bool live() const { return live_; }
  /// True while Activate wakes the scene: a component that throws then is logged and the others still wake.
  bool waking() const { return waking_; }

  // Frame steps.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();
  /// Tears the scene down: disabled and destroyed steps of every component.
  void DestroyAll();

  /// Every component of active objects, in scene order (depth first).
  template <class F>
  void ForEachActiveComponent(F&& f);

  void MarkStructureChanged() { ++structureVersion_; }
  /// Grows with every change of the scene's tree: objects added, moved, shown, hidden or destroyed, components
  /// added. Caches of the tree's shape compare it.
  unsigned long long structureVersion() const { return structureVersion_; }
  void QueueDestroy(SceneObject* object) { pendingDestroy_.push_back(object); }

 private:
  friend class SceneObject;
  // The frame's lists follow the tree as it changes rather than being collected again: a subtree that is shown,
  // added or moved in has its components inserted where they stand in scene order, one that is hidden, moved out or
  // destroyed has them taken out. They hold the components of objects in the tree and active in hierarchy.
  void ListSubtree(SceneObject& root);
  void UnlistSubtree(SceneObject& root);
  void ListComponent(Component& component);
  /// Where the components of the subtree `root` start in a list in scene order (`postOrder`: children first).
  size_t BlockStart(const std::vector<Component*>& list, const SceneObject& root, bool postOrder) const;
  // The tag index: objects of the tree by tag, in scene order, shown or hidden, so that a look-up by tag walks its
  // matches only. "Untagged", the tag of most objects, is left out and looked up by walking the tree.
  struct TagList {
    std::string tag;
    std::vector<SceneObject*> objects;
  };
  template <class Lists>
  static auto* FindTagList(Lists& lists, std::string_view tag);
  /// Marks a subtree as reachable from the roots (or no longer) and lists (or unlists) its tagged objects.
  void JoinTree(SceneObject& subtree);
  void LeaveTree(SceneObject& subtree);
  void AddTagged(SceneObject& object);
  void RemoveTagged(SceneObject& object);

  Engine* engine_;
  std::string name_;
  bool live_ = false;
  bool waking_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> activeComponents_;  // snapshot for the frame's steps, parents before children
  std::vector<Component*> startOrder_;        // those not started yet, children before parents
  std::vector<Component*> updaters_;          // those with an Update of their own or not started yet
  std::vector<Component*> lateUpdaters_;      // those with a LateUpdate of their own
  std::vector<Component*> pass_;              // the list the running pass walks: steps may change the scene
  // Components found to keep the empty Update or LateUpdate are dropped before the next pass of that step.
  bool updatersStale_ = false, lateUpdatersStale_ = false;
  unsigned long long structureVersion_ = 1;
  std::vector<SceneObject*> pendingDestroy_;
  std::vector<TagList> tagLists_;
};

template <class F>
void Scene::ForEachActiveComponent(F&& f) {
  for (Component* c : activeComponents_) f(*c);
}

}  // namespace platform
