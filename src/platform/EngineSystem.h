#pragma once
// A service of the engine that takes part in the frame (UI routing, tweens, navigation, physics, audio).
// Within each step the engine calls the systems in the order they were created (CreateEngineSystems fixes it).
namespace platform {

class Engine;
class Scene;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Step 1: input of this frame (pointer routing).
  virtual void OnInput() {}
  /// Step 4: tweens advance.
  virtual void OnTweens() {}
  /// Step 5: agents and bodies move.
  virtual void OnMove() {}
  /// Step 6: trigger events.
  virtual void OnTriggers() {}
  /// After the frame's late steps and destructions.
  virtual void OnEndFrame() {}
  /// A scene became live (after every creation step) / is about to be torn down.
  virtual void OnSceneActivated(Scene&) {}
  virtual void OnSceneUnloading(Scene&) {}
};

}  // namespace platform
