/*
 * Checks what a player is paid for time away, first on the bare calculation, then in the whole
 * game started on a temporary save. Each GameStart runs an engine with a hand-set clock, and going
 * out of scope ends that game, so the next start on the same file sees what the last one saved.
 * Between starts a bare engine reads the saved keys without loading the scene. The game is reached
 * through static instances, so no two starts are alive at once in one process.
 */
#include "progress/OfflineEarnings.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "bot/TapButton.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ui/Button.h"
#include "store/IncomeBuildingController.h"
#include "ui/UiManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
// Has to be above zero, since a last-seen time of 0 stands for a player never seen.
constexpr std::int64_t kStart = 1767225600;  // 2026-01-01 00:00 UTC

TEST(OfflineEarnings, TheOfferIsTheRateTimesTheTimeAwayWithinItsBounds) {
  struct Case {
    std::int64_t lastSeen, now;
    double rate;
    std::int64_t away;
    int gold;
  } cases[] = {
      {0, kStart, 9.6, 0, 0},                          // a first start: never seen
      {kStart, kStart + 7200, 9.6, 7200, 69120},       // two hours
      {kStart, kStart + 36000, 9.6, 7200, 69120},      // ten hours pay two
      {kStart, kStart + 59, 9.6, 0, 0},                // under a minute
      {kStart, kStart + 60, 9.6, 60, 576},             // a minute
      {kStart, kStart - 3600, 9.6, 0, 0},              // a clock set back
      {kStart, kStart + 7200, 0.0, 0, 0},              // no income building bought
      {kStart, kStart + 601, 1.6, 601, 961},           // rounded down
  };
  for (const Case& c : cases) {
    // The last two arguments are the least and the most seconds that count. At 9.6 a second, 59
    // seconds give nothing, 60 give 576, and 36000 are cut to 7200 before multiplying, which gives
    // 69120. With no offer the time away comes back as 0 too.
    const OfflineOffer offer = ComputeOfflineOffer(c.lastSeen, c.now, c.rate, 60.0, 7200.0);
    EXPECT_EQ(offer.awaySeconds, c.away) << c.lastSeen << " -> " << c.now;
    EXPECT_EQ(offer.gold, c.gold) << c.lastSeen << " -> " << c.now;
  }
}

// The process id keeps test processes running side by side off each other's file. SQLite's -wal
// and -shm side files go as well, since they can hold data from an older run; removing a file that
// isn't there is no error.
std::string TempSave(const char* name) {
  const auto p =
      std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".db");
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(p.string() + suffix);
  return p.string();
}

/// One start of the game on `save` with the device clock at `now` (moving on with the frames).
struct GameStart {
  GameStart(const std::string& save, std::int64_t now) {
    RegisterGameTypes();
    engine.System<platform::AdNetwork>().settings.fill = platform::AdFill::None;
    engine.OpenSaveStore(save);
    // The clock goes in before the scene loads, so the scene starts with `now` as its time. The
    // engine owns the clock, and the raw pointer is good only as long as the engine lives.
    clock = &engine.Service<platform::Device>().UseClock(
        std::make_unique<platform::ManualClock>(platform::UtcTime(std::chrono::seconds(now))));
    engine.scenes.LoadScene("Game");
    Run(1.0);
  }
  void Run(double seconds) {
    for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) engine.Frame(kFrame);
  }
  /// Every income building of the store bought, as if paid for; the layout is saved.
  void BuyIncomeBuildings() {
    for (const auto& root : engine.activeScene()->roots())
      for (IncomeBuildingController* building : root->GetComponentsInChildren<IncomeBuildingController>(true))
        building->Show();
    Run(0.5);
  }
  int Gold() const { return GameManager::Instance()->GoldCoinNum(); }
  platform::SceneObject& Dialog() const { return *UiManager::Instance()->DialogObject("WelcomeBackDialog"); }

  platform::Engine engine;
  platform::ManualClock* clock = nullptr;
};

TEST(OfflineEarnings, AReturnAfterTwoHoursOffersTheRateTimesTwoHoursAndCollectLandsItOnce) {
  const std::string save = TempSave("offline-return");
  std::int64_t lastSeen = 0;
  double rate = 0.0;
  {
    GameStart first(save, kStart);
    EXPECT_FALSE(first.Dialog().activeSelf()) << "nothing on a first start";
    first.BuyIncomeBuildings();
    // The rate is read off the live scene, so it has to be taken before this block ends the game.
    rate = OfflineEarnings::IncomeRate(*first.engine.activeScene());
    EXPECT_DOUBLE_EQ(rate, (8 + 15 + 25) / double(Config::IncomeBuildingTime));
  }  // the game ends: "LastSeen" is written
  {
    platform::Engine reader;
    reader.OpenSaveStore(save);
    lastSeen = reader.saveStore().LoadInt64(Key::LastSeen, 0);
  }
  ASSERT_GE(lastSeen, kStart);
  GameStart back(save, lastSeen + 7200);
  const int before = back.Gold();
  const int expected = int(rate * 7200.0);
  EXPECT_EQ(OfflineEarnings::Instance()->offered, expected);
  EXPECT_EQ(OfflineEarnings::Instance()->awaySeconds, 7200);
  ASSERT_TRUE(back.Dialog().activeSelf()) << "the welcome-back dialog shows the offer";
  back.Run(0.5);
  auto* collect = back.Dialog().Find("Content/Collect")->GetComponent<platform::Button>();
  ASSERT_TRUE(TapButton(back.engine, *collect));
  back.Run(3.0);
  EXPECT_FALSE(back.Dialog().activeSelf());
  EXPECT_GE(back.Gold() - before, expected) << "landed (the income buildings go on producing meanwhile)";
  // The slack of 200 is for income made during these few seconds; paying an offer larger than that
  // twice would go past it.
  EXPECT_LT(back.Gold() - before, expected + 200);
  // The default of -1 tells a key that was never written from one brought down to 0.
  EXPECT_EQ(back.engine.saveStore().LoadInt(Key::OwedGold, -1), 0) << "nothing left owed";
}

