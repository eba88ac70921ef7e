/*
 * Turns a run stuck on its loading screen into a content failure: one check of the freshly loaded
 * scene, then one after each frame until the game scene has been seen.
 */
#include "GameSceneWatch.h"

#include "core/LoadingManager.h"
#include "platform/Scene.h"

namespace {
constexpr const char* kLoadingFile = "scenes/Loading.json";
constexpr const char* kGameScene = "Game";
}  // namespace

void GameSceneWatch::CheckLoadingScene() {
  bool loader = false;
  if (platform::Scene* scene = engine_.scenes.activeScene())
    scene->ForEachActiveComponent([&](platform::Component& c) {
      // A disabled LoadingManager does not count.
      loader = loader || (dynamic_cast<LoadingManager*>(&c) && c.enabled());
    });
  if (!loader)
    engine_.content.RecordFailure(std::string(kLoadingFile) +
                                  ": no active LoadingManager, so the game scene would never load");
}

void GameSceneWatch::AfterFrame() {
  // Once reached, the game scene is not checked again, so later scene changes cannot trip the
  // deadline.
  if (reached_) return;
  reached_ = engine_.scenes.activeSceneName() == kGameScene;
  if (!reached_ && engine_.time.unscaledTime > kDeadlineSeconds)
    engine_.content.RecordFailure(std::string(kLoadingFile) + ": the game scene was not loaded within " +
                                  std::to_string(int(kDeadlineSeconds)) + " s");
}
