/*
 * Runs the daily task manager against a real save file and checks what it draws, stores, pays and
 * shows. A typical test writes a record, starts an EngagementRun at a chosen time and calls
 * AddTasks, which loads that record or draws four rows from the pool. Progress, receiving and
 * skipping then change the rows, the gold and the reminder dot. Later tests feed it unreadable
 * records and check the dialog rows. A record from the same UTC+8 day is kept, and row 3 holds the
 * fixed task that counts rewards received from rows 0 to 2.
 */
#include "engagement/DailyTaskManager.h"

#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "engagement/EngagementFixture.h"
#include "platform/l10n/LocalizedText.h"
#include "platform/l10n/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using fixture::EngagementRun;
using fixture::Task;
using T = DailyTaskType;

namespace {

/// Seven tasks of different kinds, the last the fixed "receive 3 rewards".
std::vector<DailyTaskItem> Pool() {
  // The arguments are kind, target and reward. A draw takes three of the first six and puts the
  // last entry in row 3.
  return {Task(T::PickUpMoney, 100, 11), Task(T::SellIphone, 5, 12), Task(T::SellIpad, 4, 13),
          Task(T::SellLapTop, 3, 14),    Task(T::SellMonitor, 2, 15), Task(T::SellSdgtv, 2, 16), Task(T::Task, 3, 50)};
}

/// Rows 0..2 given, row 3 the fixed Task task: a record drawn at `now` as the player would have it.
void StoreDrawn(const std::string& save, std::int64_t now, std::vector<DailyTaskItem> rows) {
  DailyTaskData record;
  // The day of this stamp decides whether the next start keeps the rows or draws again, so the run
  // must begin on the same UTC+8 day to see them.
  record.refreshTime = now;
  record.data = std::move(rows);
  // The store is a temporary and is gone before a run opens the same file.
  platform::SaveStore(save).SaveRecord("TaskData", record.ToJson());
}

// Keeps row order, so comparing two results also compares the order of the draw.
std::vector<DailyTaskType> Kinds(const DailyTaskManager& tasks) {
  std::vector<DailyTaskType> kinds;
  for (const DailyTaskItem& t : tasks.mTaskData.data) kinds.push_back(t.type);
  return kinds;
}

class DailyTaskManagerTest : public ::testing::Test {
 protected:
  fixture::SaveFile save{"daily-tasks"};
};

}  // namespace

TEST_F(DailyTaskManagerTest, AFirstStartDrawsFourAndTheSameDayKeepsThemWithTheirProgress) {
  std::vector<DailyTaskType> drawn;
  {
    // The inner block ends the first session before the second one opens the same save.
    EngagementRun run(save.path, fixture::kNoonUtc);
    DailyTaskManager& tasks = run.AddTasks(Pool());
    ASSERT_EQ(tasks.mTaskData.data.size(), 4u);
    EXPECT_EQ(tasks.mTaskData.refreshTime, fixture::kNoonUtc);
    EXPECT_EQ(tasks.mTaskData.data[3], Pool().back());
    drawn = Kinds(tasks);
    EXPECT_EQ(std::set<DailyTaskType>(drawn.begin(), drawn.end()).size(), 4u) << "no task drawn twice";
    // Each of the six drawable tasks has a target of at least 2, so one step leaves the row
    // unfinished whichever was drawn.
    tasks.AddTaskProgress(drawn[0], 1);
    // The very first draw is not a reset, so the new-day line must not be logged.
    EXPECT_EQ(run.Count("新的一天，重置任务"), 0);
  }
  // 15:59:59 UTC, the last second of the same UTC+8 day.
  EngagementRun later(save.path, fixture::kNextDay - 1);
  DailyTaskManager& tasks = later.AddTasks(Pool());
  EXPECT_EQ(Kinds(tasks), drawn);
  EXPECT_EQ(tasks.mTaskData.data[0].progress, 1);
  // Still the time of the draw: a later start on the same day does not move it.
  EXPECT_EQ(tasks.mTaskData.refreshTime, fixture::kNoonUtc);
  EXPECT_EQ(later.Count("新的一天，重置任务"), 0);
}

