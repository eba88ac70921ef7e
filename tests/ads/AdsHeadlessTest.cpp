// The ad flow in the headless game, driven from the command line and an input script, as a player meets it.
#include <gtest/gtest.h>

#include "app/HeadlessProcess.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "support/SignInDialog.h"
#include "ui/UiManager.h"

using testing_app::RemoveSave;
using testing_app::RunHeadless;
using testing_app::TempPath;

namespace {

// Once the game is on the screen and the finger has closed the sign-in dialog, it holds the joystick; a minute in,
// the interstitial comes over the game. Two seconds later the finger taps its close button (top right of the ad's
// card, in the middle of the 540×960 window).
constexpr const char* kDragThenCloseTheInterstitial =
    "2.0 down 270 700\n"
    "2.1 drag 270 660\n"
    "2.2 drag 270 620\n"
    "64.0 down 443 331\n"
    "64.1 up 443 331\n";

}  // namespace

TEST(AdsHeadless, AnInterstitialAfterAMinuteOfDraggingPausesTheGameUntilItsCloseButtonIsTapped) {
  const std::string save = TempPath("ads-interstitial.db");
  RemoveSave(save);
  const std::string closeSignIn = signin::CloseSignInScript({.loadSeconds = 0.5f});
  const nlohmann::json run =
      RunHeadless(70.0, save, closeSignIn + kDragThenCloseTheInterstitial, "--ad-load-seconds 0.5");
  RemoveSave(save);
  ASSERT_TRUE(run.contains("ads"));
  EXPECT_EQ(run["ads"]["shown"]["interstitial"], 1);
  EXPECT_EQ(run["ads"]["closedEarly"], 1);
  EXPECT_EQ(run["ads"]["requested"]["interstitial"], 2);
  // Game time stood still from the ad's arrival (a minute after the game started) to the tap.
  EXPECT_LT(run["seconds"].get<double>(), 67.0);
  EXPECT_GT(run["seconds"].get<double>(), 62.0);
}

TEST(AdsHeadless, AnOfflineNetworkThatNeverAnswersShowsNothing) {
  const std::string save = TempPath("ads-none.db");
  RemoveSave(save);
  const nlohmann::json run = RunHeadless(70.0, save, "2.0 down 270 700\n2.1 drag 270 660\n2.2 drag 270 620\n", "--ads none --offline");
  RemoveSave(save);
  ASSERT_TRUE(run.contains("ads"));
  EXPECT_EQ(run["ads"]["shown"]["interstitial"], 0);
  EXPECT_EQ(run["ads"]["requested"]["banner"], 0) << "the network never finished starting";
  EXPECT_EQ(run["seconds"], 70.0);
}

namespace {

// Where a finger taps the ad button of the service desk's first row once the dialog has opened: its centre in the
// script's top-left pixels of the 540×960 window, read from the game's own content.
platform::Vec2 LookAdsButtonOnScreen() {
  RegisterGameTypes();
  platform::Engine engine;
  engine.scenes.LoadScene("Game");
  for (int i = 0; i < 60; ++i) engine.Frame(1.f / 60.f);
  UiManager::Instance()->ShowServiceDeskDialog();
  for (int i = 0; i < 60; ++i) engine.Frame(1.f / 60.f);
  platform::SceneObject* rows = UiManager::Instance()->ServiceDeskDialog()->Find("Content/ListContent");
  EXPECT_TRUE(rows && !rows->children().empty());
  if (!rows || rows->children().empty()) return {0.f, 0.f};
  const auto* button = rows->children().front()->Find("Hire/LookAds")->GetComponent<platform::RectTransform>();
  const platform::Vec3 centre = button->LocalPointToWorld(button->rect().center());
  return {centre.x, float(engine.screen.height) - centre.y};
}

/// Once the sign-in dialog is closed, the walk to the service desk (left of the shop keeper's start), then, when
/// `tap`, a tap at `button`.
std::string WalkToTheDeskAndTap(platform::Vec2 button, bool tap) {
  std::string script =
      signin::CloseSignInScript() + "2.0 down 270 700\n2.1 drag 240 705\n2.2 drag 200 710\n3.3 up 200 710\n";
  if (tap) {
    const std::string at = std::to_string(int(button.x)) + " " + std::to_string(int(button.y)) + "\n";
    script += "5.0 down " + at + "5.05 up " + at;
  }
  return script;
}

int SavedGold(const std::string& save) { return platform::SaveStore(save).LoadInt("GoldCoinNum", -1); }

}  // namespace

TEST(AdsHeadless, TheServiceDesksAdButtonWatchedToTheEndPaysFiveHundredIntoTheSaveFile) {
  const platform::Vec2 button = LookAdsButtonOnScreen();
  const std::string without = TempPath("ads-desk-without.db"), with = TempPath("ads-desk-with.db");
  RemoveSave(without);
  RemoveSave(with);
  const nlohmann::json plain = RunHeadless(16.0, without, WalkToTheDeskAndTap(button, false));
  const nlohmann::json watched = RunHeadless(16.0, with, WalkToTheDeskAndTap(button, true));
  ASSERT_TRUE(watched.contains("ads"));
  EXPECT_EQ(watched["ads"]["shown"]["rewarded"], 1);
  EXPECT_EQ(watched["ads"]["rewarded"], 1);
  EXPECT_EQ(watched["ads"]["paid"]["GetMoney"], 1);
  EXPECT_EQ(SavedGold(with), SavedGold(without) + 500);
  EXPECT_EQ(watched["gold"], SavedGold(with));
  EXPECT_EQ(plain["ads"]["shown"]["rewarded"], 0);
  RemoveSave(without);
  RemoveSave(with);
}
