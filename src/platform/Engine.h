#pragma once
// The engine: owns time, input, the random generator, routines, content, the scene manager and every engine
// system, and runs the frame in its fixed order:
//   1 input (the gamepad's stick first becomes a joystick drag) → 2 per-frame steps (with pending at-start steps first) → 3 routines and delayed calls → 4 tweens →
//   5 agents and bodies move → 6 trigger events → 7 late steps → 8 deferred destructions.
// One engine exists at a time; `Engine::Get()` reaches it from code that has no component at hand.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/ContentLibrary.h"
#include "platform/EngineSystem.h"
#include "platform/Input.h"
#include "platform/Layers.h"
#include "platform/Random.h"
#include "platform/SaveStore.h"
#include "platform/Scheduler.h"
#include "platform/SceneManager.h"
#include "platform/Systems.h"
#include "platform/Time.h"

namespace platform {

struct EngineOptions {
  std::string contentDir = SHOPKEEPER_CONTENT_DIR;
  unsigned long long seed = 1;
  int screenWidth = 540;
  int screenHeight = 960;
};

struct Screen {
  int width = 540;
  int height = 960;
  /// Pixels along the bottom edge that an overlay of the platform covers (the ad banner); screen-space canvases
  /// lay out in the area above them.
  float bottomInset = 0.f;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The live engine (asserts that one exists).
  static Engine& Get();
  static bool Exists();

  /// Runs one frame of `realDelta` seconds of real time.
  void Frame(float realDelta);

  /// The engine system of type T, created on first use.
  template <class T>
  T& System() {
    if (T* found = FindSystem<T>()) return *found;
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    const size_t slot = SystemSlot<T>();
    if (systemsBySlot_.size() <= slot) systemsBySlot_.resize(slot + 1, nullptr);
    systemsBySlot_[slot] = owned.get();
    systems_.push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    const size_t slot = SystemSlot<T>();
    return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
  }
  const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

  /// A process-wide object of the game (such as the object pool) that lives as long as this engine.
  template <class T>
  T& Service() {
    auto& slot = services_[typeid(T)];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

  /// The active scene, or nullptr.
  Scene* activeScene() const { return scenes.activeScene(); }

  /// The game's save store; an in-memory one is opened on first use when OpenSaveStore was not called.
  SaveStore& saveStore();
  /// Opens the store at `path` (see SaveStore), replacing and closing any store open before.
  void OpenSaveStore(const std::string& path);

  EngineOptions options;
  std::unique_ptr<SaveStore> save;  // declared early so it outlives everything that may save while closing
  Time time;
  Input input;
  Random random;
  Screen screen;
  Layers layers;
  Scheduler scheduler;
  ContentLibrary content;
  SceneManager scenes;

 private:
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  GamepadStick gamepadStick_;  // the stick's drag of the joystick, queued before the input step
  // Systems are asked for every frame by components and agents: a slot number per system type, handed out on first
  // use, makes that an index instead of hashing the type's name.
  static size_t NextSystemSlot();
  template <class T>
  static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }
  std::vector<EngineSystem*> systemsBySlot_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace platform
