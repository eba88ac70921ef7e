// The days of the daily tasks and the sign-in as a player meets them in the headless game: a clock set back pays
// nothing again, a stamp off the calendar is kept aside, a run crossing 16:00 UTC starts the new day in the same
// run, the reminder dot tells of an unclaimed day, and a fresh store draws only tasks it can finish.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/HeadlessProcess.h"
#include "app/GameTypes.h"
#include "engagement/EngagementDay.h"
#include "engagement/EngagementFixture.h"
#include "platform/ui/RectTransform.h"
#include "support/SignInDialog.h"
#include "ui/UiManager.h"

using testing_app::RunHeadless;

namespace {

// Gives RunHeadless the second at which the game's clock starts, so At(1700049600) is "--now
// 1700049600"; the clock then runs on with the game.
std::string At(std::int64_t unixSeconds) { return "--now " + std::to_string(unixSeconds); }

/// Script lines claiming today's sign-in with its "Receive" as soon as the dialog stands open.
std::string ClaimScript() { return signin::CloseSignInScript({}, "/Canvas/SignInDialog/Content/Receive"); }

// Opens the file anew, so a test sees what the finished run really saved. A record that does not
// parse fails the test with its reason, and the caller goes on with a default record.
SignInData StoredSignIn(const std::string& save) {
  std::string why;
  auto record = SignInData::FromJson(platform::SaveStore(save).LoadRecord("SignInData", {}), why);
  EXPECT_TRUE(record) << why;
  return record ? *record : SignInData{};
}

DailyTaskData StoredTasks(const std::string& save) {
  std::string why;
  auto record = DailyTaskData::FromJson(platform::SaveStore(save).LoadRecord("TaskData", {}), why);
  EXPECT_TRUE(record) << why;
  return record ? *record : DailyTaskData{};
}

// Keeps the row order, so comparing two results compares the draws row by row and not just the mix
// of kinds.
std::vector<std::string> Kinds(const nlohmann::json& summary) {
  std::vector<std::string> kinds;
  for (const auto& task : summary["tasks"]) kinds.push_back(task["kind"].get<std::string>());
  return kinds;
}

}  // namespace

