#pragma once
// The autoplay bot's hand on the dialogs: now and then it opens the settings or the daily-task dialog from the
// heads-up display, looks at it for a moment (in the settings it flips the vibration and guide switches off and on again) and
// closes it with its close button; and it closes any dialog that
// has stood open for a while without anyone acting on it (one that opened as the shop keeper walked onto the
// service desk, say), since nothing moves under an open dialog. Every tap is a finger's (TapButton).
//
// Behaviours of their own for a dialog (hiring, claiming) act before the stray timer runs out and keep it open
// meanwhile by acting on it.
#include <vector>

#include "platform/Ref.h"

namespace platform {
class Button;
class Engine;
class SceneObject;
}  // namespace platform

class BotDialogs {
 public:
  /// Game seconds between two visits to a heads-up dialog; the first comes this long after the start.
  static constexpr double VisitEverySeconds = 75.0;
  /// Game seconds the bot looks at a dialog it opened before closing it.
  static constexpr double LookSeconds = 1.0;
  /// Game seconds a dialog the bot did not open may stand open before the bot closes it.
  static constexpr double StraySeconds = 6.0;

  explicit BotDialogs(platform::Engine& engine) : engine_(engine) {}

  /// One frame of dialog handling; true while a dialog is open or being opened, when the shop keeper should not
  /// be steered (the dialog's backdrop covers the joystick).
  bool BeforeFrame();

  int visits() const { return visits_; }
  int straysClosed() const { return straysClosed_; }

 private:
  /// The root objects of the interface's dialogs, in scene order (those the interface manager found).
  std::vector<platform::SceneObject*> Dialogs() const;
  platform::Button* Find(const char* path) const;
  bool StartVisit();
  /// The next button to tap inside the visited dialog, when its time has come; nullptr otherwise.
  platform::Button* DueTap() const;
  void Visit();
  bool CloseStrays();
  double Now() const;

  platform::Engine& engine_;
  double nextVisit_ = VisitEverySeconds;
  int visits_ = 0;
  int straysClosed_ = 0;
  // The visit under way: which, the dialog the bot opened, when, and how many of its taps are done.
  int visit_ = 0;
  platform::Ref<platform::SceneObject> visiting_;
  double visitSince_ = 0.0;
  size_t tapsDone_ = 0;
  bool closing_ = false;
  // When each dialog was first seen open (negative: closed).
  std::vector<double> openSince_;
};
