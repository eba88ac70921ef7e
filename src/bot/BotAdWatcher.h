#pragma once
// How the autoplay bot meets a full-screen ad: it lifts its finger off the joystick, closes an interstitial
// through its close button after a moment, and watches a rewarded ad until its reward is earned, then closes it
// the same way. A tap is a pointer down and, a frame later, an up on the close button, as a finger makes it.
#include "platform/Math.h"

namespace platform {
class Engine;
}
class JoystickDriver;

class BotAdWatcher {
 public:
  /// Real seconds the bot looks at an interstitial before it taps its close button.
  static constexpr double InterstitialPatience = 1.5;
  /// The pointer id of the tap (the joystick finger's is lifted first).
  static constexpr int TapId = 8;

  BotAdWatcher(platform::Engine& engine, JoystickDriver& stick) : engine_(engine), stick_(stick) {}

  /// True while a full-screen ad covers the game, and for a moment after it has gone (presses that begin then do
  /// not reach the game): the bot deals with it and does nothing else this frame.
  bool BeforeFrame();
  /// Ads the bot closed through their close button.
  int closed() const { return closed_; }

 private:
  bool WantsToClose() const;
  void Tap(platform::Vec2 at);

  platform::Engine& engine_;
  JoystickDriver& stick_;
  double seenAt_ = -1.0;  // real time the bot first saw the ad on show
  double goneAt_ = -1e9;  // real time the last ad it saw had gone
  bool pressing_ = false;
  int closed_ = 0;
};
