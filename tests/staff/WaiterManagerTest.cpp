// Hiring in the game's own scene: the service desk and its dialog, the roster in the save store, the hire paid
// through the dialog's button as a finger taps it, the presentation of the new waiter and the customers it is
// handed.
#include "staff/WaiterManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessProcess.h"
#include "bot/TapButton.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "staff/Waiter.h"
#include "staff/WaiterFixture.h"
#include "support/ShopGame.h"
#include "ui/UiManager.h"

using platform::SceneObject;

namespace {

using shoptest::kFrame;

TEST(WaiterManager, AFreshGameHiresNobodyAndTheDialogListsTheRoster) {
  shoptest::ShopGame game;
  const WaiterData& asset = *game.engine.content.Asset<WaiterData>("WaiterData");
  ASSERT_EQ(game.waiters->mWaiterData, asset);
  // An ASSERT, because the loop below indexes entries 0 to 2 and must not run on a shorter roster.
  ASSERT_EQ(asset.data.size(), 3u);
  // The argument is the gold the player holds when the desk opens; here there is none, yet all
  // rows must still be filled.
  game.OpenDesk(0);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const WaiterDetails& entry = asset.data[size_t(i)];
    EXPECT_FALSE(entry.unlock);
    EXPECT_FALSE(game.WaiterObject(i).activeSelf());
    EXPECT_EQ(game.TextAt(game.Row(i), "Title"), entry.name);
    EXPECT_EQ(game.Row(i).Find("IconBg/Icon")->GetComponent<platform::Image>()->sprite,
              entry.gender == Gender::Male ? "icon_waiter_male" : "icon_waiter_female");
    EXPECT_EQ(game.TextAt(game.Row(i), "Hire/Upgrade/Text"), "$" + std::to_string(entry.recruitmentCost));
    EXPECT_EQ(game.TextAt(game.Row(i), "Hire/LookAds/Text"), "+$500");
    EXPECT_TRUE(game.Row(i).Find("Hire")->activeSelf());
    EXPECT_FALSE(game.Row(i).Find("Hired")->activeSelf());
  }
  // Rising prices along the roster.
  EXPECT_LT(asset.data[0].recruitmentCost, asset.data[1].recruitmentCost);
  EXPECT_LT(asset.data[1].recruitmentCost, asset.data[2].recruitmentCost);
}

// `goldOverPrice` is added to the waiter's price to get the balance, so 0 and -1 are the two sides
// of the limit.
struct Affordability {
  const char* name;
  int goldOverPrice;
  bool affordable;
};

class WaiterPrice : public ::testing::TestWithParam<Affordability> {};

TEST_P(WaiterPrice, IsWhiteAndEnabledExactlyWhenTheBalanceCoversIt) {
  shoptest::ShopGame game;
  const int cost = game.waiters->mWaiterData.data[1].recruitmentCost;
  // The price comes from the roster, so the test holds for whatever the content charges for the
  // second waiter.
  game.OpenDesk(cost + GetParam().goldOverPrice);
  const auto& label = *game.Row(1).Find("Hire/Upgrade/Text")->GetComponent<platform::Text>();
  EXPECT_EQ(label.color, GetParam().affordable ? ColorW::White : ColorW::Red);
  EXPECT_EQ(game.HireButton(1).interactable(), GetParam().affordable);
  // `TapButton` reports whether the tap reached the button, so a disabled button must give false,
  // not a tap without effect.
  EXPECT_EQ(TapButton(game.engine, game.HireButton(1)), GetParam().affordable) << "a finger's tap lands";
  game.Run(0.1f);
  // The roster is checked too: a refused tap must leave the waiter locked, and a landed one must
  // have hired.
  EXPECT_EQ(game.waiters->mWaiterData.data[1].unlock, GetParam().affordable);
}

