// Three waiters in the real store, every kind for sale, and nobody else serving: over a long run the store keeps
// selling and no waiter stands still while customers are queued to it. Sharing counters, spots and the space in
// front of the sales desks is what can trap waiters for good; a short run does not show it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Config.h"
#include "app/GameTypes.h"
#include "core/ObjectPool.h"
#include "customers/CustomerTally.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlatformTypes.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "staff/Waiter.h"
#include "staff/WaiterData.h"
#include "support/FullStore.h"
#include "warehouse/WarehouseData.h"

using platform::SceneObject;
using platform::Vec3;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kRunSeconds = 6000;
/// A waiter may stand with customers queued while a product flies onto its tray or to a customer; longer than
/// this is a waiter that is stuck.
constexpr double kLongestStand = 5.0;
/// Customers walk in every 5 s and a sale takes a walk, a fetch and a throw: some sale lands in every such window.
constexpr int kSaleWindowSeconds = 60;

/// Follows one waiter: how long it has stood on one spot with a non-empty queue.
struct StandWatch {
  Vec3 at{0.f};
  double since = 0.0;
  double longest = 0.0;
  WaiterStates stateWhenLongest = WaiterStates::Wait;

  void Observe(const Waiter& waiter, double now) {
    const Vec3 p = waiter.transform().position();
    if (waiter.Customers().empty() || glm::length(p - at) > 0.05f) {
      at = p;
      since = now;
      return;
    }
    if (now - since > longest) {
      longest = now - since;
      stateWhenLongest = waiter.waiterStates;
    }
  }
};

class WaitersTogether : public ::testing::TestWithParam<unsigned long long> {
 protected:
  WaitersTogether() : engine(Options(GetParam())) {
    platform::Log::SetQuiet(true);
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    UnlockEveryKind();
    HireEveryWaiter();
    scene = &engine.scenes.LoadScene("Game");
    shop = scene->Find("/World/Shops/Shop1");
    engine.Frame(kFrame);
    for (const auto& child : shop->Find("Waiters")->children()) waiters.push_back(child->GetComponent<Waiter>());
    fullstore::BuyEverything(*shop);
    // Nobody else serves: the shop keeper stays out of the store, at the street.
    scene->Find("/Player")->transform().SetPosition({0.f, 0.f, -6.f});
  }
  ~WaitersTogether() override { platform::Log::SetQuiet(false); }

  static platform::EngineOptions Options(unsigned long long seed) {
    platform::EngineOptions options;
    options.seed = seed;
    return options;
  }

  void UnlockEveryKind() {
    nlohmann::json record = engine.content.Asset<WarehouseData>("WarehouseData")->ToJson();
    for (auto& entry : record["commodityData"]) entry["unlock"] = true;
    engine.saveStore().SaveRecord(Key::WarehouseData, record);
  }

  void HireEveryWaiter() {
    nlohmann::json record = engine.content.Asset<WaiterData>("WaiterData")->ToJson();
    for (auto& entry : record["data"]) entry["unlock"] = true;
    engine.saveStore().SaveRecord(Key::WaiterData, record);
  }

  /// The landed money goes back to the pool, as the shop keeper would collect it.
  void CollectPiles() {
    for (SceneObject* pile : scene->FindWithTag("GroundMoney")) ObjectPool::Instance().Unspawn(pile);
  }

  int Served() { return engine.Service<CustomerTally>().served; }

  platform::Engine engine;
  platform::Scene* scene = nullptr;
  SceneObject* shop = nullptr;
  std::vector<Waiter*> waiters;
};

TEST_P(WaitersTogether, KeepServingAndNeverStandStuckWithCustomersQueued) {
  ASSERT_EQ(waiters.size(), 3u);
  for (const Waiter* w : waiters) ASSERT_TRUE(w->isActiveAndEnabled()) << "every waiter is hired";
  std::vector<StandWatch> watches(waiters.size());
  int servedAtWindowStart = Served();
  int emptyWindows = 0;
  for (int second = 1; second <= kRunSeconds; ++second) {
    for (int f = 0; f < 60; ++f) {
      engine.Frame(kFrame);
      for (size_t i = 0; i < waiters.size(); ++i) watches[i].Observe(*waiters[i], engine.time.time);
    }
    CollectPiles();
    if (second % kSaleWindowSeconds == 0) {
      emptyWindows += Served() == servedAtWindowStart;
      servedAtWindowStart = Served();
    }
  }
  EXPECT_EQ(emptyWindows, 0) << "sold " << Served() << " in all";
  for (size_t i = 0; i < waiters.size(); ++i)
    EXPECT_LE(watches[i].longest, kLongestStand)
        << waiters[i]->gameObject().name() << " stood with customers queued, in state "
        << int(watches[i].stateWhenLongest);
  EXPECT_GT(Served(), kRunSeconds / 10);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WaitersTogether, ::testing::Values(1ull, 2ull, 3ull, 4ull),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
