// The daily tasks and the sign-in in the headless game: runs on one save on two days set with --now, a finger that
// receives a finished task through the daily-task dialog, and a process killed right after its claims.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/HeadlessProcess.h"
#include "core/GameManager.h"
#include "engagement/EngagementFixture.h"
#include "app/GameTypes.h"
#include "support/SignInDialog.h"
#include "ui/UiManager.h"

using testing_app::RunHeadless;

namespace {

std::string At(std::int64_t unixSeconds) { return "--now " + std::to_string(unixSeconds); }

// Call it before LoadScene, because the managers read the time as the scene starts.
void SetClock(platform::Engine& engine, std::int64_t unixSeconds) {
  engine.Service<platform::Device>().UseClock(
      std::make_unique<platform::ManualClock>(platform::UtcTime(std::chrono::seconds(unixSeconds))));
}

/// A drawn record whose row 0 is finished and waits to be received.
DailyTaskData FinishedFirstRow(std::int64_t drawnAt) {
  // Row 0 stands at 600 of 600 and pays 150, with isReceive left unset. The fixed row 3 needs
  // three steps, so receiving row 0 takes it to 1 of 3 and its 500 stays unpaid.
  DailyTaskData record;
  record.refreshTime = drawnAt;
  record.data = {fixture::Task(DailyTaskType::PickUpMoney, 600, 150), fixture::Task(DailyTaskType::SellIphone, 25),
                 fixture::Task(DailyTaskType::SellIpad, 10), fixture::Task(DailyTaskType::Task, 3, 500)};
  record.data[0].progress = 600;
  record.data[0].isFinish = true;
  return record;
}

/// Script lines tapping, at `seconds`, the button at `path`, found with the daily-task dialog open in this process
/// on a save holding `tasks` at Unix second `now`.
std::string TapInDailyTasks(const DailyTaskData& tasks, std::int64_t now, const char* path, double seconds) {
  // Plays the same tasks at the same time in an engine of its own, so the button lies where the
  // headless process will show it. No save file is opened here, so the test's own file is
  // untouched.
  RegisterGameTypes();
  platform::Engine engine;
  SetClock(engine, now);
  engine.saveStore().SaveRecord("TaskData", tasks.ToJson());
  engine.scenes.LoadScene("Game");
  EXPECT_TRUE(signin::CloseSignInDialog(engine));
  UiManager::Instance()->ShowDailyTaskDialog();
  // Half a second for the dialog to settle before its pixels are read.
  for (int i = 0; i < 30; ++i) engine.Frame(1.f / 60.f);
  const std::string at = signin::ScriptPixels(engine, path);
  // A tap at 2.0 becomes a "2.000000 down" line and a "2.050000 up" line at the same pixels. The
  // closing newline lets several taps be joined into one script.
  return std::to_string(seconds) + " down " + at + "\n" + std::to_string(seconds + 0.05) + " up " + at + "\n";
}

}  // namespace

TEST(EngagementHeadless, TwoRunsOnConsecutiveDaysMoveTheSignInOnAndDrawNewTasks) {
  fixture::SaveFile save("engagement-two-days");
  const std::string claim = signin::CloseSignInScript({}, "/Canvas/SignInDialog/Content/Receive");
  const nlohmann::json today = RunHeadless(4.0, save.path, claim, At(fixture::kNoonUtc));
  EXPECT_EQ(today["signIn"]["index"], 0);
  EXPECT_EQ(today["signIn"]["claimed"][0], true);
  EXPECT_EQ(today["gold"], 100) << "day 1's gold";
  // Opens the store on every call, so the same lambda reads today's draw first and tomorrow's
  // after the second run.
  auto drawnAt = [&] { return platform::SaveStore(save.path).LoadRecord("TaskData", {})["refreshTime"].get<double>(); };
  EXPECT_NEAR(drawnAt(), fixture::kNoonUtc, 2.0) << "drawn as the game scene started";

  // Runs without a script, so day 2 becomes current but stays unclaimed.
  const nlohmann::json tomorrow = RunHeadless(3.0, save.path, "", At(fixture::kNoonUtc + fixture::kDay));
  EXPECT_EQ(tomorrow["signIn"]["index"], 1) << "day 2 is current";
  EXPECT_EQ(tomorrow["signIn"]["claimed"][0], true);
  EXPECT_EQ(tomorrow["signIn"]["claimed"][1], false);
  EXPECT_NEAR(drawnAt(), fixture::kNoonUtc + fixture::kDay, 2.0) << "a new draw";
}

