/*
 * Runs the loading scene up to the switch into the game scene. OnEnable starts the LoadLevel
 * routine and then fits the canvas once; the routine copies the operation's progress to the bar
 * frame by frame until the load is done. The two fitting functions depend on the screen size
 * alone.
 */
#include "core/LoadingManager.h"

#include "platform/Engine.h"
#include "platform/PublisherSdk.h"
#include "platform/ui/CanvasScaler.h"

using platform::CanvasScaler;

platform::Vec2 AdaptiveReference(int screenWidth, int screenHeight) {
  if (screenWidth > screenHeight) return {1920.f, 1080.f};
  return {1080.f, float(screenHeight)};
}

float AdaptiveMatch(int screenWidth, int screenHeight) {
  if (screenWidth > screenHeight) return 1.f;
  // A 1080 × 2400 screen gives 480 / 1080, about 0.44.
  return screenHeight <= 1920 ? 0.f : float(screenHeight - 1920) / 1080.f;
}

void LoadingManager::Awake() { platform::PublisherSdk::Setup(); }

void LoadingManager::OnEnable() {
  // Enabling the object again must not start a second load.
  if (started_) return;
  started_ = true;
  StartRoutine(LoadLevel("Game"));
  Adaptive();
}

void LoadingManager::Adaptive() {
  platform::SceneObject* bar = progress ? &progress->gameObject() : nullptr;
  platform::SceneObject* canvas = bar && bar->parent() ? bar->parent()->parent() : nullptr;
  CanvasScaler* scaler = canvas ? canvas->GetComponent<CanvasScaler>() : nullptr;
  if (!scaler) return;
  const platform::Screen& screen = engine().screen;
  scaler->referenceResolution = AdaptiveReference(screen.width, screen.height);
  scaler->matchWidthOrHeight = AdaptiveMatch(screen.width, screen.height);
}

platform::Routine LoadingManager::LoadLevel(std::string sceneName) {
  co_await platform::WaitForSeconds(0.5);
  target = std::move(sceneName);
  operation = engine().scenes.LoadSceneAsync(target);
  operation->allowSceneActivation = false;
  while (true) {
    if (operation->isDone) co_return;
    if (progress) progress->SetFillAmount(operation->progress);
    if (operation->progress >= 0.9f) {
      // Repeated each frame until isDone, because the line above has just set the bar back to the
      // raw progress.
      if (progress) progress->SetFillAmount(1.f);
      operation->allowSceneActivation = true;
    }
    co_await platform::NextFrame();
  }
}