TEST(OfflineEarnings, AClockSetBackOffersNothingAndLastSeenStaysWhereItWas) {
  const std::string save = TempSave("offline-back");
  std::int64_t lastSeen = 0;
  {
    GameStart first(save, kStart + 10000);
    first.BuyIncomeBuildings();
  }
  {
    platform::Engine reader;
    reader.OpenSaveStore(save);
    lastSeen = reader.saveStore().LoadInt64(Key::LastSeen, 0);
  }
  {
    GameStart earlier(save, kStart);
    EXPECT_EQ(OfflineEarnings::Instance()->offered, 0);
    EXPECT_FALSE(earlier.Dialog().activeSelf());
  }
  // Read after the earlier game has ended, so a write at its shutdown would show here as well.
  platform::Engine reader;
  reader.OpenSaveStore(save);
  EXPECT_EQ(reader.saveStore().LoadInt64(Key::LastSeen, 0), lastSeen);
}

// The process dies (SIGKILL: nothing flushed or closed) right after the offer was saved; the next start pays it
// once, from what was owed, and offers nothing more.
TEST(OfflineEarnings, AKillRightAfterTheOfferPaysItOnceAtTheNextStart) {
  const std::string save = TempSave("offline-killed");
  std::int64_t lastSeen = 0;
  int goldBefore = 0;
  {
    GameStart first(save, kStart);
    first.BuyIncomeBuildings();
  }
  {
    platform::Engine reader;
    reader.OpenSaveStore(save);
    lastSeen = reader.saveStore().LoadInt64(Key::LastSeen, 0);
    goldBefore = reader.saveStore().LoadInt(Key::GoldCoinNum, 0);
  }
  // No engine is open in the parent at the fork, so the child opens the save by itself and
  // inherits no open store.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    GameStart back(save, lastSeen + 7200);  // the offer is made and saved within its first second
    // SIGKILL runs no destructors, so `back` never gets its normal end, and the child never goes
    // on into the parent's checks below.
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // Thirty seconds after the killed start. Had that start not saved its own time, this one would
  // count 7230 seconds away and make a second offer.
  GameStart next(save, lastSeen + 7200 + 30);
  EXPECT_EQ(OfflineEarnings::Instance()->offered, 0) << "the return was counted already";
  const int owed = int(OfflineEarnings::IncomeRate(*next.engine.activeScene()) * 7200.0);
  EXPECT_GE(next.Gold() - goldBefore, owed) << "credited from what was owed";
  EXPECT_LT(next.Gold() - goldBefore, owed + 100) << "once";
}

TEST(OfflineEarnings, AWindowBackAfterTwoHoursInTheBackgroundOffersThemAndAShortAbsenceNothing) {
  const std::string save = TempSave("offline-focus");
  GameStart game(save, kStart);
  game.BuyIncomeBuildings();
  const double rate = OfflineEarnings::IncomeRate(*game.engine.activeScene());
  // Takes the window out of focus for `seconds`. The frames after losing focus let the game notice
  // it before the clock jumps, and the jump itself runs no frames, so the buildings produce
  // nothing in play for it.
  const auto leaveFor = [&](std::int64_t seconds) {
    game.engine.input.SetFocused(false);
    game.Run(0.1);
    game.clock->Set(game.clock->UtcNow() + std::chrono::seconds(seconds));
    game.engine.input.SetFocused(true);
    game.Run(0.5);
  };
  leaveFor(30);
  EXPECT_EQ(OfflineEarnings::Instance()->offered, 0) << "half a minute away";
  EXPECT_FALSE(game.Dialog().activeSelf());
  leaveFor(2 * 3600);
  // The tolerance is two seconds of income, room for the frames run out of focus and for rounding
  // to whole seconds.
  EXPECT_NEAR(OfflineEarnings::Instance()->offered, rate * 7200.0, rate * 2.0) << "two hours, from the moment it left";
  EXPECT_TRUE(game.Dialog().activeSelf());
}

}  // namespace