// The names become part of the test names, where GoogleTest takes no spaces, hence the
// run-together words.
INSTANTIATE_TEST_SUITE_P(WaiterManager, WaiterPrice,
                         ::testing::Values(Affordability{"BalanceExactlyThePrice", 0, true},
                                           Affordability{"OneGoldLess", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hire is made in one run and read back in a second on the same file; the braces end the first
// before the second opens it.
TEST(WaiterManager, AHireShowsHiredTakesThePriceAndSurvivesARestart) {
  const std::string save = testing_app::TempPath("hire.db");
  testing_app::RemoveSave(save);
  int cost = 0;
  {
    shoptest::ShopGame game(save);
    cost = game.waiters->mWaiterData.data[0].recruitmentCost;
    // Seven more than the price, so the remainder shows exactly one charge: cost + 7 - cost = 7.
    game.OpenDesk(cost + 7);
    ASSERT_TRUE(TapButton(game.engine, game.HireButton(0)));
    // One frame after the tap the row must already have changed from "Hire" to "Hired" and the
    // price must be gone.
    game.engine.Frame(kFrame);
    EXPECT_TRUE(game.Row(0).Find("Hired")->activeSelf());
    EXPECT_FALSE(game.Row(0).Find("Hire")->activeSelf());
    EXPECT_EQ(game.Gold(), 7);
    game.Run(0.4f);
    EXPECT_FALSE(game.ui->ServiceDeskDialog()->activeSelf()) << "the dialog closes for the presentation";
  }
  shoptest::ShopGame again(save);
  EXPECT_TRUE(again.waiters->mWaiterData.data[0].unlock);
  EXPECT_FALSE(again.waiters->mWaiterData.data[1].unlock);
  EXPECT_TRUE(again.WaiterObject(0).activeSelf());
  EXPECT_FALSE(again.WaiterObject(1).activeSelf());
  EXPECT_EQ(again.Gold(), 7);
  testing_app::RemoveSave(save);
}

// A stored roster stands for the waiter objects one for one: a longer one would offer a waiter who does not exist
// (and the desk would never open again), a shorter one would never offer the last.
TEST(WaiterManager, AStoredRosterThatDoesNotFitIsKeptAsideAndTheContentsRosterUsed) {
  const std::string save = testing_app::TempPath("roster.db");
  nlohmann::json roster;
  {
    shoptest::ShopGame game;
    // The cases start from the content's own roster, so each differs from a valid record just by
    // its edit and the unlock flags.
    roster = game.waiters->waiterData->ToJson();
  }
  // Works on a copy, so the cases don't affect each other. Each entry is marked unlocked first: if
  // a bad record were accepted, waiters would stand active and the checks below would catch it.
  auto edited = [&](const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j = roster;
    for (auto& entry : j["data"]) entry["unlock"] = true;
    edit(j);
    return j;
  };
  // Three cases have the wrong number of entries. The last keeps all three, so the count fits and
  // the check of the entry itself has to reject it.
  const struct {
    const char* name;
    nlohmann::json stored;
    const char* why;
  } cases[] = {
      {"four waiters", edited([](nlohmann::json& j) { j["data"].push_back(j["data"][0]); }),
       "holds 4 waiters where the roster has 3"},
      {"two waiters", edited([](nlohmann::json& j) { j["data"].erase(2); }), "holds 2 waiters where the roster has 3"},
      {"no waiters", edited([](nlohmann::json& j) { j["data"] = nlohmann::json::array(); }),
       "holds 0 waiters where the roster has 3"},
      {"a negative cost", edited([](nlohmann::json& j) { j["data"][1]["recruitmentCost"] = -300; }),
       "has an entry 1 that has no \"recruitmentCost\" from 0 to 2147483647"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_app::RemoveSave(save);
    // The temporary store is gone at the end of this statement, before the game opens the same
    // file.
    platform::SaveStore(save).SaveRecord("WaiterData", c.stored);
    std::vector<std::string> log;
    // Listening starts before the game is built, since the message comes while the save is loaded,
    // and ends while `log` still exists.
    const int listener = platform::Log::AddListener([&](std::string_view line) { log.emplace_back(line); });
    {
      shoptest::ShopGame game(save);
      EXPECT_EQ(game.waiters->mWaiterData, *game.waiters->waiterData);
      for (int i = 0; i < 3; ++i) EXPECT_FALSE(game.WaiterObject(i).activeSelf()) << "waiter " << i;
    }
    platform::Log::RemoveListener(listener);
    // The whole line has to match, and exactly once: a second report of the same record would
    // fail.
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         std::string("SAVE: record \"WaiterData\" ") + c.why +
                             "; kept aside as \"WaiterData.unreadable\"; using the default"),
              1);
    // The rejected record must survive unchanged under its new name, so nothing the player had is
    // lost. A missing one would load as the empty default and not match.
    EXPECT_EQ(platform::SaveStore(save).LoadRecord("WaiterData.unreadable", {}), c.stored);
  }
  testing_app::RemoveSave(save);
}

// The balance can fall between filling the rows and the tap, and a second tap can come before the row shows
// "Hired": neither takes gold the player does not have or charges twice.
TEST(WaiterManager, RefusesAHireTheBalanceNoLongerCoversOrThatIsDoneAlready) {
  shoptest::ShopGame game;
  // A reference into the live roster, so `entry.unlock` shows the result of each call directly.
  WaiterDetails& entry = game.waiters->mWaiterData.data[0];
  game.OpenDesk(entry.recruitmentCost);
  GameManager::Instance()->AddGoldCoinNum(-1);
  // `HireWaiter` is called directly because the button would stop the tap first; the method has to
  // check the balance for itself.
  EXPECT_FALSE(game.waiters->HireWaiter(entry, 0));
  EXPECT_FALSE(entry.unlock);
  EXPECT_EQ(game.Gold(), entry.recruitmentCost - 1);
  // Brings the balance to twice the price: (cost - 1) + 1 + cost. The second hire could be paid
  // for, so its refusal can only come from the waiter being hired already.
  GameManager::Instance()->AddGoldCoinNum(1 + entry.recruitmentCost);
  EXPECT_TRUE(game.waiters->HireWaiter(entry, 0));
  EXPECT_FALSE(game.waiters->HireWaiter(entry, 0));
  EXPECT_EQ(game.Gold(), entry.recruitmentCost);
}

TEST(WaiterManager, TheNewWaiterIsPresentedWhileTheShopKeeperStandsStill) {
  shoptest::ShopGame game;
  SceneObject& waiter = game.WaiterObject(2);
  SceneObject& camera = *CameraManager::Instance()->commodityCounterCamera;
  const Player& player = *Player::Instance();
  game.OpenDesk(game.waiters->mWaiterData.data[2].recruitmentCost);
  ASSERT_TRUE(TapButton(game.engine, game.HireButton(2)));
  game.engine.Frame(kFrame);  // the tap lands: `at` counts from here
  // The camera is already placed at the new waiter in the frame of the tap, while it is still
  // switched off.
  EXPECT_EQ(camera.transform().position(), waiter.transform().position() + Config::CommodityCounterCameraOffset);
  double at = 0.0;
  // `at` carries on from call to call, so the arguments are times since the tap: `runTo(1.34)`
  // after `runTo(0.34)` runs about one more second.
  auto runTo = [&](double seconds) {
    for (; at < seconds; at += kFrame) game.engine.Frame(kFrame);
  };
  runTo(0.25);
  EXPECT_TRUE(player.IsCanMove());
  EXPECT_FALSE(camera.activeSelf());
  runTo(0.34);
  // Between 0.25 s and 0.34 s the shop keeper is stopped and the camera switched on, while the
  // waiter is still hidden. The times checked sit just after each step is due.
  EXPECT_FALSE(player.IsCanMove());
  EXPECT_TRUE(camera.activeSelf());
  EXPECT_FALSE(waiter.activeSelf());
  runTo(1.34);
  EXPECT_TRUE(waiter.activeSelf());
  EXPECT_TRUE(camera.activeSelf());
  runTo(2.34);
  EXPECT_FALSE(camera.activeSelf());
  // The camera goes off before the player may move again; control comes back in a later step, by
  // 3.34 s.
  EXPECT_FALSE(player.IsCanMove());
  runTo(3.34);
  EXPECT_TRUE(player.IsCanMove());
}

TEST(WaiterManager, WalkingOffTheServiceDeskLeavesItsDialogOpen) {
  shoptest::ShopGame game;
  SceneObject& player = Player::Instance()->gameObject();
  const SceneObject& desk = *game.engine.activeScene()->Find("/World/Shops/Shop1/ServiceDesk");
  player.transform().SetPosition(desk.transform().position());
  game.Run(0.5f);
  ASSERT_TRUE(game.ui->ServiceDeskDialog()->activeSelf()) << "stepping on the desk opens it";
  // Leaving the desk must not close the dialog, so a second on, well clear of it, it is still
  // open.
  player.transform().SetPosition(desk.transform().position() + platform::Vec3(0.f, 0.f, -4.f));
  game.Run(1.f);
  EXPECT_TRUE(game.ui->ServiceDeskDialog()->activeSelf());
}

TEST(WaiterManager, TheAdRewardClosesBothDialogsAndBurstsFiveHundredGold) {
  shoptest::ShopGame game;
  game.OpenDesk(0);
  game.ui->ShowWarehouseDialog({CommodityType::PHONE}, game.engine.activeScene()->Find("/World/Shops/Shop1"));
  game.Run(0.4f);
  game.waiters->GetMoneyCallBack();
  // No frame has run since the callback, so the whole reward must be written to the store within
  // that call.
  EXPECT_EQ(game.engine.saveStore().LoadInt(Key::OwedGold, 0), Config::LookAdsGetMoneyNum)
      << "the reward is saved before its coins fly";
  game.Run(2.f);
  EXPECT_EQ(game.engine.saveStore().LoadInt(Key::OwedGold, 0), 0);
  EXPECT_FALSE(game.ui->ServiceDeskDialog()->activeSelf());
  EXPECT_FALSE(game.ui->WarehouseDialog()->activeSelf());
  // The desk was opened with 0 gold, so the balance is the reward alone: what was owed has dropped
  // to 0 and been paid once.
  EXPECT_EQ(game.Gold(), Config::LookAdsGetMoneyNum);
}

// A shop built in code: three customers seated while nobody serves, one of them then queued by a waiter; the
// waiter hired next takes the other two, in the order of the counter's points.
TEST(WaiterManager, ANewWaiterGetsTheWaitingCustomersNoWaiterHasInCounterOrder) {
  // All three waiters start inactive, so no waiter takes the customers as they are seated.
  stafftest::WaiterShop shop(3, 0);
  // Seated from the last point to the first, so the order of arrival can't pass for the order of
  // the points.
  Customer& atThird = shop.Seat(2, CommodityType::PHONE);
  Customer& atSecond = shop.Seat(1, CommodityType::LAPTOP);
  Customer& atFirst = shop.Seat(0, CommodityType::PHONE);
  auto managerObject = std::make_unique<SceneObject>("WaiterManager");
  WaiterManager& manager = managerObject->AddComponent<WaiterManager>();
  manager.waiters.Reset(shop.shop->Find("Waiters"));
  // Moving the pointer hands over ownership but leaves the object where it is, so `manager` stays
  // valid.
  shop.scene->AddRoot(std::move(managerObject));
  shop.Run(1);
  SceneObject& other = shop.waiters[0]->gameObject();
  // Woken after the seating, so its queue holds just the customer put there by hand below.
  other.SetActive(true);
  shop.waiters[0]->Customers().emplace_back(&atSecond.gameObject());
  SceneObject& hired = shop.waiters[1]->gameObject();
  hired.SetActive(true);

  manager.AssignCustomers(hired);
  // Three are seated and one is in the other waiter's queue, which leaves two.
  ASSERT_EQ(shop.waiters[1]->Customers().size(), 2u);
  EXPECT_EQ(shop.waiters[1]->Customers()[0].get(), &atFirst.gameObject());
  EXPECT_EQ(shop.waiters[1]->Customers()[1].get(), &atThird.gameObject());
  EXPECT_EQ(shop.waiters[1]->waiterStates, WaiterStates::Wait) << "it sets off 0.02 s later";
  // Three frames are 0.05 s, enough to pass the 0.02 s delay.
  shop.Run(3);
  EXPECT_EQ(shop.waiters[1]->waiterStates, WaiterStates::Inquiry);
}

}  // namespace
