#pragma once
// The only actor of the loading scene: sets up the publisher's services, fits the loading screen to the device
// and loads the game scene in the background while a bar shows the progress.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneManager.h"
#include "platform/ui/Image.h"

class LoadingManager : public platform::ComponentOf<LoadingManager> {
 public:
  /// The bar: a filled image two levels below the loading canvas.
  platform::Ref<platform::Image> progress;

  void Awake() override;
  void OnEnable() override;

  /// Reference resolution and match from AdaptiveReference and AdaptiveMatch.
  void Adaptive();
  /// Waits 0.5 s, then loads `target` with activation held back; the bar follows the progress and jumps to full
  /// when activation is allowed at 0.9.
  platform::Routine LoadLevel(std::string target);

 private:
  bool started_ = false;
  std::string target;
  std::shared_ptr<platform::AsyncOperation> operation;
};

/// The reference resolution of the game's canvases: 1080 × the screen height on a portrait screen; on a screen
/// wider than it is tall 1920 × 1080, so that, matched by height, the shorter side always measures 1080 canvas
/// units and the interface keeps its size relative to it.
platform::Vec2 AdaptiveReference(int screenWidth, int screenHeight);
/// The match between width and height that the game's canvases use: on a portrait screen 0 up to 1920 pixels
/// high, then (height − 1920) / 1080; on a screen wider than it is tall 1 (match the height), so that a desktop
/// window keeps the interface's size relative to its height instead of growing it with the width.
float AdaptiveMatch(int screenWidth, int screenHeight);
