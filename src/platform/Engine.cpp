/*
 * Builds the engine, tears it down and runs its frame. The constructor publishes the single
 * instance through gCurrent before it creates the systems. Frame advances time and pending scene
 * work first, then alternates between systems and the active scene, so the order of its calls is
 * the order game code sees.
 */
#include "platform/Engine.h"

#include <atomic>
#include <cassert>

#include "platform/PlatformTypes.h"
#include "platform/Scene.h"

namespace platform {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineOptions opts)
    : options(std::move(opts)), random(options.seed), content(*this, options.contentDir), scenes(*this) {
  assert(!gCurrent && "only one engine at a time");
  gCurrent = this;
  screen.width = options.screenWidth;
  screen.height = options.screenHeight;
  RegisterPlatformTypes();
  CreateEngineSystems(*this);
}

Engine::~Engine() {
  // Scenes go first, while the services, content and systems that their objects may use still
  // exist.
  scenes.UnloadAll();
  services_.clear();
  content.Clear();
  systems_.clear();
  systemsBySlot_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::Get() {
  assert(gCurrent && "no engine");
  return *gCurrent;
}

bool Engine::Exists() { return gCurrent != nullptr; }

size_t Engine::NextSystemSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

SaveStore& Engine::saveStore() {
  if (!save) save = std::make_unique<SaveStore>();
  return *save;
}

void Engine::OpenSaveStore(const std::string& path) {
  save.reset();  // the old connection closes before the new one opens, in case both name the same file
  save = std::make_unique<SaveStore>(path);
}

void Engine::Frame(float realDelta) {
  time.Advance(realDelta);
  scenes.Step();
  gamepadStick_.Step(input, {float(screen.width), float(screen.height)});
  for (auto& s : systems_) s->OnInput();
  Scene* scene = scenes.activeScene();
  if (scene) {
    scene->RunStarts();
    scene->RunUpdates();
  }
  scheduler.Step(time);
  for (auto& s : systems_) s->OnTweens();
  for (auto& s : systems_) s->OnMove();
  for (auto& s : systems_) s->OnTriggers();
  // Asked for again, because the steps since the first query may have changed the active scene.
  if ((scene = scenes.activeScene())) {
    scene->RunLateUpdates();
    scene->FlushDestroyed();
  }
  for (auto& s : systems_) s->OnEndFrame();
  input.EndFrame();
}

}  // namespace platform