TEST_F(DailyTaskManagerTest, TheFirstStartOfANewUtc8DayDrawsAfresh) {
  const std::vector<DailyTaskItem> pool = Pool();
  StoreDrawn(save.path, fixture::kNoonUtc, {pool[0], pool[1], pool[2], pool[6]});
  {
    platform::SaveStore store(save.path);
    auto record = store.LoadRecord("TaskData", {});
    // Fresh rows start at 0, so without this stored progress the zero check below could not tell a
    // new draw from kept rows. 50 lies within the target of 100, which keeps the record valid.
    record["data"][0]["progress"] = 50;
    store.SaveRecord("TaskData", record);
  }
  EngagementRun run(save.path, fixture::kNextDay);
  DailyTaskManager& tasks = run.AddTasks(pool);
  EXPECT_EQ(run.Count("新的一天，重置任务"), 1);
  EXPECT_EQ(tasks.mTaskData.refreshTime, fixture::kNextDay);
  for (const DailyTaskItem& t : tasks.mTaskData.data) EXPECT_EQ(t.progress, 0);
  EXPECT_EQ(platform::SaveStore(save.path).LoadRecord("TaskData", {})["refreshTime"], fixture::kNextDay)
      << "the new draw is saved";
}

TEST_F(DailyTaskManagerTest, APoolOfFourDrawsItsFirstThreeInARandomOrderAndKeepsTheLastLast) {
  const std::vector<DailyTaskItem> all = Pool();
  // Leaves laptop, monitor, television and the fixed task: just enough for one draw, so only the
  // order can vary.
  const std::vector<DailyTaskItem> pool(all.begin() + 3, all.end());
  std::set<std::vector<DailyTaskType>> orders;
  for (unsigned long long seed = 1; seed <= 12; ++seed) {
    EngagementRun run("", fixture::kNoonUtc, seed);
    const std::vector<DailyTaskType> kinds = Kinds(run.AddTasks(pool));
    ASSERT_EQ(kinds.size(), 4u);
    // Sets ignore order, so this checks which three were drawn and leaves their order to the last
    // check.
    EXPECT_EQ(std::set<DailyTaskType>(kinds.begin(), kinds.begin() + 3),
              (std::set<DailyTaskType>{T::SellLapTop, T::SellMonitor, T::SellSdgtv}));
    EXPECT_EQ(kinds[3], T::Task);
    orders.insert(kinds);
  }
  // Three rows have six possible orders; twelve seeds have to produce at least three of them.
  EXPECT_GT(orders.size(), 2u) << "the order of the drawn three varies with the seed";
}

TEST_F(DailyTaskManagerTest, ProgressClampsAtTheTargetAndAFinishedTaskStopsLaterOnesOfItsKind) {
  StoreDrawn(save.path, fixture::kNoonUtc,
             {Task(T::PickUpMoney, 100), Task(T::PickUpMoney, 500), Task(T::SellIphone, 5), Task(T::Task, 3)});
  EngagementRun run(save.path, fixture::kNoonUtc + 60);
  DailyTaskManager& tasks = run.AddTasks(Pool());
  // A reference to the live rows, so each check sees the state after the call before it.
  const auto& rows = tasks.mTaskData.data;
  tasks.AddTaskProgress(T::PickUpMoney, 60);
  EXPECT_EQ(rows[0].progress, 60);
  EXPECT_EQ(rows[1].progress, 60) << "both unfinished tasks of the kind advance";
  // Row 0 would reach 105 and stops at 100. It was unfinished when the walk came to it, so the
  // walk goes on and row 1 takes the full 45, from 60 to 105.
  tasks.AddTaskProgress(T::PickUpMoney, 45);
  EXPECT_EQ(rows[0].progress, 100) << "clamped";
  EXPECT_TRUE(rows[0].isFinish);
  EXPECT_EQ(rows[1].progress, 105);
  tasks.AddTaskProgress(T::PickUpMoney, 40);
  EXPECT_EQ(rows[1].progress, 105) << "the finished task in row 0 ends the walk";
  EXPECT_EQ(rows[2].progress, 0);
  // Only a finished task of the same kind ends the walk, so row 2 still advances behind the
  // finished row 0.
  tasks.AddTaskProgress(T::SellIphone, 1);
  EXPECT_EQ(rows[2].progress, 1);
  EXPECT_EQ(platform::SaveStore(save.path).LoadRecord("TaskData", {})["data"][2]["progress"], 1) << "saved at once";
}

