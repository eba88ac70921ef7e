#pragma once
// Named pools of scene objects for everything transient (products, money piles, coins, customers, cars). Objects
// are never destroyed during play: a returned object is hidden and handed out again before a new one is made.
// It lives as long as the engine.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Ref.h"
#include "platform/SceneObject.h"

class ObjectPool {
 public:
  /// The one pool (created on first use, for the life of the engine).
  static ObjectPool& Instance();

  /// Reuses the last free object of pool `name` or creates one from `templ` at the template's own position, then
  /// puts it under `parent` keeping its world position (nullptr: the scene's roots).
  platform::SceneObject* Spawn(platform::SceneObject* templ, const std::string& name, platform::SceneObject* parent);
  /// As above, but first moves the object to the world position of `pos`.
  platform::SceneObject* Spawn(platform::SceneObject* templ, const std::string& name, platform::SceneObject* parent,
                               platform::SceneObject* pos);
  /// As above, creating new objects from the template of that name in the content library.
  platform::SceneObject* Spawn(const std::string& name, platform::SceneObject* pos, platform::SceneObject* parent);

  /// Hides `go` if it belongs to a pool and is active; anything else is left untouched.
  void Unspawn(platform::SceneObject* go);
  /// Destroys every object of the pool and forgets the pool (its name stays in `names`).
  void ClearPool(const std::string& name);
  /// Clears every pool in the order they were first used, then forgets the names.
  void Clear();

  const std::vector<std::string>& Names() const { return names; }
  /// Number of objects ever created for a pool (0 when there is none).
  size_t PoolSize(const std::string& name) const;
  /// Objects of a pool that are in use now.
  size_t ActiveCount(const std::string& name) const;

 private:
  platform::SceneObject* Take(const std::string& name, const std::function<platform::SceneObject*()>& create);

  std::unordered_map<std::string, std::vector<platform::Ref<platform::SceneObject>>> poolsDict;
  std::vector<std::string> names;
};
