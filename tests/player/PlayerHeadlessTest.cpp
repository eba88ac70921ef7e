// The headless game, run as a program: a finger dragging the joystick walks the shop keeper.
#include <gtest/gtest.h>

#include "app/HeadlessProcess.h"
#include "support/SignInDialog.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using testing_app::TempPath;

/// Runs the game headless for `seconds` with a fresh save and the input script `script` (none when empty);
/// returns the JSON summary it prints.
nlohmann::json RunHeadless(double seconds, const std::string& script) {
  const std::string save = TempPath("player-headless.db");
  testing_app::RemoveSave(save);
  const nlohmann::json summary = testing_app::RunHeadless(seconds, save, script);
  testing_app::RemoveSave(save);
  return summary;
}

}  // namespace

TEST(PlayerHeadless, DraggingTheJoystickWalksTheShopKeeperThatWay) {
  const nlohmann::json still = RunHeadless(4.0, "");
  // Screen pixels from the top-left: the finger closes the sign-in dialog, goes down low on the screen and drags
  // up and to the right.
  const nlohmann::json walked = RunHeadless(4.0, signin::CloseSignInScript() +
                                            "2.0 down 270 700\n"
                                            "2.1 drag 300 680\n"
                                            "2.2 drag 330 640\n"
                                            "3.5 up 330 640\n");
  ASSERT_TRUE(still.contains("player") && walked.contains("player"));
  const auto& from = still["player"]["position"];
  const auto& to = walked["player"]["position"];
  const double dx = to[0].get<double>() - from[0].get<double>();
  const double dz = to[2].get<double>() - from[2].get<double>();
  EXPECT_GT(dx, 1.0);  // screen right is world +x
  EXPECT_GT(dz, 1.0);  // screen up is world +z
  EXPECT_LT(std::hypot(dx, dz), 7.5 * 1.5);  // at most 7.5 m/s for the 1.4 s the finger drags
  EXPECT_EQ(walked["player"]["stack"], 0);
}