TEST_F(DailyTaskManagerTest, ReceivingPaysOnceCountsRowsZeroToTwoTowardTheTaskRowAndMovesTheDot) {
  // The fixed task asks for 4 although only three rows can count toward it, so receiving rows 0 to
  // 2 leaves it one short and the test adds the last step by hand.
  StoreDrawn(save.path, fixture::kNoonUtc,
             {Task(T::SellIphone, 1, 100), Task(T::SellIpad, 1, 200), Task(T::PickUpMoney, 5, 300),
              Task(T::Task, 4, 1000)});
  EngagementRun run(save.path, fixture::kNoonUtc + 60);
  DailyTaskManager& tasks = run.AddTasks(Pool());
  const auto& rows = tasks.mTaskData.data;
  const platform::SceneObject& dot = *tasks.remind;
  EXPECT_FALSE(dot.activeSelf());

  tasks.AddTaskProgress(T::SellIphone, 1);
  EXPECT_TRUE(dot.activeSelf()) << "a finished task waits";
  tasks.ReceiveTaskForPosition(0);
  // Row 0 is received and row 3 stands at 1 of 4, so no finished task is left waiting.
  EXPECT_FALSE(dot.activeSelf());
  EXPECT_EQ(run.game->GoldCoinNum(), 100) << "without a display the reward is paid at once";
  // A repeated call must also leave row 3 alone, which the next progress check confirms.
  tasks.ReceiveTaskForPosition(0);
  EXPECT_EQ(run.game->GoldCoinNum(), 100) << "a received task never pays again";
  EXPECT_EQ(rows[3].progress, 1);

  tasks.ReceiveTaskForPosition(1);  // an unfinished row, as a watched skip ad receives it
  tasks.ReceiveTaskForPosition(2);
  EXPECT_TRUE(rows[2].isReceive);
  // Receiving an unfinished row first fills its progress up to the target, here from 0 to 5.
  EXPECT_EQ(rows[2].progress, 5);
  EXPECT_EQ(rows[3].progress, 3) << "rows 0, 1 and 2 add one each";
  EXPECT_FALSE(rows[3].isFinish);

  // Brings row 3 from 3 to 4, its target, which lights the dot again.
  tasks.AddTaskProgress(T::Task, 1);
  EXPECT_TRUE(dot.activeSelf());
  tasks.ReceiveTaskForPosition(3);
  EXPECT_EQ(rows[3].progress, 4) << "row 3 counts toward nothing";
  // This flag belongs to the whole record, not to a row; it is set once the fixed task has been
  // received.
  EXPECT_TRUE(tasks.mTaskData.isFinish);
  EXPECT_FALSE(dot.activeSelf());
  // 100 + 200 + 300 from the first rows and 1000 from the fixed one.
  EXPECT_EQ(run.game->GoldCoinNum(), 1600);
  EXPECT_EQ(run.game->owedGold, 0);
  tasks.ReceiveTaskForPosition(4);  // no such row
  EXPECT_EQ(run.game->GoldCoinNum(), 1600);
}

TEST_F(DailyTaskManagerTest, AWatchedSkipAdReceivesTheRowWhoseSkipWasPressed) {
  StoreDrawn(save.path, fixture::kNoonUtc,
             {Task(T::SellIphone, 9, 100), Task(T::SellIpad, 9, 200), Task(T::SellLapTop, 9, 300),
              Task(T::Task, 3, 1000)});
  EngagementRun run(save.path, fixture::kNoonUtc + 60);
  DailyTaskManager& tasks = run.AddTasks(Pool());
  // Only notes which row is meant; the reward waits for the callback, which the test calls itself
  // in place of a watched ad.
  tasks.SkipTaskForPosition(1);
  EXPECT_FALSE(tasks.mTaskData.data[1].isReceive) << "nothing before the ad pays";
  tasks.LookAdsGetTaskRewardCallback();
  EXPECT_TRUE(tasks.mTaskData.data[1].isReceive);
  // The skipped row is filled from 0 to its target of 9 and pays its own 200.
  EXPECT_EQ(tasks.mTaskData.data[1].progress, 9);
  EXPECT_EQ(run.game->GoldCoinNum(), 200);
}

// --- Records that cannot be read -------------------------------------------------------------------------------

