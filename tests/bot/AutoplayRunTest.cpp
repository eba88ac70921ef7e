// Twenty minutes of game time played by the autoplay bot on the real content, from a fresh save, watched frame by
// frame from outside the game: where the money goes, where the customers go and how the object pools grow. The run
// happens once for the whole suite; each test checks one invariant of it.
#include "bot/AutoplayBot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "core/ObjectPool.h"
#include "customers/Customer.h"
#include "customers/CustomerTally.h"
#include "engagement/DailyTaskManager.h"
#include "engagement/SignInManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "player/Player.h"
#include "player/Price.h"
#include "staff/WaiterManager.h"
#include "store/BuildingController.h"
#include "store/IncomeBuildingController.h"
#include "warehouse/WarehouseManager.h"

using platform::SceneObject;
using platform::Vec3;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kRunSeconds = 20.0 * 60.0;
/// The second half of the run, when the store is set up and play is steady.
constexpr double kSteadyFrom = kRunSeconds / 2.0;

float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  const float t = length2 > 0.f ? glm::clamp(glm::dot(p - a, ab) / length2, 0.f, 1.f) : 0.f;
  return glm::length(p - (a + t * ab));
}

/// Follows every money pile under the loose-object parent: dropped (flying in), lying, collected (flying to the
/// shop keeper), back in the pool. A pile is one pooled object reused for many drops; one that is collected and
/// dropped again within a single frame shows by leaving the straight line of its flight to the shop keeper. On a
/// crowded floor a dropped pile lands on a lying one and joins it: its worth falls to 0 as the lying pile's grows by
/// as much, and it leaves for the pool a frame later.
class MoneyWatch {
 public:
  void Observe(const SceneObject& loose, const std::vector<Vec3>& incomeSpots, Vec3 moneyTarget, double now) {
    for (const auto& child : loose.children())
      if (const Price* price = child->GetComponent<Price>())
        Observe(*child, price->price, incomeSpots, moneyTarget, now);
  }

  int customerDropped = 0, customerPiles = 0;  ///< gold and piles dropped by paying customers
  int incomeDropped = 0;                       ///< gold dropped by income buildings
  int collected = 0;                           ///< gold of the piles that flew into the shop keeper
  int drops = 0, dropsWhenSteady = 0, collections = 0, collectionsWhenSteady = 0;
  int OnFloorOrFlying() const {
    int sum = 0;
    for (const auto& [pile, track] : tracks_)
      if (track.phase != Phase::Pooled) sum += track.price;
    return sum;
  }
  bool Settled() const {
    for (const auto& [pile, track] : tracks_)
      if (track.phase == Phase::Collecting) return false;
    return true;
  }

 private:
  enum class Phase { Pooled, Dropping, Lying, Collecting, Joined };
  struct Track {
    Phase phase = Phase::Pooled;
    int price = 0;
    Vec3 last{0.f};                // where it was at the end of the last frame
    Vec3 flightFrom{0.f}, flightTo{0.f};  // the fly-in to the shop keeper
  };

  void Observe(const SceneObject& pile, int price, const std::vector<Vec3>& incomeSpots, Vec3 moneyTarget,
               double now) {
    Track& t = tracks_[&pile];
    const bool active = pile.activeSelf();
    const Vec3 at = pile.transform().position();
    if (t.phase == Phase::Collecting) {
      const bool offTheLine = DistanceToSegment(at, t.flightFrom, t.flightTo) > 0.15f;
      const bool arrived = !active || !pile.CompareTag("AirMoney") || offTheLine;
      if (!arrived) {
        t.last = at;
        return;
      }
      collected += t.price;
      ++collections;
      collectionsWhenSteady += now >= kSteadyFrom;
      t = Track{};
    }
    if (t.phase == Phase::Joined && (!active || price > 0)) t = Track{};
    if (!active) return;  // pooled (a drop always shows while it flies, a lying pile before it is collected)
    if (t.phase == Phase::Pooled) Dropped(t, at, price, incomeSpots, now);
    if (t.phase == Phase::Dropping && price == 0 && t.price > 0) t = Track{Phase::Joined, 0};
    if (t.phase == Phase::Dropping && pile.CompareTag("GroundMoney")) t.phase = Phase::Lying;
    if (t.phase == Phase::Lying) t.price = price;  // piles that joined it
    if (t.phase == Phase::Lying && pile.CompareTag("AirMoney")) {
      t.phase = Phase::Collecting;
      t.flightFrom = t.last;
      t.flightTo = moneyTarget;
    }
    t.last = at;
  }

