#pragma once
// Keeps the day's four tasks: three drawn from the content's pool and its last entry, drawn again on the first
// start of each UTC+8 day; play advances them, a finished one pays its gold when received, and a dot on the HUD's
// task icon tells that a finished task waits.
//
// Content it relies on:
//   taskData  a DailyTaskData asset: the pool, at least four tasks; the last is always row 3
//   icon      the HUD's task icon, with a child "Remind" (the reminder dot)
//   the daily-task dialog's "Content/TaskContent": one row per task, in row order, each with
//     "Title" (Text), "Progress" (Text), "Reward/Text" (Text), "Skip" (Button), "Undone",
//     "Receive" (Button) with "Text" (Text + LocalizedText)
//
// Rules, in order:
//   1. Creation: the record under "TaskData" (a copy of the pool when there is none, or when it cannot be read:
//      logged and kept aside by the save store); a record never drawn is drawn now; a record drawn on an earlier
//      UTC+8 day logs "新的一天，重置任务" and is drawn afresh from the pool. A clock showing a day before the
//      draw's changes nothing (days only move forward: engagement/EngagementDay.h).
//      The draw takes three of the pool's other entries at random, only tasks the store can finish today
//      (IsTaskDoable: a sale task only for a kind on sale), and the pool's last entry as row 3; should fewer
//      than three be doable, the rest are drawn from the others.
//   1a. While the game runs the day is looked at again about once a minute and when the window regains the
//      focus; a new UTC+8 day draws afresh as at a start, refills the dialog's rows and the dot.
//   2. AddTaskProgress walks the rows from 0: tasks of the kind advance (clamped to their target, finishing
//      there); the first finished task of the kind stops the walk. Every change is saved.
//   3. Receiving row k pays its reward as a ten-coin burst; the claim and the gold owed for it are one save-store
//      transaction, so a crash before the coins land loses nothing. Rows 0..2 count one toward tasks of kind Task;
//      row 3 counts toward nothing. A received task never pays again.
#include <memory>

#include "core/Singleton.h"
#include "engagement/DailyTaskData.h"
#include "engagement/EngagementDay.h"
#include "platform/ComponentRegistry.h"
#include "platform/Ref.h"

class DailyTaskManager : public Singleton<DailyTaskManager> {
 public:
  // Set in the content.
  platform::AssetRef<DailyTaskData> taskData;  ///< the pool; never changed
  platform::Ref<platform::SceneObject> icon;

  // State.
  platform::Ref<platform::SceneObject> remind;  ///< icon's child "Remind"
  DailyTaskData mTaskData;                      ///< the record in use
  int lookAdsPosition = 0;                      ///< the row whose "Skip" was pressed last

  /// Singleton set-up, then rule 1 and the reminder dot.
  void Awake() override;
  /// Fills the daily task dialog each time it opens (its fill hook).
  void Start() override;
  /// Rule 1a.
  void Update() override;

  /// Rule 2 for `num` of `type`.
  void AddTaskProgress(DailyTaskType type, int num);
  /// Fills the rows of the daily-task dialog from mTaskData (nothing when the scene has no such dialog).
  void InitTaskDialogData();
  /// Fills the rows under `taskContent`: row k shows task k (rows beyond the tasks, and tasks beyond the rows,
  /// are left alone).
  void InitTaskDialogData(platform::SceneObject& taskContent);
  /// Rule 3 for row `position`; a row outside the tasks is ignored.
  void ReceiveTaskForPosition(int position);
  /// Asks for a rewarded ad that skips row `position` (remembered in lookAdsPosition).
  void SkipTaskForPosition(int position);
  /// The skip ad was watched to its reward: row lookAdsPosition is received as if finished.
  void LookAdsGetTaskRewardCallback();

  /// Whether the reminder dot should show: a task is finished and not received.
  bool HasRewardWaiting() const;

 private:
  void LoadTaskData();
  void InitTaskData();
  /// Draws the day's tasks from the pool in mTaskData, stamped `now`.
  void RandomTask(std::int64_t now);
  void SaveTaskData();
  void CheckRemind();
  void CheckAllTaskFinish();
  DailyTaskData FreshCopy() const;
  void FillRow(platform::SceneObject& row, int position);

  engagement_day::DayCheckTimer dayCheck_;
};
