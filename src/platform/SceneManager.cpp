/*
 * Builds scenes from content files and swaps them in as the active one. Immediate and background
 * loads share BuildScene, which applies the file's layer settings to the engine and fills a scene
 * that is not live yet; Activate then retires the old scene and wakes the new one. A background
 * load spreads this over calls of Step, one stage per call. The old scene stays active until the
 * new one is built, so a load that fails leaves it in place.
 */
#include "platform/SceneManager.h"

#include <nlohmann/json.hpp>

#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/physics/Physics.h"

namespace platform {

// A background load between two calls of Step. Stage 0 reads the file, 1 builds the scene, and 2
// waits for permission to activate. The caller shares op, so the handle outlives this record.
struct SceneManager::Pending {
  std::string name;
  std::shared_ptr<AsyncOperation> op;
  int stage = 0;
  nlohmann::json doc;
  std::unique_ptr<Scene> scene;
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
// Defined here because the header only declares Scene and Pending, and unique_ptr needs the full
// types to delete them.
SceneManager::~SceneManager() = default;

static void DeclareLayers(Engine& engine, const nlohmann::json& doc, const std::string& file) {
  if (!doc.contains("layers")) return;
  const nlohmann::json& layers = doc.at("layers");
  if (!layers.is_array()) throw ContentError(file + ": \"layers\" must list layer names");
  for (const auto& l : layers) {
    if (!l.is_string()) throw ContentError(file + ": \"layers\" must list layer names");
    // The layer number itself is not needed; a negative one is taken to mean that no more layers
    // fit.
    if (engine.layers.NameToLayer(l.get<std::string>()) < 0) throw ContentError(file + ": too many physics layers");
  }
}

// "ignoreLayerTriggers": pairs of declared layers whose colliders make no trigger contacts with each other.
static void IgnoreLayerTriggers(Engine& engine, const nlohmann::json& doc, const std::string& file) {
  if (!doc.contains("ignoreLayerTriggers")) return;
  const nlohmann::json& pairs = doc.at("ignoreLayerTriggers");
  const auto fail = [&] {
    throw ContentError(file + ": \"ignoreLayerTriggers\" must list pairs of declared layer names");
  };
  if (!pairs.is_array()) fail();
  for (const auto& pair : pairs) {
    // The tests run left to right, so the elements are read only once the pair is known to be an
    // array of two.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) fail();
    const int a = engine.layers.Find(pair[0].get<std::string>()), b = engine.layers.Find(pair[1].get<std::string>());
    if (a < 0 || b < 0) fail();
    engine.System<Physics>().IgnoreLayerTriggers(a, b);
  }
}

static std::unique_ptr<Scene> BuildScene(Engine& engine, const std::string& name, const nlohmann::json& doc) {
  const std::string file = "scenes/" + name + ".json";
  if (!doc.is_object() || !doc.contains("objects")) throw ContentError(file + ": a scene needs \"objects\"");
  // Layers come before the trigger pairs, which may name only declared layers.
  DeclareLayers(engine, doc, file);
  IgnoreLayerTriggers(engine, doc, file);
  auto scene = std::make_unique<Scene>(engine, name);
  // The scene is not live, so AddRoot wakes nothing; components wait for Activate.
  for (auto& root : engine.content.BuildObjects(doc.at("objects"), file)) scene->AddRoot(std::move(root));
  return scene;
}

Scene& SceneManager::LoadScene(const std::string& name) {
  std::unique_ptr<Scene> scene;
  try {
    scene = BuildScene(engine_, name, engine_.content.ReadJson("scenes/" + name + ".json"));
  } catch (const std::exception& e) {
    engine_.content.RecordFailure(e.what());
    throw;
  }
  // Outside the try block, so only reading and building are recorded as content failures.
  Activate(std::move(scene));
  return *active_;
}

Scene& SceneManager::CreateScene(const std::string& name) {
  Activate(std::make_unique<Scene>(engine_, name));
  return *active_;
}

// Nothing is read until Step runs. One load can be pending at a time: a new request drops the
// earlier one, whose handle gets no more updates.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  pending_ = std::make_unique<Pending>();
  pending_->name = name;
  pending_->op = std::make_shared<AsyncOperation>();
  return pending_->op;
}

std::string SceneManager::activeSceneName() const { return active_ ? active_->name() : std::string(); }

// Reading, building and activating fall in separate calls, so a load takes at least three, with
// progress going 0.3, 0.9, 1.
void SceneManager::Step() {
  if (!pending_) return;
  Pending& p = *pending_;
  try {
    switch (p.stage) {
      case 0:
        p.doc = engine_.content.ReadJson("scenes/" + p.name + ".json");
        p.op->progress = 0.3f;
        p.stage = 1;
        return;
      case 1:
        p.scene = BuildScene(engine_, p.name, p.doc);
        p.doc = nullptr;
        p.op->progress = 0.9f;
        p.stage = 2;
        return;
      default:
        if (!p.op->allowSceneActivation) return;
        break;
    }
  } catch (const std::exception& e) {
    Log::Line(std::string("CONTENT: ") + e.what());
    engine_.content.RecordFailure(e.what());
    // The handle is filled in before the reset, since p refers to the record that the reset
    // deletes.
    p.op->error = e.what();
    p.op->isDone = true;
    pending_.reset();
    return;
  }
  // Taken out of pending_ before activation, so that a creation step of the new scene can request
  // another load without it being lost.
  std::unique_ptr<Pending> done = std::move(pending_);
  done->op->progress = 1.f;
  done->op->isDone = true;
  Activate(std::move(done->scene));
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  if (active_) {
    for (auto& s : engine_.systems()) s->OnSceneUnloading(*active_);
    // Systems have been told while the old scene was whole. The reset clears active_ before
    // deleting, so teardown steps see no active scene.
    active_.reset();
  }
  active_ = std::move(scene);
  // active_ already points to the new scene, so creation steps find it through activeScene().
  // Systems hear of it once it is awake.
  active_->Activate();
  for (auto& s : engine_.systems()) s->OnSceneActivated(*active_);
}

void SceneManager::UnloadAll() {
  // A load in progress is dropped without its handle being marked done.
  pending_.reset();
  if (active_) {
    for (auto& s : engine_.systems()) s->OnSceneUnloading(*active_);
    active_.reset();
  }
}

}  // namespace platform