  void Dropped(Track& t, Vec3 at, int price, const std::vector<Vec3>& incomeSpots, double now) {
    t = Track{Phase::Dropping, price};
    ++drops;
    dropsWhenSteady += now >= kSteadyFrom;
    // A pile starts one unit above whoever dropped it.
    for (const Vec3& spot : incomeSpots)
      if (glm::length(at - spot) < 0.05f) {
        incomeDropped += price;
        return;
      }
    customerDropped += price;
    ++customerPiles;
  }

  std::map<const SceneObject*, Track> tracks_;
};

/// Follows every customer object under the customer manager: sales (the check ring completing) and returns to
/// the pool (a reused customer starts over with a walk to the entrance, so a return and a reuse within one frame
/// still shows).
class CustomerWatch {
 public:
  void Observe(const SceneObject& manager) {
    active = 0;
    for (const auto& child : manager.children())
      if (const Customer* c = child->GetComponent<Customer>()) Observe(*child, *c);
  }

  int returned = 0;
  int active = 0;  ///< out of the pool at the last look
  std::vector<CommodityType> sold;

 private:
  struct Track {
    bool active = false;
    CustomerStates state = CustomerStates::GoShopEntrance;
  };

  void Observe(const SceneObject& object, const Customer& customer) {
    auto [it, isNew] = tracks_.try_emplace(&object);
    Track& t = it->second;
    const bool nowActive = object.activeSelf();
    const CustomerStates s = customer.CustomerStates();
    if (!isNew && t.active && (!nowActive || (t.state == CustomerStates::Leave && s != CustomerStates::Leave)))
      ++returned;
    if (nowActive && t.state == CustomerStates::CheckTheGoods && s == CustomerStates::LeaveGoShopEntrance)
      sold.push_back(customer.CommodityType());
    active += nowActive;
    t = {nowActive, s};
  }

  std::map<const SceneObject*, Track> tracks_;
};

/// The gold that buildings took, from their prices falling, and that hires and unlocks took, from their entries
/// turning bought.
class PaymentWatch {
 public:
  void Observe(const std::vector<platform::Ref<BuildingController>>& buildings) {
    for (const auto& b : buildings) {
      if (!b) continue;
      auto [it, isNew] = cost_.try_emplace(b.get(), b->RequireCost());
      if (!isNew && b->RequireCost() < it->second) paid += it->second - b->RequireCost();
      it->second = b->RequireCost();
    }
    const auto& roster = WaiterManager::Instance()->mWaiterData.data;
    const auto& kinds = WarehouseManager::Instance()->WareHouseData().commodityData;
    hiredBefore_.resize(roster.size(), true);
    unlockedBefore_.resize(kinds.size(), true);
    for (size_t i = 0; i < roster.size(); ++i) Bought(roster[i].unlock, hiredBefore_[i], roster[i].recruitmentCost);
    for (size_t i = 0; i < kinds.size(); ++i) Bought(kinds[i].unlock, unlockedBefore_[i], kinds[i].price);
  }
  long long paid = 0;

 private:
  void Bought(bool now, std::vector<bool>::reference before, int price) {
    if (now && !before) paid += price;
    before = now;
  }
  std::map<const BuildingController*, int> cost_;
  std::vector<bool> hiredBefore_, unlockedBefore_;  // true until first seen, so what started bought counts nothing
};

struct PoolSizes {
  std::map<std::string, size_t> size;
  size_t Sum(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& [name, s] : size)
      if (name.rfind(prefix, 0) == 0) n += s;
    return n;
  }
};

PoolSizes Pools() {
  PoolSizes p;
  for (const std::string& name : ObjectPool::Instance().Names()) p.size[name] = ObjectPool::Instance().PoolSize(name);
  return p;
}

/// What the run left to check.
struct Outcome {
  MoneyWatch money;
  CustomerWatch customers;
  PaymentWatch payments;
  int startGold = 0, gold = 0;
  int adRewardGold = 0;  ///< the bursts of the rewarded ads the bot watched
  long long earned = 0, spent = 0, rewarded = 0;
  bool signedIn = false;
  int tasksReceived = 0;
  int spawned = 0, spawnedWhenSteady = 0, served = 0;
  int unitPrices = 0;
  int productsSoldWhenSteady = 0;
  PoolSizes steadyPools, endPools;
  size_t activeProducts = 0, carriedProducts = 0, activeCoins = 0;
  int buildings = 0, bought = 0, boughtAtStart = 0;
  double allBoughtAt = -1.0;
  int stuck = 0, givenUp = 0;
};

class AutoplayRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    outcome_ = std::make_unique<Outcome>();
    Play(*outcome_);
  }
  static void TearDownTestSuite() { outcome_.reset(); }

  static const Outcome& run() { return *outcome_; }

 private:
  static void Play(Outcome& o) {
    RegisterGameTypes();
    platform::Log::SetQuiet(true);
    platform::Engine engine;  // a fresh, in-memory save
    engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
    platform::Scene& scene = *engine.activeScene();
    const SceneObject& loose = *GameManager::Instance()->Content();
    const SceneObject& manager = *scene.Find("/World/CustomerCreateManager");
    std::vector<platform::Ref<BuildingController>> buildings;
    std::vector<Vec3> incomeSpots;
    for (const auto& root : scene.roots())
      for (BuildingController* b : root->GetComponentsInChildren<BuildingController>(true)) {
        buildings.emplace_back(b);
        o.boughtAtStart += b->States() == BuildingStates::Show;
        if (dynamic_cast<IncomeBuildingController*>(b))
          incomeSpots.push_back(b->transform().position() + Vec3(0.f, 1.f, 0.f));
      }
    o.startGold = GameManager::Instance()->GoldCoinNum();

    AutoplayBot bot(engine);
    auto observe = [&] {
      o.money.Observe(loose, incomeSpots, Player::Instance()->moneyContent->transform().position(), engine.time.time);
      o.customers.Observe(manager);
      o.payments.Observe(buildings);
    };
    bool steady = false;
    int spawnedAtSteady = 0, soldAtSteady = 0;
    while (engine.time.time < kRunSeconds) {
      bot.BeforeFrame();
      engine.Frame(kFrame);
      observe();
      if (!steady && engine.time.time >= kSteadyFrom) {
        steady = true;
        o.steadyPools = Pools();
        spawnedAtSteady = engine.Service<CustomerTally>().spawned;
        soldAtSteady = int(o.customers.sold.size());
      }
    }
    // Let the coins and piles in flight arrive, the shop keeper standing still.
    bot.Release();
    for (int i = 0; i < 600 && !(o.money.Settled() && ObjectPool::Instance().ActiveCount("UiMoney") == 0); ++i) {
      engine.Frame(kFrame);
      observe();
    }

    const CustomerTally& tally = engine.Service<CustomerTally>();
    o.spawned = tally.spawned;
    o.spawnedWhenSteady = tally.spawned - spawnedAtSteady;
    o.served = tally.served;
    o.productsSoldWhenSteady = int(o.customers.sold.size()) - soldAtSteady;
    for (CommodityType kind : o.customers.sold)
      o.unitPrices += WarehouseManager::Instance()->GetCommodityPriceForCommodityType(kind);
    const GameManager& game = *GameManager::Instance();
    o.gold = game.GoldCoinNum();
    o.adRewardGold = AdsManager::instance->rewardsPaid[int(RewardAdType::GetMoney)] * Config::LookAdsGetMoneyNum;
    o.earned = game.goldEarned;
    o.spent = game.goldSpent;
    o.rewarded = game.goldRewarded;
    o.signedIn = SignInManager::Instance()->TodayClaimed();
    for (const DailyTaskItem& task : DailyTaskManager::Instance()->mTaskData.data) o.tasksReceived += task.isReceive;
    o.endPools = Pools();
    o.activeCoins = ObjectPool::Instance().ActiveCount("UiMoney");
    for (const auto& [name, size] : o.endPools.size)
      if (name == "Phone" || name == "Ipad" || name == "Laptop" || name == "Monitor" || name == "Sdgtv")
        o.activeProducts += ObjectPool::Instance().ActiveCount(name);
    o.carriedProducts = Player::Instance()->commodityList.size();
    for (const auto& b : buildings) {
      ++o.buildings;
      o.bought += b && b->States() == BuildingStates::Show;
    }
    o.allBoughtAt = bot.allBoughtAt();
    o.stuck = bot.stuckCount();
    o.givenUp = bot.givenUp();
    std::printf("autoplay: %d of %d buildings bought, all by %.1f s; %d customers served; gold %d (earned %lld, "
                "spent %lld); stuck %d, errands given up %d\n",
                o.bought, o.buildings, o.allBoughtAt, o.served, o.gold, o.earned, o.spent, o.stuck, o.givenUp);
  }

  static inline std::unique_ptr<Outcome> outcome_;
};