struct BadRecord {
  // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // Goes into the save as it stands, without passing through the record writer, so it need not
  // even be JSON.
  std::string stored;
  // The middle part of the expected log line, matched word for word.
  const char* why;
};

/// A drawn record of today whose first task has these numbers, the other three sound.
std::string DrawnWithFirst(int type, int progress, int targetNum, int rewardNum) {
  // Writes a task with all its fields and the right types, so only the numbers passed in can make
  // it unreadable.
  const auto task = [](int type, int progress, int targetNum, int rewardNum) {
    return R"({"describe": "", "type": )" + std::to_string(type) + R"(, "progress": )" + std::to_string(progress) +
           R"(, "targetNum": )" + std::to_string(targetNum) + R"(, "rewardNum": )" + std::to_string(rewardNum) +
           R"(, "isReceive": false, "isFinish": false})";
  };
  // Kind 1, at 0 of 5, with reward 1: repeated for the other three rows so that the complaint can
  // only be about task 0.
  const std::string sound = task(1, 0, 5, 1);
  return R"({"refreshTime": 1700049600, "rewardGoldNum": 0, "isReceiveReward": false, "isFinish": false, "data": [)" +
         task(type, progress, targetNum, rewardNum) + ", " + sound + ", " + sound + ", " + sound + "]}";
}

class DailyTaskBadRecordTest : public DailyTaskManagerTest, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(DailyTaskBadRecordTest, IsLoggedKeptAsideAndReplacedByAFreshDraw) {
  // Has to be in the file before AddTasks loads the record.
  fixture::PutRaw(save.path, "TaskData", GetParam().stored);
  EngagementRun run(save.path, fixture::kNoonUtc);
  DailyTaskManager& tasks = run.AddTasks(Pool());
  // Exactly one line: the load stops at the first fault and reports it once.
  EXPECT_EQ(run.Count(std::string("SAVE: record \"TaskData\" ") + GetParam().why +
                      "; kept aside as \"TaskData.unreadable\"; using the default"),
            1);
  EXPECT_EQ(tasks.mTaskData.data.size(), 4u);
  EXPECT_EQ(tasks.mTaskData.refreshTime, fixture::kNoonUtc);
  // The refused text survives unchanged under the second key, while the fresh draw takes over the
  // first.
  EXPECT_EQ(fixture::RawValue(save.path, "TaskData.unreadable"), GetParam().stored);
  EXPECT_EQ(platform::SaveStore(save.path).LoadRecord("TaskData", {})["refreshTime"], fixture::kNoonUtc);
}

// The cases go from the outer form to single values: broken JSON, a field of the wrong type, too
// few tasks, a missing flag, then numbers out of range. NegativeTarget has progress and target
// both at -3 and expects the complaint about the target, so the target is checked before the
// progress. Kind 42 is refused here because the pool does not hold it; a pool that does makes the
// same kind valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyTaskBadRecordTest,
    ::testing::Values(
        BadRecord{"NotJson", "{\"refreshTime\": 1,", "is not valid JSON"},
        BadRecord{"WrongType",
                  R"({"refreshTime": "today", "rewardGoldNum": 0, "data": [], "isReceiveReward": false, "isFinish": false})",
                  "has no 64-bit \"refreshTime\""},
        BadRecord{"ThreeTasks",
                  R"({"refreshTime": 1700049600, "rewardGoldNum": 0, "isReceiveReward": false, "isFinish": false, "data": [
                    {"describe": "", "type": 1, "progress": 0, "targetNum": 5, "rewardNum": 1, "isReceive": false, "isFinish": false},
                    {"describe": "", "type": 1, "progress": 0, "targetNum": 5, "rewardNum": 1, "isReceive": false, "isFinish": false},
                    {"describe": "", "type": 1, "progress": 0, "targetNum": 5, "rewardNum": 1, "isReceive": false, "isFinish": false}]})",
                  "holds 3 tasks, fewer than 4"},
        BadRecord{"TaskWithoutFlag",
                  R"({"refreshTime": 1700049600, "rewardGoldNum": 0, "isReceiveReward": false, "isFinish": false, "data": [
                    {"describe": "", "type": 1, "progress": 0, "targetNum": 5, "rewardNum": 1, "isFinish": false},
                    {"describe": "", "type": 1, "progress": 0, "targetNum": 5, "rewardNum": 1, "isReceive": false, "isFinish": false},
                    {"describe": "", "type": 1, "progress": 0, "targetNum": 5, "rewardNum": 1, "isReceive": false, "isFinish": false},
                    {"describe": "", "type": 0, "progress": 0, "targetNum": 3, "rewardNum": 1, "isReceive": false, "isFinish": false}]})",
                  "has a task 0 that has no boolean \"isReceive\""},
        BadRecord{"NegativeReward", DrawnWithFirst(2, 0, 5, -500),
                  "has a task 0 that has a negative \"rewardNum\""},
        BadRecord{"ZeroTarget", DrawnWithFirst(2, 0, 0, 500),
                  "has a task 0 that has a \"targetNum\" that is not above 0"},
        BadRecord{"NegativeTarget", DrawnWithFirst(2, -3, -3, 500),
                  "has a task 0 that has a \"targetNum\" that is not above 0"},
        BadRecord{"ProgressBeyondTarget", DrawnWithFirst(2, 6, 5, 500),
                  "has a task 0 that has a \"progress\" outside 0 to its \"targetNum\""},
        BadRecord{"NegativeProgress", DrawnWithFirst(2, -1, 5, 500),
                  "has a task 0 that has a \"progress\" outside 0 to its \"targetNum\""},
        BadRecord{"KindNobodyKnows", DrawnWithFirst(42, 0, 5, 500),
                  "has a task 0 of kind 42 that neither the game nor the task pool knows"}),
    [](const ::testing::TestParamInfo<BadRecord>& info) { return std::string(info.param.name); });

