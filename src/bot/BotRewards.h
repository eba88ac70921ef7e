#pragma once
// The autoplay bot's claims, by tapping buttons as a finger would (TapButton): when the sign-in dialog stands open
// with today's gold unclaimed it presses "Double" when an ad is ready for it, else "Receive"; when a finished daily
// task waits it opens the daily-task dialog, presses "Receive" on each finished task, now and then "Skip" on an
// unfinished one (watching its ad), and closes the dialog again; when the welcome-back dialog offers what the
// store earned while the game was closed it presses "×2" when an ad is ready, else "Collect". Dialogs with nothing
// to claim are left to BotDialogs.
namespace platform {
class Button;
class Engine;
class SceneObject;
}  // namespace platform
class UiManager;

class BotRewards {
 public:
  /// Game seconds between two taps, so that each lands and the interface answers before the next.
  static constexpr double TapSeconds = 0.2;
  /// Game seconds the bot waits after opening the daily tasks before it opens them again.
  static constexpr double TaskVisitSeconds = 5.0;
  /// Game seconds between two skipped tasks, so that most tasks are still done by playing.
  static constexpr double SkipSeconds = 600.0;
  /// Game seconds the bot waits at the sign-in for an ad to be ready for the doubled claim.
  static constexpr double AdPatience = 3.0;

  explicit BotRewards(platform::Engine& engine) : engine_(engine) {}

  /// One frame: taps what is due and returns true while it has a claim under way in an open dialog (the joystick
  /// is covered); false leaves the frame to the other dialogs and the errands.
  bool BeforeFrame();

 private:
  bool ClaimSignIn(const UiManager& ui);
  bool CollectOffline(const UiManager& ui);
  bool ReceiveTasks(const UiManager& ui);
  /// Taps an unfinished task's "Skip" when its ad is ready and SkipSeconds have passed; true when it tapped.
  bool SkipATask(const platform::SceneObject& dialog);
  bool OpenDailyTasks();
  /// Taps `button` once the last tap is TapSeconds old; true when the tap was queued.
  bool Tap(platform::Button* button);
  double Now() const;

  platform::Engine& engine_;
  double lastTap_ = -1e9;
  double lastTaskVisit_ = -1e9;
  double lastSkip_ = -1e9;
  double signInSeenAt_ = -1;  ///< when the bot found today's sign-in open and unclaimed; negative otherwise
  double offlineSeenAt_ = -1;  ///< when the bot found the welcome-back dialog open; negative otherwise
  bool openedTasks_ = false;  ///< the daily-task dialog is open because the bot opened it
};
