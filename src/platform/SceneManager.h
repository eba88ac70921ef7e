#pragma once
// Loads scenes by name from content/scenes, one active scene at a time. An asynchronous load reads and builds the
// new scene over the next frames; its progress stops at 0.9 until activation is allowed, then the new scene
// replaces the active one at the start of a frame. A scene file holds its "objects", and may declare physics
// "layers" and "ignoreLayerTriggers" (pairs of layer names whose colliders make no trigger contacts, see Physics.h).
#include <memory>
#include <string>

namespace platform {

class Engine;
class Scene;

/// Handle of an asynchronous scene load.
struct AsyncOperation {
  float progress = 0.f;  ///< 0..1; holds at 0.9 while activation is not allowed
  bool isDone = false;
  bool allowSceneActivation = true;
  std::string error;  ///< set when the scene could not be loaded (the load then ends, done)
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  /// Loads and activates a scene now, replacing the active one. Throws ContentError on broken content. A scene
  /// that fails to load, now or in the background, is recorded as the run's ContentLibrary::failure().
  Scene& LoadScene(const std::string& name);
  /// Makes a new empty scene the active one (for scenes built in code, such as test fixtures).
  Scene& CreateScene(const std::string& name);
  /// Begins loading a scene in the background.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  Scene* activeScene() const { return active_.get(); }
  /// Name of the active scene, or "" when none.
  std::string activeSceneName() const;

  /// Advances a pending load (called by the engine at the start of each frame).
  void Step();
  void UnloadAll();

 private:
  void Activate(std::unique_ptr<Scene> scene);
  struct Pending;
  Engine& engine_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Pending> pending_;
};

}  // namespace platform
