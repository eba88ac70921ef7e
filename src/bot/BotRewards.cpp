/*
 * Gives each frame to the first open dialog in the order welcome-back, sign-in, daily tasks, and
 * with none open may tap the daily-task icon. A handler that returns true keeps the frame even
 * while it only waits for the panel to settle or for an ad. All taps pass through Tap, so one
 * cooldown spaces them across the handlers.
 */
#include "bot/BotRewards.h"

#include "bot/TapButton.h"
#include "engagement/DailyTaskManager.h"
#include "engagement/SignInManager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/UiManager.h"

using platform::SceneObject;

namespace {

bool IsOpen(const SceneObject* dialog) { return dialog && dialog->activeInHierarchy(); }

/// Done opening and not closing: a tap now lands on what the player sees.
bool Settled(const UiManager& ui, const char* name) {
  const Dialog* dialog = ui.FindDialog(name);
  return dialog && dialog->Settled();
}

}  // namespace

bool BotRewards::BeforeFrame() {
  const UiManager* ui = UiManager::Instance();
  if (!ui) return false;
  if (IsOpen(ui->DialogObject("WelcomeBackDialog"))) return CollectOffline(*ui);
  offlineSeenAt_ = -1;
  if (IsOpen(ui->SignInDialog())) return ClaimSignIn(*ui);
  signInSeenAt_ = -1;
  if (IsOpen(ui->DailyTaskDialog())) return ReceiveTasks(*ui);
  openedTasks_ = false;
  return OpenDailyTasks();
}

bool BotRewards::ClaimSignIn(const UiManager& ui) {
  const SignInManager* signIn = SignInManager::Instance();
  if (!signIn || signIn->TodayClaimed()) return false;
  // The wait counts from first sight, including the time the panel takes to open: seen at 10 s,
  // "Receive" is due from 13 s unless an ad becomes ready sooner.
  if (signInSeenAt_ < 0) signInSeenAt_ = Now();
  if (!Settled(ui, "SignInDialog")) return true;
  // The doubled claim when an ad is ready to watch for it (the first one loads just after start), so long runs
  // go through the rewarded ad too.
  platform::Button* doubled = ButtonAt(*ui.SignInDialog(), "Content/Double");
  if (doubled && CanTapButton(engine_, *doubled)) {
    // Restarts the wait only once a tap is queued; a dialog still unclaimed afterwards gets a
    // fresh AdPatience before the plain claim.
    if (Tap(doubled)) signInSeenAt_ = -1;
  } else if (Now() - signInSeenAt_ >= AdPatience) {
    if (Tap(ButtonAt(*ui.SignInDialog(), "Content/Receive"))) signInSeenAt_ = -1;
  }
  return true;
}

bool BotRewards::CollectOffline(const UiManager& ui) {
  if (offlineSeenAt_ < 0) offlineSeenAt_ = Now();
  if (!Settled(ui, "WelcomeBackDialog")) return true;
  SceneObject& dialog = *ui.DialogObject("WelcomeBackDialog");
  platform::Button* doubled = ButtonAt(dialog, "Content/Double");
  if (doubled && CanTapButton(engine_, *doubled)) {
    if (Tap(doubled)) offlineSeenAt_ = -1;
  } else if (Now() - offlineSeenAt_ >= AdPatience) {
    if (Tap(ButtonAt(dialog, "Content/Collect"))) offlineSeenAt_ = -1;
  }
  return true;
}

bool BotRewards::ReceiveTasks(const UiManager& ui) {
  const SceneObject& dialog = *ui.DailyTaskDialog();
  const bool settled = Settled(ui, "DailyTaskDialog");
  if (const SceneObject* rows = dialog.Find("Content/TaskContent"))
    for (const auto& row : rows->children())
      if (platform::Button* receive = ButtonAt(*row, "Receive"); receive && CanTapButton(engine_, *receive)) {
        // Tap may refuse during the cooldown, yet the frame is kept, so skipping and closing wait
        // until no reward can be received.
        if (settled) Tap(receive);
        return true;
      }
  // Rewards are taken whoever opened the dialog, but skipping and closing belong to a visit the
  // bot began.
  if (!openedTasks_) return false;
  if (settled && SkipATask(dialog)) return true;
  // The flag stays set until the close tap is queued, so a refused tap is retried next frame.
  if (settled && Tap(ButtonAt(dialog, "Content/Close"))) openedTasks_ = false;
  return true;
}

bool BotRewards::SkipATask(const SceneObject& dialog) {
  // The first skip is due at once because lastSkip_ starts far in the past; one at 100 s allows
  // the next from 700 s.
  if (Now() - lastSkip_ < SkipSeconds) return false;
  if (const SceneObject* rows = dialog.Find("Content/TaskContent"))
    for (const auto& row : rows->children())
      if (platform::Button* skip = ButtonAt(*row, "Skip"); skip && CanTapButton(engine_, *skip) && Tap(skip)) {
        lastSkip_ = Now();
        return true;
      }
  return false;
}

bool BotRewards::OpenDailyTasks() {
  const DailyTaskManager* tasks = DailyTaskManager::Instance();
  if (!tasks || !tasks->HasRewardWaiting() || !tasks->icon || Now() - lastTaskVisit_ < TaskVisitSeconds) return false;
  platform::Button* open = tasks->icon->GetComponent<platform::Button>();
  if (!open || !CanTapButton(engine_, *open) || !Tap(open)) return false;
  // Stamped only after a queued tap, so a covered icon does not use up the visit.
  lastTaskVisit_ = Now();
  openedTasks_ = true;
  return true;
}

bool BotRewards::Tap(platform::Button* button) {
  if (!button || Now() - lastTap_ < TapSeconds || !TapButton(engine_, *button)) return false;
  lastTap_ = Now();
  return true;
}

double BotRewards::Now() const { return engine_.time.time; }
