// The ad flow in the headless game, driven from the command line and an input script.
#include <gtest/gtest.h>

#include "app/HeadlessProcess.h"

using testing_app::RemoveSave;
using testing_app::RunHeadless;
using testing_app::TempPath;

namespace {

// Once the game is on the screen the finger holds the joystick; a minute in, the interstitial comes over the game. Two seconds
// later the finger taps its close button (top right of the 540×960 window).
constexpr const char* kDragThenCloseTheInterstitial =
    "2.0 down 270 700\n"
    "2.1 drag 270 660\n"
    "2.2 drag 270 620\n"
    "64.0 down 497 43\n"
    "64.1 up 497 43\n";

}  // namespace

TEST(AdsHeadless, AnInterstitialAfterAMinuteOfDraggingPausesTheGameUntilItsCloseButtonIsTapped) {
  const std::string save = TempPath("ads-interstitial.db");
  RemoveSave(save);
  const nlohmann::json run = RunHeadless(70.0, save, kDragThenCloseTheInterstitial, "--ad-load-seconds 0.5");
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
