// The headless game, run as a program: the shop keeper takes the developer's gold, walks onto the offered second
// sales counter and buys it; a second run on the same save finds it bought.
#include <gtest/gtest.h>

#include "app/HeadlessProcess.h"
#include "support/SignInDialog.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using testing_app::RemoveSave;
using testing_app::RunHeadless;
using testing_app::TempPath;

// Once the finger has closed the sign-in dialog (signin::CloseSignInScript), key "1" gives 10000 gold; the finger
// then drags to the right and a little up, from the shop keeper's place inside the door onto the price tag of the
// second sales counter (50 gold), and lets go there.
constexpr const char* kBuyTheSecondCounter =
    "2.0 key 1\n"
    "2.5 down 270 700\n"
    "2.6 drag 300 684\n"
    "2.7 drag 330 668\n"
    "3.7 up 330 668\n";

}  // namespace

TEST(BuildingsHeadless, AShopKeeperStandingOnAnOfferedCounterBuysItAndTheNextRunFindsItBought) {
  const std::string save = TempPath("buildings-headless.db");
  RemoveSave(save);
  const nlohmann::json fresh = RunHeadless(2.0, TempPath("buildings-fresh.db"), "");
  RemoveSave(TempPath("buildings-fresh.db"));
  ASSERT_TRUE(fresh.contains("buildings"));

  const nlohmann::json bought = RunHeadless(8.0, save, signin::CloseSignInScript() + kBuyTheSecondCounter);
  ASSERT_TRUE(bought.contains("buildings"));
  EXPECT_EQ(bought["buildings"]["Show"], fresh["buildings"]["Show"].get<int>() + 1);
  EXPECT_EQ(bought["buildings"]["NeedGold"], fresh["buildings"]["NeedGold"].get<int>() - 1);
  EXPECT_EQ(bought["gold"], 10000 - 50);

  const nlohmann::json again = RunHeadless(2.0, save, "");
  EXPECT_EQ(again["buildings"], bought["buildings"]);
  RemoveSave(save);
}