// Four runs share one save, so each starts from the balance and the claims the one before it left:
// 100, then 250, then 250 twice more as the clock goes back.
TEST(EngagementDays, ASignInClockSetBackPaysOnlyTheDaysThatReallyCame) {
  fixture::SaveFile save("days-clock-back");
  const std::string claim = ClaimScript();
  struct Step {
    const char* what;
    std::int64_t now;
    int gold;  // the balance after the run: nothing else pays in a few seconds
    // Zero-based day of the cycle, so 1 means day 2 is current.
    int index;
  };
  const std::int64_t d = fixture::kNoonUtc;
  // The order matters: the two backward steps mean something only after day D+1 has been claimed.
  const Step steps[] = {
      {"day D claims day 1", d, 100, 0},
      {"day D+1 claims day 2", d + fixture::kDay, 100 + 150, 1},
      {"back to day D: day 2 stays claimed", d, 250, 1},
      {"back to day D-1: still nothing", d - fixture::kDay, 250, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // The same claiming script plays in every step, so on the days set back it is the game that
    // refuses to pay, not the script that leaves the claim out.
    const nlohmann::json run = RunHeadless(4.0, save.path, claim, At(step.now));
    EXPECT_EQ(run["gold"], step.gold);
    EXPECT_EQ(run["signIn"]["index"], step.index);
  }
  const SignInData record = StoredSignIn(save.path);
  // Compared by UTC+8 day because the claim falls some moments after the start of the run. Noon
  // UTC is 20:00 on that clock, four hours before the day turns, so these moments cannot change
  // the day.
  EXPECT_EQ(engagement_day::Utc8Day(record.signInTime), engagement_day::Utc8Day(d + fixture::kDay))
      << "the last claim stays on day D+1";
  EXPECT_EQ(engagement_day::Utc8Day(record.seenTime), engagement_day::Utc8Day(d + fixture::kDay))
      << "the latest day seen";
  // Day 3 has not come on any of the clocks, so no run may have claimed it.
  EXPECT_FALSE(record.data[2].isReceived);
}

TEST(EngagementDays, TasksClockSetBackKeepTheirDrawAndTheirReceivedRewards) {
  fixture::SaveFile save("days-tasks-back");
  // The later day comes first here: this run draws the tasks on day D+1, and the second run starts
  // a day before that draw.
  const nlohmann::json first = RunHeadless(2.0, save.path, "", At(fixture::kNoonUtc + fixture::kDay));
  const DailyTaskData drawn = StoredTasks(save.path);
  // Copying the drawn record keeps its refreshTime, so the edited save still counts as drawn on
  // day D+1.
  DailyTaskData received = drawn;
  received.data[0].isFinish = received.data[0].isReceive = true;
  received.data[0].progress = received.data[0].targetNum;
  platform::SaveStore(save.path).SaveRecord("TaskData", received.ToJson());

  const nlohmann::json back = RunHeadless(2.0, save.path, "", At(fixture::kNoonUtc));
  // With few kinds to draw from, a fresh draw could repeat these by chance, so the received flag
  // and the exact refresh time are checked as well.
  EXPECT_EQ(Kinds(back), Kinds(first));
  EXPECT_EQ(back["tasks"][0]["received"], true) << "no fresh draw pays row 0 again";
  EXPECT_EQ(StoredTasks(save.path).refreshTime, drawn.refreshTime);
}

TEST(EngagementDays, TheSignInDotIsLitOnDayTwoWhileTodayIsUnclaimed) {
  fixture::SaveFile save("days-dot");
  SignInData claimed = fixture::SevenDays();
  // Day 1 was claimed at noon on day D and the clock below stands exactly one day later, so day 2
  // is current and still open.
  claimed.data[0].isReceived = true;
  claimed.signInTime = fixture::kNoonUtc;
  platform::SaveStore(save.path).SaveRecord("SignInData", claimed.ToJson());
  RegisterGameTypes();
  platform::Engine engine;
  // The clock and the save are set before the scene loads, since its managers settle the current
  // day as they start.
  engine.Service<platform::Device>().UseClock(std::make_unique<platform::ManualClock>(
      platform::UtcTime(std::chrono::seconds(fixture::kNoonUtc + fixture::kDay))));
  engine.OpenSaveStore(save.path);
  engine.scenes.LoadScene("Game");
  // Closing the dialog does not claim the day, which is why the dot is still expected to be lit
  // below.
  ASSERT_TRUE(signin::CloseSignInDialog(engine)) << "day 2 opens the dialog";
  platform::SceneObject* button = engine.activeScene()->Find("/Canvas/UiContent/SignInButton");
  EXPECT_TRUE(button->activeInHierarchy());
  EXPECT_TRUE(button->Find("Remind")->activeInHierarchy()) << "day 2 waits to be claimed";
  SignInManager::Instance()->ReceiveSignInReward(false);
  // Asks for the dot's own state: activeInHierarchy would also be false if just the icon around it
  // were hidden, and so would not show that the dot went out.
  EXPECT_FALSE(button->Find("Remind")->activeSelf());
}

TEST(EngagementDays, AStampPastTheCalendarIsKeptAsideAndAFreshRecordPlays) {
  // Six seconds after 253402271999, the last second of year 9999 on the UTC+8 clock.
  const std::int64_t late = 253'402'272'005;  // 9999-12-31 16:00:05 UTC, past the calendar on the UTC+8 clock
  struct Case {
    const char* key;
    std::string record;
  };
  // Both records are well formed apart from the stamp, so the stamp alone can be the reason they
  // are put aside.
  SignInData signIn = fixture::SevenDays();
  signIn.signInTime = late;
  DailyTaskData tasks;
  tasks.refreshTime = late;
  tasks.data = {fixture::Task(DailyTaskType::PickUpMoney, 600), fixture::Task(DailyTaskType::SellIphone, 25),
                fixture::Task(DailyTaskType::PickUpMoney, 600), fixture::Task(DailyTaskType::Task, 3)};
  const Case cases[] = {{"SignInData", signIn.ToJson().dump()}, {"TaskData", tasks.ToJson().dump()}};
  const std::string claim = ClaimScript();
  // Each case spoils one record on a save of its own and leaves the other absent; either way both
  // must end up fresh and playable.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    fixture::SaveFile save(std::string("days-late-") + c.key);
    // Writes the text past SaveStore, so it can later be compared character by character. PutRaw
    // also stores a balance of 0, so 100 gold afterwards is exactly one claim of day 1.
    fixture::PutRaw(save.path, c.key, c.record);
    const nlohmann::json run = RunHeadless(4.0, save.path, claim, At(fixture::kNoonUtc));
    EXPECT_EQ(fixture::RawValue(save.path, std::string(c.key) + ".unreadable"), c.record) << "kept aside as it was";
    EXPECT_EQ(run["gold"], 100) << "the fresh cycle's day 1 is claimed";
    EXPECT_EQ(run["tasks"].size(), 4u);
    // The draw and the claim happen within a run of 4 s, so a tolerance of 5 s covers both while a
    // stamp of another day fails.
    EXPECT_NEAR(double(StoredTasks(save.path).refreshTime), double(fixture::kNoonUtc), 5.0) << "drawn today";
    EXPECT_NEAR(double(StoredSignIn(save.path).signInTime), double(fixture::kNoonUtc), 5.0);
  }
}