TEST_F(AutoplayRun, EverySoldItemsUnitPriceReachesTheFloorAsFourPiles) {
  ASSERT_GT(run().served, 100);
  EXPECT_EQ(int(run().customers.sold.size()), run().served);
  EXPECT_EQ(run().money.customerDropped, run().unitPrices);
  EXPECT_EQ(run().money.customerPiles, 4 * run().served);
}

TEST_F(AutoplayRun, MoneyIsNeitherMadeNorLostOnTheFloor) {
  EXPECT_GT(run().money.incomeDropped, 0);  // the bot bought income buildings
  EXPECT_EQ(run().money.customerDropped + run().money.incomeDropped,
            run().money.collected + run().money.OnFloorOrFlying());
}

TEST_F(AutoplayRun, EveryCollectedPileReachesTheBalance) {
  EXPECT_EQ(run().activeCoins, 0u);
  // The rewarded ads' bursts are owed gold like the daily rewards, so they are part of `rewarded`.
  EXPECT_GT(run().adRewardGold, 0) << "the bot watched a rewarded ad";
  EXPECT_LE(run().adRewardGold, run().rewarded);
  EXPECT_EQ(run().earned, run().money.collected + run().rewarded);
}

TEST_F(AutoplayRun, BotClaimsTheSignInAndReceivesFinishedTasksThroughTheirDialogs) {
  EXPECT_TRUE(run().signedIn);
  EXPECT_GE(run().tasksReceived, 1);
  EXPECT_GT(run().rewarded, 0);
}

TEST_F(AutoplayRun, BalanceIsTheStartPlusCollectedAndAdRewardsMinusSpent) {
  EXPECT_EQ(run().spent, run().payments.paid);
  EXPECT_EQ(run().gold,
            run().startGold + run().money.collected + run().rewarded - run().payments.paid);
  EXPECT_GE(run().gold, 0);
}

TEST_F(AutoplayRun, NoCustomerIsLost) {
  EXPECT_EQ(run().spawned, run().customers.active + run().customers.returned);
  EXPECT_GT(run().customers.returned, run().served / 2);
}

TEST_F(AutoplayRun, PoolsStopGrowingOncePlayIsSteady) {
  // In the second half of the run almost every object taken from a pool is one that went back to it before.
  const PoolSizes& from = run().steadyPools;
  const PoolSizes& to = run().endPools;
  ASSERT_GT(run().money.dropsWhenSteady, 200);
  EXPECT_LE(to.Sum("Money") - from.Sum("Money"), size_t(run().money.dropsWhenSteady / 20));
  EXPECT_LE(to.Sum("Customer") - from.Sum("Customer"), size_t(run().spawnedWhenSteady / 10));
  EXPECT_LE(to.Sum("UiMoney") - from.Sum("UiMoney"), size_t(run().money.collectionsWhenSteady / 20));
  const size_t products = to.Sum("Phone") + to.Sum("Ipad") + to.Sum("Laptop") + to.Sum("Monitor") + to.Sum("Sdgtv");
  const size_t productsBefore =
      from.Sum("Phone") + from.Sum("Ipad") + from.Sum("Laptop") + from.Sum("Monitor") + from.Sum("Sdgtv");
  EXPECT_LE(products - productsBefore, size_t(run().productsSoldWhenSteady / 10));
}

TEST_F(AutoplayRun, ProductsOutOfThePoolAreOnlyTheCarriedOnes) {
  // Every product handed to a customer or put back went back to the pool; the shop keeper's stack and the waiters'
  // trays hold the rest (a waiter carries at most one).
  EXPECT_GE(run().activeProducts, run().carriedProducts);
  EXPECT_LE(run().activeProducts, run().carriedProducts + 3);
}

TEST_F(AutoplayRun, BotBuysTheStoreThroughTheJoystick) {
  EXPECT_GE(run().bought - run().boughtAtStart, (run().buildings - run().boughtAtStart) / 2);
  EXPECT_EQ(run().givenUp, 0);
}

}  // namespace
