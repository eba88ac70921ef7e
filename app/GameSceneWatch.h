#pragma once
// Whether a run gets from the loading scene to the game scene. A loading scene without an active LoadingManager
// would stay on screen for ever; so would one whose load stalls. Either is broken content, recorded as the run's
// content failure so that both front-ends end the run on it with the message.
#include "platform/Engine.h"

class GameSceneWatch {
 public:
  /// Run time by which the game scene must be active; loading takes well under a second.
  static constexpr double kDeadlineSeconds = 30;

  explicit GameSceneWatch(platform::Engine& engine) : engine_(engine) {}
  /// Checks the loading scene just loaded: something must be there to load the game scene.
  void CheckLoadingScene();
  /// Checks, after a frame, that the game scene is active by the deadline.
  void AfterFrame();

 private:
  platform::Engine& engine_;
  bool reached_ = false;
};
