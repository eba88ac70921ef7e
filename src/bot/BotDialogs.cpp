/*
 * Opens, uses and closes dialogs by taps, advancing a small state machine by one step a frame.
 * While visiting_ is set, Visit has the frame to itself: it makes the timed taps, waits out the
 * look, taps the close button and then waits for the dialog to go inactive. With no visit under
 * way, StartVisit begins one when it is due and no dialog is open; failing that, CloseStrays times
 * whatever stands open.
 */
#include "bot/BotDialogs.h"

#include <vector>

#include "bot/TapButton.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/UiManager.h"

using platform::SceneObject;

namespace {

/// The heads-up buttons the bot visits in turn, with the dialog each opens and the buttons it taps in there
/// (spread over LookSeconds), leaving everything as it found it.
struct HeadsUpDialog {
  const char* button;
  const char* dialog;
  std::vector<const char*> taps;
};
const HeadsUpDialog kVisits[] = {
    {"/Canvas/UiContent/SettingButton", "/Canvas/SettingDialog",
     {"Content/Vibration/Switch", "Content/Vibration/Switch", "Content/Guide/Switch", "Content/Guide/Switch"}},
    {"/Canvas/UiContent/DailyTaskButton", "/Canvas/DailyTaskDialog", {}}};

bool IsOpen(const SceneObject* dialog) { return dialog && dialog->activeInHierarchy(); }

platform::Button* CloseButtonOf(SceneObject& dialog) {
  SceneObject* close = dialog.Find("Content/Close");
  return close ? close->GetComponent<platform::Button>() : nullptr;
}

}  // namespace

bool BotDialogs::BeforeFrame() {
  if (!UiManager::Instance() || !engine_.activeScene()) return false;
  if (visiting_ || StartVisit()) {
    Visit();
    return true;
  }
  return CloseStrays();
}

std::vector<SceneObject*> BotDialogs::Dialogs() const {
  std::vector<SceneObject*> objects;
  // A missing dialog keeps its place as nullptr, because CloseStrays matches openSince_ to this
  // list by index.
  for (const auto& dialog : UiManager::Instance()->Dialogs())
    objects.push_back(dialog ? &dialog->gameObject() : nullptr);
  return objects;
}

platform::Button* BotDialogs::Find(const char* path) const {
  SceneObject* object = engine_.activeScene()->Find(path);
  return object ? object->GetComponent<platform::Button>() : nullptr;
}

bool BotDialogs::StartVisit() {
  if (Now() < nextVisit_) return false;
  for (SceneObject* dialog : Dialogs())
    if (IsOpen(dialog)) return false;
  // Rescheduled before the lookups, so a failed opening waits a full interval instead of retrying
  // every frame. visits_ does not advance then, and the same dialog is tried next time.
  nextVisit_ = Now() + VisitEverySeconds;
  const int which = visits_ % int(std::size(kVisits));
  platform::Button* button = Find(kVisits[which].button);
  SceneObject* dialog = engine_.activeScene()->Find(kVisits[which].dialog);
  if (!button || !dialog || !TapButton(engine_, *button)) return false;
  ++visits_;
  visit_ = which;
  visiting_.Reset(dialog);
  visitSince_ = Now();
  tapsDone_ = 0;
  closing_ = false;
  return true;
}

platform::Button* BotDialogs::DueTap() const {
  const std::vector<const char*>& taps = kVisits[visit_].taps;
  if (tapsDone_ >= taps.size()) return nullptr;
  // Spreads the taps evenly with a gap at both ends: four taps in a look of 1 second fall due at
  // 0.2, 0.4, 0.6 and 0.8 seconds.
  const double dueAt = LookSeconds * double(tapsDone_ + 1) / double(taps.size() + 1);
  if (Now() - visitSince_ < dueAt) return nullptr;
  SceneObject* object = visiting_->Find(taps[tapsDone_]);
  return object ? object->GetComponent<platform::Button>() : nullptr;
}

void BotDialogs::Visit() {
  SceneObject& dialog = *visiting_;
  if (closing_) {
    if (!IsOpen(&dialog)) visiting_.Reset();
    return;
  }
  if (Now() - visitSince_ > StraySeconds) {  // its buttons never answered: give up, the stray timer closes it
    visiting_.Reset();
    return;
  }
  if (platform::Button* tap = DueTap()) {
    // Counted only when the tap succeeds, so a refused one comes due again on the next frame.
    if (TapButton(engine_, *tap)) ++tapsDone_;
    return;
  }
  // A tap whose button cannot be found also holds the visit here, until the time limit above ends
  // it.
  if (Now() - visitSince_ < LookSeconds || tapsDone_ < kVisits[visit_].taps.size()) return;
  // The close button answers once the panel has grown under it.
  if (platform::Button* close = CloseButtonOf(dialog)) closing_ = TapButton(engine_, *close);
}

bool BotDialogs::CloseStrays() {
  bool anyOpen = false;
  const auto dialogs = Dialogs();
  openSince_.resize(dialogs.size(), -1.0);
  for (size_t i = 0; i < dialogs.size(); ++i) {
    if (!IsOpen(dialogs[i])) {
      openSince_[i] = -1.0;
      continue;
    }
    anyOpen = true;
    if (openSince_[i] < 0.0) openSince_[i] = Now();
    if (Now() - openSince_[i] < StraySeconds) continue;
    platform::Button* close = CloseButtonOf(*dialogs[i]);
    // If the tap fails, the old time stays and the next frame tries again.
    if (close && TapButton(engine_, *close)) {
      ++straysClosed_;
      openSince_[i] = Now();  // it closes within the show time; no second tap meanwhile
    }
  }
  return anyOpen;
}

double BotDialogs::Now() const { return engine_.time.time; }
