// A whole game played by the autoplay bot from a fresh save: the store, its waiters and its product kinds grow
// along the path the prices lay out, and everything is bought between the twenty-fifth and the forty-fifth minute
// (the "+$500" ads the bot watches on the way bring it forward by a few minutes).
#include "bot/AutoplayBot.h"
#include "progress/UpgradeManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "customers/CustomerTally.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "staff/WaiterManager.h"
#include "warehouse/WarehouseManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kRunSeconds = 45.0 * 60.0;

TEST(AutoplayGrowth, FromAFreshSaveEveryBuildingWaiterAndKindIsBoughtBetweenMinuteTwentyFiveAndFortyFive) {
  RegisterGameTypes();
  platform::Log::SetQuiet(true);
  platform::Engine engine;  // a fresh, in-memory save
  engine.scenes.LoadScene("Game");
  engine.Frame(kFrame);
  const WaiterManager& waiters = *WaiterManager::Instance();
  const WarehouseManager& warehouse = *WarehouseManager::Instance();
  const auto hired = [&] {
    return std::ranges::count_if(waiters.mWaiterData.data, [](const WaiterDetails& w) { return w.unlock; });
  };
  const auto unlocked = [&] {
    return std::ranges::count_if(warehouse.WareHouseData().commodityData,
                                 [](const CommodityData& c) { return c.unlock; });
  };
  ASSERT_EQ(hired(), 0) << "a fresh game has no waiter";
  ASSERT_EQ(unlocked(), 1) << "a fresh game sells only phones";

  AutoplayBot bot(engine);
  int lowestGold = 0;
  while (engine.time.time < kRunSeconds) {
    bot.BeforeFrame();
    engine.Frame(kFrame);
    lowestGold = std::min(lowestGold, GameManager::Instance()->GoldCoinNum());
  }
  platform::Log::SetQuiet(false);

  EXPECT_EQ(hired(), 3);
  EXPECT_EQ(unlocked(), 5);
  int upgradeLevels = 0;
  for (int level : UpgradeManager::Instance()->levels.levels) upgradeLevels += level;
  EXPECT_EQ(bot.done(AutoplayBot::Errand::Purchase), 7 + upgradeLevels)
      << "each hire, unlock and upgrade level through its dialog, first time";
  EXPECT_GE(bot.allBoughtAt(), 25.0 * 60.0);
  EXPECT_LE(bot.allBoughtAt(), 45.0 * 60.0);
  EXPECT_GE(lowestGold, 0);
  const CustomerTally& tally = engine.Service<CustomerTally>();
  for (size_t kind = 0; kind < tally.soldByKind.size(); ++kind)
    EXPECT_GT(tally.soldByKind[kind], 10) << "kind " << kind + 1 << " sells";
}

}  // namespace