// --- The dialog's rows -----------------------------------------------------------------------------------------

namespace {

/// A row as the dialog lays it out, in small.
platform::SceneObject& AddRow(platform::SceneObject& taskContent, int k) {
  // The children's names and nesting matter, because parts are looked up by path, such as
  // "Reward/Text".
  platform::SceneObject& row = taskContent.CreateChild("Row" + std::to_string(k));
  for (const char* text : {"Title", "Progress"}) row.CreateChild(text).AddComponent<platform::Text>();
  row.CreateChild("Reward").CreateChild("Text").AddComponent<platform::Text>();
  row.CreateChild("Skip").AddComponent<platform::Button>();
  row.CreateChild("Undone");
  platform::SceneObject& receive = row.CreateChild("Receive");
  receive.AddComponent<platform::Button>();
  platform::SceneObject& label = receive.CreateChild("Text");
  label.AddComponent<platform::Text>();
  // Holds the term that tells "Receive" from "Received", which the tests read instead of the
  // translated text.
  label.AddComponent<platform::LocalizedText>();
  return row;
}

// Reads the part's own switch and ignores whether its parents are active. The part must exist,
// since the result of Find is not checked.
bool Shown(const platform::SceneObject& row, const char* part) { return row.Find(part)->activeSelf(); }
std::string TextOf(const platform::SceneObject& row, const char* part) {
  return row.Find(part)->GetComponent<platform::Text>()->text;
}

}  // namespace

