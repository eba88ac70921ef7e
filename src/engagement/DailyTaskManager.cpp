/*
 * Runs the day's tasks from draw to reward. Waking loads the stored record or draws a first one,
 * and a repeated check in the frame update draws again when the day has moved on. Game events add
 * progress by kind, while the dialog's buttons act by row; a skip ends in the same claim as a
 * receive, only after an ad. All of this works on one record, mTaskData, and the dialog's rows and
 * the reminder are views refreshed from it.
 */
#include "engagement/DailyTaskManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "core/BaseUtils.h"
#include "core/Dialog.h"
#include "core/Config.h"
#include "core/RecordFields.h"
#include "engagement/DialogItems.h"
#include "engagement/EngagementDay.h"
#include "engagement/RewardGold.h"
#include "engagement/SaleKinds.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/l10n/Localization.h"

using platform::SceneObject;
namespace items = dialog_items;

namespace {

/// Row of the fixed last task, which receiving does not count toward kind Task.
constexpr int kFixedRow = 3;

/// `text` with every "{0}" replaced by `value`.
std::string FormatTarget(std::string text, int value) {
  const std::string number = std::to_string(value);
  // The search resumes behind the inserted number, so inserted text is never scanned again.
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
    text.replace(at, 3, number);
  return text;
}

}  // namespace

void DailyTaskManager::Start() {
  if (Dialog* dialog = FindDialog(gameObject(), "DailyTaskDialog"))
    dialog->filling.Connect(*this, [this] { InitTaskDialogData(); });
}

void DailyTaskManager::Awake() {
  Singleton<DailyTaskManager>::Awake();
  // A second instance stops here, before it could load or overwrite the record.
  if (Instance() != this) return;
  if (icon) remind.Reset(icon->Find("Remind"));
  LoadTaskData();
  InitTaskData();
  CheckRemind();
}

// --- The record ---------------------------------------------------------------------------------------------

DailyTaskData DailyTaskManager::FreshCopy() const { return taskData ? *taskData : DailyTaskData{}; }

void DailyTaskManager::LoadTaskData() {
  mTaskData = FreshCopy();
  // Kept apart because loading may replace mTaskData, while the check still needs the content's
  // own list.
  const DailyTaskData pool = mTaskData;
  LoadStoredRecord(engine().saveStore(), Key::TaskData, mTaskData,
                   [&](const DailyTaskData& stored) { return stored.MismatchWith(pool); });
  // A refreshTime of 0 means that the list is still the pool, not a day's draw.
  if (mTaskData.refreshTime == 0) RandomTask(engagement_day::RecordNow(0));
}

void DailyTaskManager::InitTaskData() {
  // A clock set back finds the draw's day still current: no new draw, no second reward.
  const std::int64_t now = engagement_day::RecordNow(mTaskData.refreshTime);
  // For a draw on day 100, days 99 and 100 return here and day 101 draws again. A draw just made
  // by LoadTaskData also ends here.
  if (engagement_day::Utc8Day(now) <= engagement_day::Utc8Day(mTaskData.refreshTime)) return;
  platform::Log::Line("新的一天，重置任务");
  // The pool must come back from the content first, since the record holds only the four tasks of
  // the last draw.
  mTaskData = FreshCopy();
  RandomTask(now);
}

// Expects mTaskData.data to hold the whole pool and replaces it with three random tasks followed
// by the pool's last one. The result is saved at once, so a restart on the same day finds the same
// tasks.
void DailyTaskManager::RandomTask(std::int64_t now) {
  std::vector<DailyTaskItem>& pool = mTaskData.data;
  // A pool too small to draw from is refused when the content loads; a record is checked when it is read.
  if (pool.size() < DailyTaskData::MinTasks) return;
  const DailyTaskItem fixed = pool.back();
  // Taken out so that the fixed task cannot be drawn into another row as well.
  pool.pop_back();
  // The store's own tasks first; only when too few of them are listed do others fill the rows.
  std::stable_partition(pool.begin(), pool.end(), [](const DailyTaskItem& t) { return IsTaskDoable(t.type); });
  auto doable = int(std::count_if(pool.begin(), pool.end(), [](const DailyTaskItem& t) { return IsTaskDoable(t.type); }));
  std::vector<DailyTaskItem> drawn;
  for (int i = 0; i < kFixedRow; ++i) {
    // With six tasks left of which two are doable, the draws pick among 2, then 1, then all 4 that
    // remain.
    const int from = doable > 0 ? doable : int(pool.size());
    const int index = engine().random.Range(0, from);
    drawn.push_back(pool[size_t(index)]);
    // Erasing prevents a repeat and keeps the order, so the remaining doable tasks stay in front.
    pool.erase(pool.begin() + index);
    if (doable > 0) --doable;
  }
  drawn.push_back(fixed);
  mTaskData.data = std::move(drawn);
  mTaskData.refreshTime = now;
  SaveTaskData();
}

void DailyTaskManager::Update() {
  if (Instance() != this || !dayCheck_.Due(engine())) return;
  const std::int64_t drawnAt = mTaskData.refreshTime;
  InitTaskData();
  // A new draw always carries a later stamp, so an equal one means that nothing changed and the
  // rows can stay.
  if (mTaskData.refreshTime == drawnAt) return;
  InitTaskDialogData();
  CheckRemind();
}

void DailyTaskManager::SaveTaskData() { engine().saveStore().SaveRecord(Key::TaskData, mTaskData.ToJson()); }

// --- Progress and rewards -----------------------------------------------------------------------------------

