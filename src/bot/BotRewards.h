#pragma once
// The autoplay bot's claims, by tapping buttons as a finger would (TapButton): when the sign-in dialog stands open
// with today's gold unclaimed it presses "Receive"; when a finished daily task waits it opens the daily-task
// dialog, presses "Receive" on each finished task and closes the dialog again. Dialogs with nothing to claim are
// left to BotDialogs.
namespace platform {
class Button;
class Engine;
}  // namespace platform
class UiManager;

class BotRewards {
 public:
  /// Game seconds between two taps, so that each lands and the interface answers before the next.
  static constexpr double TapSeconds = 0.2;
  /// Game seconds the bot waits after opening the daily tasks before it opens them again.
  static constexpr double TaskVisitSeconds = 5.0;

  explicit BotRewards(platform::Engine& engine) : engine_(engine) {}

  /// One frame: taps what is due and returns true while it has a claim under way in an open dialog (the joystick
  /// is covered); false leaves the frame to the other dialogs and the errands.
  bool BeforeFrame();

 private:
  bool ClaimSignIn(const UiManager& ui);
  bool ReceiveTasks(const UiManager& ui);
  bool OpenDailyTasks();
  /// Taps `button` once the last tap is TapSeconds old; true when the tap was queued.
  bool Tap(platform::Button* button);
  double Now() const;

  platform::Engine& engine_;
  double lastTap_ = -1e9;
  double lastTaskVisit_ = -1e9;
  bool openedTasks_ = false;  ///< the daily-task dialog is open because the bot opened it
};