TEST(EngagementDays, TheClockStopsAtTheCalendarsEndSoNoRecordGetsAStampPastIt) {
  fixture::SaveFile save("days-end");
  // --now at the last second: the clock runs on with the game, past the calendar's end.
  const nlohmann::json run = RunHeadless(4.0, save.path, ClaimScript(), "--now 253402271999");
  EXPECT_EQ(run["gold"], 100);
  // The claim comes some time after the start, so a clock that ran on would have stamped it later;
  // equality to the second shows that it stood still.
  EXPECT_EQ(StoredSignIn(save.path).signInTime, 253'402'271'999);
  EXPECT_EQ(StoredTasks(save.path).refreshTime, 253'402'271'999);
  // Starts again at the same last second, where the stored stamps must still be readable and count
  // as today.
  const nlohmann::json next = RunHeadless(2.0, save.path, "", "--now 253402271999");
  EXPECT_FALSE(platform::SaveStore(save.path).Has("SignInData.unreadable")) << "the next start reads its records";
  EXPECT_FALSE(platform::SaveStore(save.path).Has("TaskData.unreadable"));
  EXPECT_EQ(next["signIn"]["claimed"][0], true);
}

TEST(EngagementDays, ARunCrossing16UtcStartsTheNewDayInTheSameRun) {
  // The 75 s leave about 15 s after that second look for the new draw and the new sign-in day to
  // show.
  fixture::SaveFile save("days-crossing");
  // Claims day 1 at 15:59:30 UTC; the day turns 30 s later and is looked at again about a minute in.
  const nlohmann::json run = RunHeadless(75.0, save.path, ClaimScript(), At(fixture::kNextDay - 30));
  // The first draw was stamped about 30 s before kNextDay, so only a second draw can reach it.
  EXPECT_GE(StoredTasks(save.path).refreshTime, fixture::kNextDay) << "the tasks were drawn again";
  EXPECT_EQ(run["signIn"]["index"], 1) << "day 2 came";
  EXPECT_EQ(run["signIn"]["claimed"][0], true);
  EXPECT_EQ(run["signIn"]["claimed"][1], false);
}

TEST(EngagementDays, ANewDayWhilePlayingOpensTheSignInOnceNoOtherDialogCoversTheStore) {
  fixture::SaveFile save("days-playing");
  SignInData claimed = fixture::SevenDays();
  claimed.data[0].isReceived = true;
  claimed.signInTime = fixture::kNextDay - 120;
  platform::SaveStore(save.path).SaveRecord("SignInData", claimed.ToJson());
  RegisterGameTypes();
  platform::Engine engine;
  // The reference stays usable after the engine takes the clock, which lets the test turn the day
  // later on.
  auto& clock = engine.Service<platform::Device>().UseClock(
      std::make_unique<platform::ManualClock>(platform::UtcTime(std::chrono::seconds(fixture::kNextDay - 60))));
  engine.OpenSaveStore(save.path);
  engine.scenes.LoadScene("Game");
  // Three seconds of play give the sign-in dialog time to open if it wrongly took today for
  // unclaimed.
  for (int i = 0; i < 180; ++i) engine.Frame(1.f / 60.f);
  UiManager* ui = UiManager::Instance();
  platform::SceneObject* button = engine.activeScene()->Find("/Canvas/UiContent/SignInButton");
  ASSERT_FALSE(ui->SignInDialog()->activeSelf()) << "today is claimed";
  ASSERT_FALSE(button->activeSelf());

  // Opened before the day turns, so the new day arrives while the store is covered.
  ui->ShowSettingDialog();
  clock.Set(platform::UtcTime(std::chrono::seconds(fixture::kNextDay + 1)));
  // Regaining focus makes the game look at the day at once, so one second of frames is enough
  // here.
  engine.input.GainFocus();  // the player comes back to the window after the day turned
  for (int i = 0; i < 60; ++i) engine.Frame(1.f / 60.f);
  // The cycle moves on behind the settings dialog; only the opening of the sign-in dialog waits.
  EXPECT_EQ(SignInManager::Instance()->mSignInData.index, 1);
  EXPECT_TRUE(button->activeSelf()) << "the icon is back";
  EXPECT_TRUE(button->Find("Remind")->activeSelf());
  EXPECT_FALSE(ui->SignInDialog()->activeSelf()) << "the settings dialog is open";
  EXPECT_GE(DailyTaskManager::Instance()->mTaskData.refreshTime, fixture::kNextDay) << "tasks drawn again";

  ui->HideSettingDialog();
  for (int i = 0; i < 60; ++i) engine.Frame(1.f / 60.f);
  EXPECT_TRUE(ui->SignInDialog()->activeSelf()) << "opens once the store is uncovered";
  // Day 2 stays unclaimed after this, so the two seconds that follow show that an open claim alone
  // does not bring the dialog back.
  EXPECT_TRUE(signin::CloseSignInDialog(engine));
  for (int i = 0; i < 120; ++i) engine.Frame(1.f / 60.f);
  EXPECT_FALSE(ui->SignInDialog()->activeSelf()) << "opened once, not again";
}

TEST(EngagementDays, FreshStoresDrawOnlyTasksTheyCanFinishAndTheDrawsDifferBySeed) {
  // Holds ordered rows, so the same kinds in another order count as another draw. Two kinds over
  // three free rows allow 2 x 2 x 2 = 8 draws, of which three must turn up.
  std::set<std::vector<std::string>> draws;
  for (int seed = 1; seed <= 20; ++seed) {
    fixture::SaveFile save("days-draw-" + std::to_string(seed));
    const nlohmann::json run = RunHeadless(1.5, save.path, "", "--ads none --seed " + std::to_string(seed));
    const std::vector<std::string> kinds = Kinds(run);
    // Stops the test on a wrong count, because the rows are indexed right below.
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[3], "Task") << "the fixed row stays last";
    for (size_t row = 0; row < 3; ++row)
      EXPECT_TRUE(kinds[row] == "PickUpMoney" || kinds[row] == "SellIphone") << "seed " << seed << ": " << kinds[row];
    draws.insert(kinds);
  }
  EXPECT_GE(draws.size(), 3u) << "twenty seeds draw the day's tasks in different ways";
}