TEST_F(DailyTaskManagerTest, RowsShowTitleProgressRewardAndTheButtonsTheirStateAllows) {
  // A kind outside the built-in table, so its title has to come from describe.
  DailyTaskItem custom = Task(static_cast<T>(42), 7, 70);
  custom.describe = "Wave at 7 cars";
  StoreDrawn(save.path, fixture::kNoonUtc,
             {Task(T::PickUpMoney, 600, 150), Task(T::SellIphone, 2, 100), custom, Task(T::Task, 3, 500)});
  EngagementRun run(save.path, fixture::kNoonUtc + 60);
  // Set before the rows are filled, as the expected titles are the English ones.
  run.engine.System<platform::Localization>().SetCurrentLanguage("English");
  std::vector<DailyTaskItem> pool = Pool();  // the content's pool is where a kind of its own comes from
  // Goes in before the last entry, which must remain the fixed task. Without it the stored row of
  // kind 42 would make the whole record unreadable.
  pool.insert(pool.end() - 1, custom);
  DailyTaskManager& tasks = run.AddTasks(pool);
  platform::SceneObject& content = run.scene.AddRoot(std::make_unique<platform::SceneObject>("TaskContent"));
  for (int k = 0; k < 4; ++k) AddRow(content, k);
  tasks.AddTaskProgress(T::PickUpMoney, 25);
  tasks.AddTaskProgress(T::SellIphone, 2);
  // Pays 100 and moves the fixed task to 1 of 3, which the fixed row shows further down.
  tasks.ReceiveTaskForPosition(1);
  tasks.InitTaskDialogData(content);

  const platform::SceneObject& money = *content.GetChild(0);
  EXPECT_EQ(TextOf(money, "Title"), "Collect 600 money");
  // The number reached is coloured #F35758 while the target is open and #000000 once it is met, as
  // in the phone row.
  EXPECT_EQ(TextOf(money, "Progress"), "<color=#F35758>25</color>/600");
  EXPECT_EQ(TextOf(money, "Reward/Text"), "x150");
  // Of Skip, Undone and Receive an unfinished ordinary row shows only Skip.
  EXPECT_TRUE(Shown(money, "Skip"));
  EXPECT_FALSE(Shown(money, "Undone"));
  EXPECT_FALSE(Shown(money, "Receive"));

  const platform::SceneObject& phones = *content.GetChild(1);
  EXPECT_EQ(TextOf(phones, "Progress"), "<color=#000000>2</color>/2");
  EXPECT_FALSE(Shown(phones, "Skip"));
  EXPECT_TRUE(Shown(phones, "Receive"));
  EXPECT_EQ(phones.Find("Receive/Text")->GetComponent<platform::LocalizedText>()->GetTerm(), "Received");
  // A received row keeps its button in view but can no longer be pressed.
  EXPECT_FALSE(phones.Find("Receive")->GetComponent<platform::Button>()->interactable());

  EXPECT_EQ(TextOf(*content.GetChild(2), "Title"), "Wave at 7 cars") << "a kind outside the table shows describe";

  const platform::SceneObject& fixed = *content.GetChild(3);
  EXPECT_EQ(TextOf(fixed, "Title"), "Complete 3 tasks");
  EXPECT_EQ(TextOf(fixed, "Progress"), "<color=#F35758>1</color>/3");
  EXPECT_FALSE(Shown(fixed, "Skip")) << "the fixed task cannot be skipped";
  // Undone takes the place that Skip has on the other unfinished rows.
  EXPECT_TRUE(Shown(fixed, "Undone"));

  // 25 + 600 passes the target and is clamped to 600, which finishes the row.
  tasks.AddTaskProgress(T::PickUpMoney, 600);
  // Fills the same rows a second time, so the buttons have to follow the new state.
  tasks.InitTaskDialogData(content);
  EXPECT_TRUE(Shown(money, "Receive"));
  EXPECT_EQ(money.Find("Receive/Text")->GetComponent<platform::LocalizedText>()->GetTerm(), "Receive");
  money.Find("Receive")->GetComponent<platform::Button>()->onClick.Invoke();
  EXPECT_TRUE(tasks.mTaskData.data[0].isReceive) << "the row's button receives its own task";
  // 100 from the phone row received earlier plus 150 from this one.
  EXPECT_EQ(run.game->GoldCoinNum(), 250);
}

TEST_F(DailyTaskManagerTest, ArabicTitlesKeepTheTargetNumberReadable) {
  StoreDrawn(save.path, fixture::kNoonUtc,
             {Task(T::PickUpMoney, 600), Task(T::SellIphone, 25), Task(T::SellIpad, 10), Task(T::Task, 3)});
  EngagementRun run(save.path, fixture::kNoonUtc + 60);
  run.engine.System<platform::Localization>().SetCurrentLanguage("Arabic");
  DailyTaskManager& tasks = run.AddTasks(Pool());
  platform::SceneObject& content = run.scene.AddRoot(std::make_unique<platform::SceneObject>("TaskContent"));
  // One row object for four tasks: filling the dialog has to cope with fewer rows than the record
  // holds.
  AddRow(content, 0);
  tasks.InitTaskDialogData(content);
  const std::string title = TextOf(*content.GetChild(0), "Title");
  // The digits must stand in reading order; a title reversed as a whole for right-to-left display
  // would contain "006" instead.
  EXPECT_NE(title.find("600"), std::string::npos) << title;
  // The placeholder must have been replaced by the number, not left in the text.
  EXPECT_EQ(title.find("{0}"), std::string::npos) << title;
}
