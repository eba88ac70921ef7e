/*
 * Plays the real game scene with BotDialogs as the only player and checks the effects from
 * outside: which dialogs are open, how often the click sound played, what the save holds and the
 * bot's own counters. In each frame the bot acts first and the engine then advances, so game time
 * decides when a visit or a closing is due.
 */
#include "bot/BotDialogs.h"

#include <gtest/gtest.h>

#include "core/Config.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "settings/AudioManager.h"
#include "settings/SettingManager.h"
#include "support/SignInDialog.h"
#include "ui/UiManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

/// The game scene with only the bot's dialog hand at work, once the sign-in dialog that opens by itself is closed.
class BotDialogsTest : public ::testing::Test {
 protected:
  BotDialogsTest() {
    RegisterGameTypes();
    engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
    EXPECT_TRUE(signin::CloseSignInDialog(engine));
    // Read after the sign-in dialog is closed, so that its clicks stay out of the tests' totals.
    clicksBefore = Clicks();
  }
  /// Frames with the bot until `seconds` of game time; counts the frames it asked to hold the shop keeper still.
  int RunUntil(double seconds) {
    // `seconds` is a moment on the engine's clock, not a duration, so a value already reached runs
    // no frame and returns 0.
    int held = 0;
    while (engine.time.time < seconds) {
      held += dialogs.BeforeFrame() ? 1 : 0;
      engine.Frame(kFrame);
    }
    return held;
  }
  int Clicks() const {
    const auto& counts = AudioManager::Instance()->playCounts();
    // A sound that has not played yet may have no entry, and at() would throw for it.
    return counts.count("Click") ? counts.at("Click") : 0;
  }

  platform::Engine engine;
  BotDialogs dialogs{engine};
  int clicksBefore = 0;
};

}  // namespace

TEST_F(BotDialogsTest, VisitsTheSettingsAndTheDailyTasksInTurnThroughTheirButtons) {
  UiManager& ui = *UiManager::Instance();
  EXPECT_EQ(RunUntil(BotDialogs::VisitEverySeconds - 1.0), 0);
  EXPECT_EQ(dialogs.visits(), 0);
  bool settingsSeen = false;
  // Stepped by hand instead of with RunUntil, since the dialog opens and closes again within these
  // seconds and must be caught in between.
  while (engine.time.time < BotDialogs::VisitEverySeconds + 3.0) {
    dialogs.BeforeFrame();
    engine.Frame(kFrame);
    settingsSeen = settingsSeen || ui.SettingDialog()->activeSelf();
  }
  EXPECT_TRUE(settingsSeen);
  EXPECT_FALSE(ui.SettingDialog()->activeSelf()) << "closed again through its button";
  EXPECT_EQ(Clicks() - clicksBefore, 6) << "opening, the vibration and the guide switches twice each, closing";
  EXPECT_TRUE(SettingManager::Instance()->IsOpenVibration()) << "flipped back as it was";
  // With false as the fallback a missing entry fails too, so the switch must really have been
  // saved.
  EXPECT_TRUE(engine.saveStore().LoadBool(Key::SettingVibration, false));
  EXPECT_TRUE(SettingManager::Instance()->IsOpenGuide());
  EXPECT_TRUE(engine.saveStore().LoadBool(Key::SettingGuide, false));
  RunUntil(2 * BotDialogs::VisitEverySeconds + 3.0);
  EXPECT_EQ(dialogs.visits(), 2);
  EXPECT_TRUE(ui.FindDialog("DailyTaskDialog")->Sequence()) << "the second visit opened the daily tasks";
  EXPECT_FALSE(ui.DailyTaskDialog()->activeSelf());
  EXPECT_EQ(dialogs.straysClosed(), 0);
}

TEST_F(BotDialogsTest, ADialogLeftOpenIsClosedAfterTheStrayTime) {
  UiManager& ui = *UiManager::Instance();
  ui.ShowServiceDeskDialog();
  const double shown = engine.time.time;
  // Half a second before the limit the dialog must still be open; one second after it, closed.
  const int held = RunUntil(shown + BotDialogs::StraySeconds - 0.5);
  EXPECT_GT(held, 0) << "the shop keeper is not steered under an open dialog";
  EXPECT_TRUE(ui.ServiceDeskDialog()->activeSelf());
  RunUntil(shown + BotDialogs::StraySeconds + 1.0);
  EXPECT_FALSE(ui.ServiceDeskDialog()->activeSelf());
  EXPECT_EQ(dialogs.straysClosed(), 1);
}