void DailyTaskManager::AddTaskProgress(DailyTaskType type, int num) {
  for (DailyTaskItem& task : mTaskData.data) {
    if (task.type != type) continue;
    if (task.isFinish) break;
    // Summed in 64 bits so that a large gain cannot overflow. At 480 of 500, a gain of 15 gives
    // 495, while a gain of 30 stops at 500 and finishes the task.
    if (std::int64_t(task.progress) + num < task.targetNum) {
      task.progress += num;
    } else {
      task.progress = task.targetNum;
      task.isFinish = true;
      // Must come before the save below, because it updates the record's own isFinish.
      CheckAllTaskFinish();
      CheckRemind();
    }
    SaveTaskData();
  }
}

void DailyTaskManager::ReceiveTaskForPosition(int position) {
  items::PlayClick();
  if (position < 0 || position >= int(mTaskData.data.size())) return;
  DailyTaskItem& task = mTaskData.data[size_t(position)];
  // Stops a second claim of the same row, so a reward is owed once and counts once toward kind
  // Task.
  if (task.isReceive) return;
  const int reward = task.rewardNum;
  {
    // Groups the gold owed and the task's marks, including the save made inside AddTaskProgress,
    // up to the Commit.
    platform::SaveStore::Transaction claim(engine().saveStore());
    // A skipped task arrives here unfinished, so it is completed along with being received.
    task.isFinish = true;
    task.isReceive = true;
    task.progress = task.targetNum;
    OweRewardGold(reward);
    // Receiving the three drawn rows adds 3 to a task of kind Task; the fixed row must not count
    // its own receipt.
    if (position != kFixedRow) AddTaskProgress(DailyTaskType::Task, 1);
    SaveTaskData();
    claim.Commit();
  }
  FlyRewardGold(reward);
  InitTaskDialogData();
  CheckRemind();
}

void DailyTaskManager::SkipTaskForPosition(int position) {
  items::PlayClick();
  // Kept in a member because the ad's callback passes no row; the latest skip decides which one is
  // claimed.
  lookAdsPosition = position;
  platform::Ref<DailyTaskManager> self(this);
  if (AdsManager* ads = AdsManager::instance)
    ads->ShowRewardedAd(RewardAdType::SkipDailyTask, *this, [self] {
      // The ad may end after this manager is gone, hence the check of the reference.
      if (self) self->LookAdsGetTaskRewardCallback();
    });
}

void DailyTaskManager::LookAdsGetTaskRewardCallback() { ReceiveTaskForPosition(lookAdsPosition); }

void DailyTaskManager::CheckAllTaskFinish() {
  mTaskData.isFinish = std::all_of(mTaskData.data.begin(), mTaskData.data.end(),
                                   [](const DailyTaskItem& t) { return t.isFinish; });
}

bool DailyTaskManager::HasRewardWaiting() const {
  return std::any_of(mTaskData.data.begin(), mTaskData.data.end(),
                     [](const DailyTaskItem& t) { return t.isFinish && !t.isReceive; });
}

void DailyTaskManager::CheckRemind() {
  if (remind) remind->SetActive(HasRewardWaiting());
}

// --- The dialog's rows --------------------------------------------------------------------------------------

void DailyTaskManager::InitTaskDialogData() {
  Dialog* dialog = FindDialog(gameObject(), "DailyTaskDialog");
  if (SceneObject* taskContent = dialog ? dialog->gameObject().Find("Content/TaskContent") : nullptr)
    InitTaskDialogData(*taskContent);
}

void DailyTaskManager::InitTaskDialogData(SceneObject& taskContent) {
  // The smaller count wins, so neither a missing row nor a missing task is touched.
  const int rows = std::min(taskContent.childCount(), int(mTaskData.data.size()));
  for (int k = 0; k < rows; ++k) FillRow(*taskContent.GetChild(k), k);
}

void DailyTaskManager::FillRow(SceneObject& row, int position) {
  const DailyTaskItem& task = mTaskData.data[size_t(position)];
  const char* term = DailyTaskTerm(task.type);
  items::SetText(row, "Title",
                 term ? FormatTarget(engine().System<platform::Localization>().GetTranslation(term), task.targetNum)
                      : task.describe);
  const std::string& color = task.isFinish ? ColorsString::Black : ColorsString::Red;
  items::SetText(row, "Progress",
                 BaseUtils::DeviceDescribe(std::to_string(task.progress), color) + "/" + std::to_string(task.targetNum));
  items::SetText(row, "Reward/Text", "x" + std::to_string(task.rewardNum));
  // While unfinished, rows 0 to 2 offer Skip and row 3 shows Undone. Once finished, every row
  // shows Receive, which stays visible but disabled after the claim.
  const bool drawn = position < kFixedRow;
  items::SetShown(row, "Undone", !drawn && !task.isFinish);
  items::SetShown(row, "Skip", drawn && !task.isFinish);
  items::SetShown(row, "Receive", task.isFinish);
  items::SetTerm(row, "Receive/Text", task.isReceive ? "Received" : "Receive");
  platform::Ref<DailyTaskManager> self(this);
  if (auto* receive = items::Part<platform::Button>(row, "Receive")) {
    receive->SetInteractable(!task.isReceive);
    // Rows are refilled many times on the same buttons, so the listener is replaced; adding one
    // each time would run the claim repeatedly for one click.
    BaseUtils::ResetBtnClickListener(receive->onClick, [self, position] {
      if (self) self->ReceiveTaskForPosition(position);
    });
  }
  if (auto* skip = items::Part<platform::Button>(row, "Skip")) {
    BaseUtils::ResetBtnClickListener(skip->onClick, [self, position] {
      if (self) self->SkipTaskForPosition(position);
    });
  }
}
