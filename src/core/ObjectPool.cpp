/*
 * Hands out scene objects by pool name and takes them back by hiding them. The Spawn overloads go
 * through Take, which either wakes a hidden object or calls the creator it was given, and then
 * they place and parent the result. Being inactive is the only mark of a free object, so code that
 * hides a pooled object itself also releases it.
 */
#include "core/ObjectPool.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "platform/Engine.h"
#include "platform/Scene.h"

using platform::Engine;
using platform::Ref;
using platform::SceneObject;

ObjectPool& ObjectPool::Instance() { return Engine::Get().Service<ObjectPool>(); }

static SceneObject* InstantiateIntoScene(const SceneObject& templ) {
  platform::Scene* scene = Engine::Get().activeScene();
  assert(scene && "pooled objects live in the active scene");
  return &scene->AddRoot(templ.Clone());
}

SceneObject* ObjectPool::Take(const std::string& name, const std::function<SceneObject*()>& create) {
  // The name alone selects the pool: while a free object exists the creator is not called, so two
  // templates sharing a name would be handed out for each other.
  auto it = poolsDict.find(name);
  if (it == poolsDict.end()) {
    names.push_back(name);
    it = poolsDict.emplace(name, std::vector<Ref<SceneObject>>{}).first;
  }
  auto& list = it->second;
  SceneObject* found = nullptr;
  for (auto& r : list)
    if (r && !r->activeSelf() && !r->IsDestroyed()) found = r.get();  // the last free one wins
  if (!found) {
    // A new object joins the pool with the active state its creator gave it; only reused ones are
    // switched on here.
    found = create();
    list.emplace_back(found);
  } else {
    found->SetActive(true);
  }
  return found;
}

SceneObject* ObjectPool::Spawn(SceneObject* templ, const std::string& name, SceneObject* parent) {
  SceneObject* go = Take(name, [&] { return InstantiateIntoScene(*templ); });
  go->SetParent(parent, true);
  return go;
}

SceneObject* ObjectPool::Spawn(SceneObject* templ, const std::string& name, SceneObject* parent, SceneObject* pos) {
  SceneObject* go = Take(name, [&] { return InstantiateIntoScene(*templ); });
  // The position is set in world space and SetParent keeps it, so the old parent of a reused
  // object has no influence. `pos` must not be null.
  go->transform().SetPosition(pos->transform().position());
  go->SetParent(parent, true);
  return go;
}

SceneObject* ObjectPool::Spawn(const std::string& name, SceneObject* pos, SceneObject* parent) {
  SceneObject* go = Take(name, [&] { return InstantiateIntoScene(Engine::Get().content.Template(name)); });
  go->transform().SetPosition(pos->transform().position());
  go->SetParent(parent, true);
  return go;
}

void ObjectPool::Unspawn(SceneObject* go) {
  if (!go) return;
  // The caller gives no pool name, so the pools are searched for this very object.
  for (auto& [name, list] : poolsDict)
    for (auto& r : list)
      if (r.get() == go && go->activeSelf()) go->SetActive(false);
}

void ObjectPool::ClearPool(const std::string& name) {
  auto it = poolsDict.find(name);
  if (it == poolsDict.end()) return;
  for (auto& r : it->second)
    if (r) r->Destroy();
  poolsDict.erase(it);
}

void ObjectPool::Clear() {
  // ClearPool leaves `names` alone, which keeps this loop valid; a name whose pool is already gone
  // is skipped there.
  for (const std::string& n : names) ClearPool(n);
  names.clear();
}

size_t ObjectPool::PoolSize(const std::string& name) const {
  auto it = poolsDict.find(name);
  return it == poolsDict.end() ? 0 : it->second.size();
}

size_t ObjectPool::ActiveCount(const std::string& name) const {
  auto it = poolsDict.find(name);
  if (it == poolsDict.end()) return 0;
  return size_t(std::count_if(it->second.begin(), it->second.end(), [](const Ref<SceneObject>& r) {
    // References that no longer hold an object are not counted here, though PoolSize still
    // includes them.
    return r && r->activeSelf();
  }));
}
