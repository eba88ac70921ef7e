#include "bot/AutoplayBot.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "customers/CustomerTally.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "player/GestureController.h"
#include "player/MoneyPiles.h"
#include "player/Player.h"
#include "staff/WaiterManager.h"
#include "store/BuildingController.h"
#include "warehouse/WarehouseManager.h"

using platform::SceneObject;
using Errand = AutoplayBot::Errand;

namespace {

constexpr float kFrame = 1.f / 60.f;

/// The real game on a fresh, in-memory save, with the bot at the joystick.
class AutoplayBotGame : public ::testing::Test {
 protected:
  AutoplayBotGame() {
    RegisterGameTypes();
    platform::Log::SetQuiet(true);
    engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
  }
  ~AutoplayBotGame() override { platform::Log::SetQuiet(false); }

  /// Plays until `done` holds or `seconds` pass; true if it held.
  template <class Done>
  bool PlayUntil(float seconds, Done done) {
    for (int i = 0; i < int(seconds * 60.f); ++i) {
      bot.BeforeFrame();
      engine.Frame(kFrame);
      if (done()) return true;
    }
    return false;
  }

  /// The cheapest building on offer.
  BuildingController* CheapestOnOffer() const {
    BuildingController* best = nullptr;
    for (const auto& root : engine.activeScene()->roots())
      for (BuildingController* b : root->GetComponentsInChildren<BuildingController>(true))
        if (b->States() == BuildingStates::NeedGold && (!best || b->RequireCost() < best->RequireCost())) best = b;
    return best;
  }

  platform::Engine engine;
  AutoplayBot bot{engine};
};

TEST_F(AutoplayBotGame, BuysTheCheapestBuildingOnOfferOnceTheBalanceCoversIt) {
  BuildingController* cheapest = CheapestOnOffer();
  ASSERT_NE(cheapest, nullptr);
  GameManager& game = *GameManager::Instance();
  game.AddGoldCoinNum(cheapest->RequireCost());
  const int price = cheapest->RequireCost();
  ASSERT_TRUE(PlayUntil(20.f, [&] { return cheapest->States() == BuildingStates::Show; }));
  EXPECT_EQ(game.goldSpent, price);
  PlayUntil(0.1f, [] { return false; });  // the bot notices the next time it looks
  EXPECT_EQ(bot.done(Errand::Buy), 1);
}

TEST_F(AutoplayBotGame, FetchesProductsAndServesTheWaitingCustomersItself) {
  // Without the waiter, only the shop keeper serves.
  engine.activeScene()->Find("/World/Shops/Shop1/Waiters/Waiter1")->SetActive(false);
  const CustomerTally& tally = engine.Service<CustomerTally>();
  ASSERT_TRUE(PlayUntil(40.f, [&] { return tally.served >= 2; }));
  EXPECT_GE(bot.done(Errand::Fetch), 1);
  EXPECT_GE(bot.done(Errand::Serve), 1);
}

TEST_F(AutoplayBotGame, CollectsTheMoneyThePaymentsDrop) {
  const GameManager& game = *GameManager::Instance();
  ASSERT_TRUE(PlayUntil(60.f, [&] { return bot.done(Errand::Collect) >= 1; }));
  PlayUntil(1.f, [] { return false; });  // the coins of the collected piles land
  EXPECT_GE(game.goldEarned - game.goldRewarded, 16) << "beside the sign-in's reward";
}

// A catalogue built in code may leave a kind out (one from the content or the save cannot); the bot, which looks at
// the offers outside the frame, passes over that kind instead of ending the run.
TEST_F(AutoplayBotGame, PassesOverAKindTheCatalogueDoesNotList) {
  std::erase_if(WarehouseManager::Instance()->WareHouseData().commodityData,
                [](const CommodityData& c) { return c.type == CommodityType::IPAD; });
  GameManager::Instance()->AddGoldCoinNum(100000);
  bool buying = false;
  EXPECT_NO_THROW(PlayUntil(10.f, [&] {
    buying = bot.errand() == Errand::Buy || bot.errand() == Errand::Purchase;
    return buying;
  }));
  EXPECT_TRUE(buying);
}

TEST_F(AutoplayBotGame, PlaysThroughTheJoystick) {
  bool dragged = false;
  ASSERT_TRUE(PlayUntil(10.f, [&] {
    const GestureController* stick = GestureController::Instance();
    dragged |= stick && stick->downType == DownType::Move && Player::Instance()->isMove;
    return dragged;
  }));
  bot.Release();
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(GestureController::Instance()->downType, DownType::Up);
  EXPECT_FALSE(Player::Instance()->isMove);
}

}  // namespace

// A hostile save can hold a balance near the 32-bit limit; the bot adds the money on the floor to it.
TEST_F(AutoplayBotGame, MoneyThatWouldPayForAnOfferNearTheGoldLimitIsCollectedFirst) {
  constexpr int kLimit = std::numeric_limits<int>::max();
  GameManager& game = *GameManager::Instance();
  game.AddGoldCoinNum(kLimit - 5);
  for (const auto& root : engine.activeScene()->roots())
    for (BuildingController* b : root->GetComponentsInChildren<BuildingController>(true))
      if (b->States() == BuildingStates::NeedGold) b->requiredCost = kLimit;
  for (WaiterDetails& w : WaiterManager::Instance()->mWaiterData.data) w.recruitmentCost = kLimit;
  for (CommodityData& c : WarehouseManager::Instance()->WareHouseData().commodityData) c.price = kLimit;
  const SceneObject& player = Player::Instance()->gameObject();
  MoneyPiles::Drop(player, 10, 1, [&] { return player.transform().position() + platform::Vec3(0.f, 0.f, 5.f); });
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);  // the pile lands
  // Today's sign-in is claimed first, doubled through a rewarded ad when one is ready.
  ASSERT_TRUE(PlayUntil(10.f, [&] { return bot.errand() != Errand::Idle; }));
  EXPECT_EQ(bot.errand(), Errand::Collect);
}