TEST(EngagementHeadless, AFingerReceivesAFinishedTaskInTheDialogAndTheSaveFileHoldsIt) {
  fixture::SaveFile save("engagement-receive");
  const DailyTaskData tasks = FinishedFirstRow(fixture::kNoonUtc);
  platform::SaveStore(save.path).SaveRecord("TaskData", tasks.ToJson());
  // One minute after the draw and on the same day, so the game keeps the prepared record and does
  // not draw anew.
  const std::int64_t now = fixture::kNoonUtc + 60;
  // The sign-in dialog is closed first, then the button at 2.0 s opens the tasks, and 0.6 s later
  // the finger taps Row1, which is data[0].
  const std::string script =
      signin::CloseSignInScript() + TapInDailyTasks(tasks, now, "/Canvas/UiContent/DailyTaskButton", 2.0) +
      TapInDailyTasks(tasks, now, "/Canvas/DailyTaskDialog/Content/TaskContent/Row1/Receive", 2.6);
  const nlohmann::json run = RunHeadless(5.0, save.path, script, At(now));
  EXPECT_EQ(run["tasks"][0]["received"], true);
  EXPECT_EQ(run["tasks"][3]["progress"], 1) << "receiving row 0 counts toward the fixed task";
  platform::SaveStore store(save.path);
  EXPECT_EQ(store.LoadRecord("TaskData", {})["data"][0]["isReceive"], true);
  // Just the task's 150: the sign-in was closed without a claim, which would have added 100.
  EXPECT_EQ(store.LoadInt("GoldCoinNum", -1), 150);
  // The fallback of -1 tells a missing key from a stored 0.
  EXPECT_EQ(store.LoadInt("OwedGold", -1), 0) << "every coin landed";
}

TEST(EngagementHeadless, AProcessKilledRightAfterItsClaimsLosesNoGold) {
  fixture::SaveFile save("engagement-killed");
  platform::SaveStore(save.path).SaveRecord("TaskData", FinishedFirstRow(fixture::kNoonUtc).ToJson());
  // The claims run in a child process because SIGKILL lets no destructor or exit handler run: what
  // survives is what was already written.
  const pid_t child = fork();
  if (child == 0) {
    RegisterGameTypes();
    auto* engine = new platform::Engine();  // never closed: the process dies with it
    SetClock(*engine, fixture::kNoonUtc + 60);
    engine->OpenSaveStore(save.path);
    engine->scenes.LoadScene("Game");
    for (int i = 0; i < 10; ++i) engine->Frame(1.f / 60.f);
    DailyTaskManager::Instance()->ReceiveTaskForPosition(0);
    SignInManager::Instance()->ReceiveSignInReward(false);
    for (int i = 0; i < 6; ++i) engine->Frame(1.f / 60.f);  // 0.1 s: no coin has landed yet
    raise(SIGKILL);
    // Reached only if the signal did not end the child; its normal exit would then fail the
    // WIFSIGNALED check.
    _exit(3);
  }
  int status = 0;
  // Waits until the child is gone, so the file is read only after its last write.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child was killed";
  EXPECT_EQ(platform::SaveStore(save.path).LoadInt("GoldCoinNum", -1), 0) << "the coins were still flying";

  RegisterGameTypes();
  platform::Engine engine;
  // Still the same day, so the claims of the killed run count as today's.
  SetClock(engine, fixture::kNoonUtc + 120);
  engine.OpenSaveStore(save.path);
  engine.scenes.LoadScene("Game");
  // One frame is too short for coins to fly, so the owed 250 must be paid straight into the
  // balance at the start.
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(GameManager::Instance()->GoldCoinNum(), 150 + 100) << "the task's and day 1's gold";
  // The received flag outlived the kill too, so the reward cannot be claimed a second time.
  EXPECT_TRUE(DailyTaskManager::Instance()->mTaskData.data[0].isReceive);
  // Cleared once paid, or the next start would pay the same gold again.
  EXPECT_EQ(engine.saveStore().LoadInt("OwedGold", -1), 0);
}
